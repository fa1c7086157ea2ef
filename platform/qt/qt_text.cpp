#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextLine>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/codepage.h"
#include "platform/wingdings.h"

namespace fs::qt {

QString displayText(const std::string& bytes) {
    QString text = QString::fromStdString(windows1252ToUtf8(bytes));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::string codePageText(const QString& text) {
    QString crlf = text;
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return utf8ToWindows1252(crlf.toStdString());
}

QString captionText(const std::string& bytes, bool accessKeys) {
    QString text = displayText(bytes);
    if (!accessKeys) text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

QString labelText(const std::string& bytes, bool accessKeys) {
    const QString text = displayText(bytes);
    if (!accessKeys) return text;
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;  // the mark; "&&" keeps one
        shown += text[i];
    }
    return shown;
}

namespace {

bool isWingdings(const Font& font) {
    return QString::fromStdString(font.name).compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString symbolText(const Font& font, const std::string& bytes) {
    const bool wingdings = isWingdings(font);
    QString text;
    for (unsigned char c : bytes) {
        if (c < 0x20) {
            text += QLatin1Char(static_cast<char>(c));  // a control: line breaks stay
        } else if (!wingdings) {
            text += QChar(static_cast<char16_t>(0xF000 + c));
        } else if (const char32_t symbol = wingdingsSymbol(c)) {
            text += QString::fromUcs4(&symbol, 1);
        } else {
            // A code without a symbol of its own is drawn as the Windows-1252 character it
            // would be in a text font.
            text += displayText(std::string(1, static_cast<char>(c)));
        }
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

namespace {

// The family that draws a Windows font. One the system has draws itself. For Verdana and Arial
// Liberation Sans stands in: it is metric-compatible with Arial, and narrower than Verdana and
// than fontconfig's own choice for it (DejaVu Sans, about as wide as Verdana), in which some
// texts of the saver and the dialog need more than the boxes the layout gives them; it is
// also the face the Windows build meets under wine. Any other missing family is left to
// fontconfig.
QString standInFamily(const std::string& name) {
    const QString family = QString::fromStdString(name);
    if (QFontDatabase::hasFamily(family)) return family;
    const QString liberation = QStringLiteral("Liberation Sans");
    if ((name == "Verdana" || name == "Arial") && QFontDatabase::hasFamily(liberation)) return liberation;
    return QFontInfo(QFont(family)).family();
}

}  // namespace

QFont toQFont(const Font& font) {
    QFont f;
    if (font.isSymbol() && isWingdings(font)) {
        f.setFamily(QStringLiteral("Symbola"));
    } else if (font.isSymbol()) {
        // Its own face, by name only: another family's glyphs at its codes would be wrong.
        f.setFamily(QString::fromStdString(font.name));
    } else if (font.name == "MS Sans Serif") {
        f.setFamily(QApplication::font().family());
    } else {
        // The family, asked once per name: each new size of the rotation then finds its family
        // at once instead of asking again.
        static std::map<std::string, QString> standIns;
        auto it = standIns.find(font.name);
        if (it == standIns.end()) it = standIns.emplace(font.name, standInFamily(font.name)).first;
        f.setFamily(it->second);
    }
    f.setPointSizeF(font.size > 0 ? font.size : 1.0);
    f.setBold(font.bold);
    f.setUnderline(font.underline);
    return f;
}

const FontStore::Kept& FontStore::get(const Font& font) {
    const auto key = std::make_tuple(font.name, font.size, font.bold, font.underline);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        const QFont f = toQFont(font);
        // The font engine is found when the font is first measured or drawn, not before (a
        // hidden panel's fonts wait until it shows), and stays with the kept font from then on.
        it = fonts_.emplace(key, std::make_unique<Kept>(Kept{f, QFontMetricsF(f)})).first;
    }
    return *it->second;
}

std::shared_ptr<const LaidOutText> layOut(const QString& text, const QFont& font) {
    auto laid = std::make_shared<LaidOutText>();
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QTextLayout& layout = laid->layout;
    layout.setText(shown);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    // The shaped glyphs stay with the layout, for drawing it.
    layout.setCacheEnabled(true);
    // Lines on whole pixels, a leading apart, as drawText places them.
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading, width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(0x01000000);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    laid->size = QSizeF(width, height);
    return laid;
}

void drawLaidOut(QPainter& painter, const LaidOutText& text, const QRectF& rect, Qt::Alignment alignment,
                 const QRectF& clip) {
    // A line of more glyphs than this is drawn from the part of it within the clip.
    constexpr int kLong = 2000;
    for (int i = 0; i < text.layout.lineCount(); ++i) {
        const QTextLine line = text.layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        qreal x = 0;
        if (alignment & Qt::AlignRight) x = rect.width() - advance;
        else if (alignment & Qt::AlignHCenter) x = (rect.width() - advance) / 2;
        const QPointF at(rect.x() + x, rect.y());
        if (line.y() + at.y() > clip.bottom() || line.y() + line.height() + at.y() < clip.top()) continue;
        if (line.textLength() < kLong) {
            line.draw(&painter, at);
            continue;
        }
        // A few characters more on each side, for glyphs that reach beyond their advance.
        const int from = std::max(line.textStart(), line.xToCursor(clip.left() - at.x()) - 2);
        const int to = std::min(line.textStart() + line.textLength(), line.xToCursor(clip.right() - at.x()) + 2);
        if (to <= from) continue;
        for (const QGlyphRun& run : line.glyphRuns(from, to - from)) painter.drawGlyphRun(at, run);
    }
}

QColor toQColor(Colour colour, const QPalette& palette) {
    if (colour.system == SystemColour::None) return QColor(colour.r, colour.g, colour.b);
    switch (colour.system) {
        case SystemColour::MenuBar: return palette.color(QPalette::Window);
        case SystemColour::Window: return palette.color(QPalette::Base);
        case SystemColour::MenuText: return palette.color(QPalette::Text);
        case SystemColour::WindowText: return palette.color(QPalette::WindowText);
        case SystemColour::Highlight: return palette.color(QPalette::Highlight);
        case SystemColour::HighlightText: return palette.color(QPalette::HighlightedText);
        case SystemColour::ButtonFace: return palette.color(QPalette::Button);
        case SystemColour::GreyText: return palette.color(QPalette::Disabled, QPalette::Text);
        case SystemColour::ButtonText: return palette.color(QPalette::ButtonText);
        case SystemColour::InfoText: return palette.color(QPalette::ToolTipText);
        case SystemColour::InfoBackground: return palette.color(QPalette::ToolTipBase);
        default: return palette.color(QPalette::Window);
    }
}

TwipsScale TwipsScale::ofPrimaryScreen() { return of(QGuiApplication::primaryScreen()); }

TwipsScale TwipsScale::of(const QScreen* screen) {
    TwipsScale s;
    if (screen) {
        if (screen->logicalDotsPerInchX() > 0) s.x = 1440.0 / screen->logicalDotsPerInchX();
        if (screen->logicalDotsPerInchY() > 0) s.y = 1440.0 / screen->logicalDotsPerInchY();
    }
    return s;
}

namespace {

// A twips value that lies a hair above a whole pixel only through rounding is that pixel.
int roundUp(double pixels) { return static_cast<int>(std::ceil(pixels - 1e-6)); }

}  // namespace

int TwipsScale::toPixelsX(double twips) const { return static_cast<int>(std::lround(twips / x)); }
int TwipsScale::toPixelsY(double twips) const { return static_cast<int>(std::lround(twips / y)); }
int TwipsScale::toPixelWidth(double twips) const { return twips > 0 ? roundUp(twips / x) : 0; }
int TwipsScale::toPixelHeight(double twips) const { return twips > 0 ? roundUp(twips / y) : 0; }

}  // namespace fs::qt
