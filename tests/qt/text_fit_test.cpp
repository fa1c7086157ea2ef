// Every text in a box of fixed size shows whole on the Qt platform: the splash, both promotion
// panels and the settings dialog, each text drawn by the widget's own font, alignment and
// wrapping but without clipping, must fit its box and stay clear of its neighbours.
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>


#include "app/program.h"
#include "qt_fixture.h"
#include "saver/screen_saver_window.h"
#include "support/text_fit.h"

namespace fs::test {
namespace {

// A pixel counts as ink from this opacity up: the faint edge of a smoothed glyph that a box
// trims is no cut a reader sees.
constexpr int kInkAlpha = 96;

PixelRect inkOf(const QImage& image, QPoint origin) {
    PixelRect ink{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < kInkAlpha) continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    }
    if (ink.empty()) return PixelRect{};
    return PixelRect{ink.left - origin.x(), ink.top - origin.y(), ink.right - origin.x(), ink.bottom - origin.y()};
}

// Where the pixels of `text` fall when drawn into `area` with `flags`, as the widget draws it,
// in the widget's coordinates. Room all round shows what would run out of the widget.
PixelRect drawnInk(const QFont& font, QSize size, QRect area, int flags, const QString& text) {
    const int room = 4 * std::max(size.width(), size.height()) + 200;
    QImage image(size.width() + 2 * room, size.height() + 2 * room, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.translate(room, room);
        painter.drawText(area, flags | Qt::TextDontClip, text);
    }
    return inkOf(image, QPoint(room, room));
}

PixelRect rectOf(QRect r) { return PixelRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Each element of a shown form as its window or its widget lays it out.
std::vector<DrawnText> layOut(qt::FormWindow& window, const Form& form) {
    std::vector<DrawnText> drawn;
    for (const auto& e : form.elements()) {
        if (const qt::FormWindow::Drawn* painted = window.drawnOf(*e)) {
            DrawnText d;
            d.element = e.get();
            d.box = rectOf(painted->geometry);
            const qt::FormWindow::Drawn* outer = e->container() ? window.drawnOf(*e->container()) : nullptr;
            d.parent = rectOf(QRect(QPoint(0, 0), outer ? outer->geometry.size() : window.size()));
            if (!painted->text.isEmpty()) {
                // As the window paints a label's text: its alignment, with wrapping when it wraps.
                const int flags = static_cast<int>(painted->alignment) | (painted->wraps ? Qt::TextWordWrap : 0);
                const QPoint at = painted->geometry.topLeft();
                d.ink = drawnInk(painted->font, painted->geometry.size(), QRect(QPoint(0, 0), painted->geometry.size()),
                                 flags, painted->text);
                if (!d.ink.empty())
                    d.ink = PixelRect{d.ink.left + at.x(), d.ink.top + at.y(), d.ink.right + at.x(),
                                      d.ink.bottom + at.y()};
            }
            drawn.push_back(d);
            continue;
        }
        QWidget* w = window.widgetOf(*e);
        if (!w) continue;
        DrawnText d;
        d.element = e.get();
        d.box = rectOf(w->geometry());
        d.parent = rectOf(QRect(QPoint(0, 0), w->parentWidget()->size()));
        const QPoint at = w->geometry().topLeft();
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            // As QLabel paints a plain text: its alignment, with wrapping when it wraps.
            const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            d.ink = drawnInk(label->font(), label->size(), label->contentsRect(), flags, label->text());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // As the adapter's wrapping button paints its caption.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            d.ink = drawnInk(button->font(), button->size(), area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                             button->text());
        }
        if (!d.ink.empty())
            d.ink = PixelRect{d.ink.left + at.x(), d.ink.top + at.y(), d.ink.right + at.x(), d.ink.bottom + at.y()};
        drawn.push_back(d);
    }
    return drawn;
}

class TextFit : public InstalledFolderTest {
protected:
    ~TextFit() override { program.reset(); }
    std::unique_ptr<FixtureSaverProgram> program;
};

TEST_F(TextFit, TheSplashAndBothPromotionPanelsShowEveryTextWhole) {
    program = std::make_unique<FixtureSaverProgram>(*platform, 7);
    program->run("/s");
    ASSERT_TRUE(program->saverWindow);
    Form& form = program->saverWindow->form;
    const std::vector<DrawnText> drawn = layOut(windowOf(form), form);
    int texts = 0;
    for (const DrawnText& d : drawn) texts += hasBoxedText(*d.element) ? 1 : 0;
    EXPECT_EQ(texts, 4 + 13 + 16);  // the splash's, the calls panel's and the dial-up panel's
    EXPECT_EQ(joined(textFitProblems(drawn)), "");
}

TEST_F(TextFit, TheSettingsDialogShowsEveryTextWholeOnBothPanels) {
    program = std::make_unique<FixtureSaverProgram>(*platform, 7);
    program->run("/c");
    ASSERT_EQ(platform->openForms().size(), 1u);
    Form& form = *platform->openForms().front();
    const std::vector<DrawnText> drawn = layOut(windowOf(form), form);
    int texts = 0;
    for (const DrawnText& d : drawn) texts += hasBoxedText(*d.element) ? 1 : 0;
    EXPECT_EQ(texts, 9 + 12 + 4 + 4);  // dial-up panel, calls panel, settings frame, the window's own
    EXPECT_EQ(joined(textFitProblems(drawn)), "");
}

// The fonts the program draws in: Verdana and Arial are missing on Linux, and Liberation Sans,
// narrower than Verdana, stands in for both; a family the system has draws itself.
TEST_F(TextFit, MissingVerdanaAndArialAreDrawnInLiberationSans) {
    for (const char* name : {"Verdana", "Arial"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(name))) continue;
        EXPECT_EQ(QFontInfo(qt::toQFont(Font{name, 12, false, false})).family(), QStringLiteral("Liberation Sans"))
            << name;
        EXPECT_EQ(QFontInfo(qt::toQFont(Font{name, 9.75, true, true})).family(), QStringLiteral("Liberation Sans"))
            << name;
    }
    EXPECT_EQ(QFontInfo(qt::toQFont(Font{"DejaVu Sans", 12, false, false})).family(), QStringLiteral("DejaVu Sans"));
}

// The check finds what it is for: a text too long for its box, and a wrapped line over the
// label below it.
TEST_F(TextFit, ATextTooLongForItsBoxOrOverItsNeighbourIsFound) {
    Form form("fitForm", *platform);
    form.setSize(6000, 3000);
    form.setBorderStyle(BorderStyle::FixedSingle);
    auto label = [&form](const char* name, double top, const std::string& text) -> Element& {
        Element& e = form.add(ElementKind::Label, name);
        e.setFont(Font{"Verdana", 8.25, true, true});
        e.setTransparent(true);
        e.setWordWrap(true);
        e.move(120, top);
        e.setSize(3135, 375);
        e.setText(text);
        return e;
    };
    label("Label15", 4200 - 3000, "Visit www.a-very-long-publisher-name.example/cheapcalls/ for every country");
    label("Label16", 4440 - 3000, "for full list of countries");
    label("Short", 300, "Visit");
    platform->showForm(form);
    const std::vector<std::string> problems = textFitProblems(layOut(windowOf(form), form));
    ASSERT_EQ(problems.size(), 2u) << joined(problems);
    EXPECT_EQ(problems[0].rfind("Label15 is cut", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("Label15 and Label16 lie over each other", 0), 0u) << problems[1];
}

}  // namespace
}  // namespace fs::test
