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

namespace {

auto storeKey(const Font& font) { return std::make_tuple(font.name, font.size, font.bold, font.underline); }

}  // namespace

FontStore::Entry& FontStore::entryOf(const Font& font) {
    const auto key = storeKey(font);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        const QFont f = toQFont(font);
        // The font engine is found when the font is first measured or drawn, not before (a
        // hidden panel's fonts wait until the first frame is on the screen), and stays with the
        // kept font from then on.
        it = fonts_.emplace(key, std::make_unique<Entry>(Entry{Kept{f, QFontMetricsF(f)}})).first;
    }
    return *it->second;
}

const FontStore::Kept& FontStore::get(const Font& font) { return entryOf(font).kept; }

const QFont& FontStore::forPainter(const Font& font) {
    Entry& entry = entryOf(font);
    if (!entry.engine) {
        entry.kept.metrics.ascent();  // loads the engine into the kept font, once
        entry.engine = true;
    }
    return entry.kept.font;
}

bool FontStore::hasEngine(const Font& font) const {
    const auto it = fonts_.find(storeKey(font));
    return it != fonts_.end() && it->second->engine;
}

namespace {

// `text` as the layout takes it: a line separator per line break, tabs as blanks.
QString shownForLayout(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return shown;
}

// Lays `layout` out a line per text line, on whole pixels a leading apart, as drawText places
// them, from `top`; calls `each` with every line. Returns the height.
template <typename Each>
qreal layOutLines(QTextLayout& layout, const QFont& font, Each each) {
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(0x01000000);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        each(line);
        height += line.ascent() + line.descent();
    }
    layout.endLayout();
    return height;
}

// One part of a long line, shaped on its own: its advance, and its width as the line's end
// (which takes in the last glyph's overhang).
struct Part {
    qreal advance = 0, width = 0, ascent = 0, descent = 0;
};
Part shapePart(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    Part part;
    layOutLines(layout, font, [&](const QTextLine& line) {
        part.advance = line.horizontalAdvance();
        part.width = line.naturalTextWidth();
        part.ascent = std::max(part.ascent, line.ascent());
        part.descent = std::max(part.descent, line.descent());
    });
    return part;
}

bool hasLongLine(const QString& text) {
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QChar::LineSeparator, start);
        if (end < 0) end = text.size();
        if (end - start > LaidOutText::kPart) return true;
        start = end + 1;
    }
    return false;
}

void layOutInParts(LaidOutText& laid) {
    const qreal leading = QFontMetricsF(laid.font).leading();
    qreal height = -leading, width = 0;
    qsizetype start = 0;
    while (start <= laid.text.size()) {
        qsizetype end = laid.text.indexOf(QChar::LineSeparator, start);
        if (end < 0) end = laid.text.size();
        LaidOutText::Line line;
        line.start = start;
        line.length = end - start;
        height = std::ceil(height + leading);
        line.y = height;
        qreal x = 0, ascent = 0, descent = 0, lastWidth = 0;
        for (qsizetype at = 0; at < line.length || at == 0; at += LaidOutText::kPart) {
            line.partX.push_back(x);
            const Part part = shapePart(laid.text.mid(start + at, std::min(LaidOutText::kPart, line.length - at)), laid.font);
            lastWidth = part.width;
            x += part.advance;
            ascent = std::max(ascent, part.ascent);
            descent = std::max(descent, part.descent);
            if (line.length == 0) break;
        }
        const qreal lastStart = line.partX.back();
        line.partX.push_back(x);
        // The line's width ends as its last part's, with the last glyph's overhang.
        width = std::max(width, lastStart + lastWidth);
        height += ascent + descent;
        laid.lines.push_back(std::move(line));
        start = end + 1;
    }
    laid.size = QSizeF(width, height);
}

}  // namespace

std::shared_ptr<const LaidOutText> layOut(const QString& text, const QFont& font) {
    auto laid = std::make_shared<LaidOutText>();
    const QString shown = shownForLayout(text);
    if (hasLongLine(shown)) {
        laid->text = shown;
        laid->font = font;
        layOutInParts(*laid);
        return laid;
    }
    QTextLayout& layout = laid->layout;
    layout.setText(shown);
    layout.setFont(font);
    // The shaped glyphs stay with the layout, for drawing it.
    layout.setCacheEnabled(true);
    qreal width = 0;
    const qreal height = layOutLines(layout, font, [&](const QTextLine& line) { width = std::max(width, line.naturalTextWidth()); });
    laid->size = QSizeF(width, height);
    return laid;
}

void drawLaidOut(QPainter& painter, const LaidOutText& text, const QRectF& rect, Qt::Alignment alignment,
                 const QRectF& clip) {
    auto lineLeft = [&](qreal advance) {
        if (alignment & Qt::AlignRight) return rect.width() - advance;
        if (alignment & Qt::AlignHCenter) return (rect.width() - advance) / 2;
        return qreal(0);
    };
    if (!text.lines.empty()) {
        // Only the parts within the clip are shaped, with one part more on each side for glyphs
        // that reach beyond their advance.
        const qreal height = QFontMetricsF(text.font).height();
        for (const LaidOutText::Line& line : text.lines) {
            const QPointF at(rect.x() + lineLeft(line.partX.back()), rect.y() + line.y);
            if (at.y() > clip.bottom() || at.y() + height < clip.top() || line.length == 0) continue;
            const std::size_t parts = line.partX.size() - 1;
            std::size_t first = 0;
            while (first + 1 < parts && at.x() + line.partX[first + 1] < clip.left()) ++first;
            std::size_t last = first;
            while (last + 1 < parts && at.x() + line.partX[last + 1] <= clip.right()) ++last;
            if (first > 0) --first;
            if (last + 1 < parts) ++last;
            const qsizetype from = static_cast<qsizetype>(first) * LaidOutText::kPart;
            const qsizetype to = std::min(line.length, static_cast<qsizetype>(last + 1) * LaidOutText::kPart);
            QTextLayout seen(text.text.mid(line.start + from, to - from), text.font);
            layOutLines(seen, text.font, [](const QTextLine&) {});
            // Glyph runs at the exact place, as the whole line's are drawn: a layout's own draw
            // would round the place to its fixed-point grid first.
            const QPointF partAt(at.x() + line.partX[first], at.y());
            for (const QGlyphRun& run : seen.lineAt(0).glyphRuns()) painter.drawGlyphRun(partAt, run);
        }
        return;
    }
    // A line of more glyphs than this is drawn from the part of it within the clip.
    constexpr int kLong = 2000;
    for (int i = 0; i < text.layout.lineCount(); ++i) {
        const QTextLine line = text.layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        const QPointF at(rect.x() + lineLeft(advance), rect.y());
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
