// The saver-like side of the adapter: a borderless maximised form over the whole screen, its
// drawing in twips, text measured as drawn, input routed from every child, timers, the end.
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <string>
#include <vector>

#include "qt_fixture.h"

namespace fs::test {
namespace {

// Checks the Qt adapter from both ends: tests build a portable form, show it on the fixture's
// platform, and compare what the form reports in twips with what the native Qt window holds in
// pixels, at 15 twips to a pixel. The window is reached through windowOf, drawnWindowOf or
// handleOf; a form of labels, pictures and panels is painted by its window and looked up with
// drawnOf, while any other form has child widgets, looked up with widgetOf. Much of the adapter's
// work waits for the running handler to end or the next frame, so tests let the event loop turn
// between a change and its check.
const Colour kBlack = Colour::rgb(0, 0, 0);
const Colour kGrey = Colour::rgb(192, 192, 192);

using SaverWindow = QtPlatformTest;

// What Qt's own plain-text label draws, on black, for a label the window paints: the same font,
// colours and alignment, at `size`; with `background` the label fills its own colour first.
QImage qtLabelPixels(const qt::FormWindow::Drawn& d, const QString& text, QSize size, bool background) {
    // The label has no parent and is not shown; render() draws it straight into the image. Callers
    // compare the result with ==, which wants equal size, format and pixels, so they must prepare
    // their own image in the same premultiplied format and with the same black fill.
    QLabel reference;
    reference.setTextFormat(Qt::PlainText);
    reference.setFont(d.font);
    QPalette palette = reference.palette();
    palette.setColor(QPalette::WindowText, d.fore);
    if (background) palette.setColor(QPalette::Window, d.back);
    reference.setPalette(palette);
    reference.setAutoFillBackground(background);
    reference.setAlignment(d.alignment);
    reference.setText(text);
    reference.resize(size);
    QImage pixels(size, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::black);
    // Without DrawWindowBackground the label's own background is left out, so the black fill stays
    // behind the text, as behind a transparent label. With it, the palette's Window colour set
    // above covers the whole image first.
    const QWidget::RenderFlags flags =
        background ? QWidget::DrawWindowBackground | QWidget::DrawChildren : QWidget::RenderFlags(QWidget::DrawChildren);
    reference.render(&pixels, QPoint(), QRegion(), flags);
    return pixels;
}

TEST_F(SaverWindow, CoversTheWholeScreenWithoutFrameOrTaskbarEntry) {
    Form form("screenSaverWindow", *platform);
    form.setCaption("Screensaver Main Form");
    form.setBackColour(kBlack);
    form.setBorderStyle(BorderStyle::None);
    form.setShowInTaskbar(false);
    form.setWindowState(WindowState::Maximised);
    form.setSize(15360, 10200);  // the design size; the screen wins once maximised
    platform->showForm(form);

    qt::FormWindow& w = windowOf(form);
    EXPECT_EQ(w.geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(w.isFullScreen());
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    // The type has to be masked out and compared whole: Qt::Tool shares bits with the other window
    // types, so a plain bit test would also pass for an ordinary window. A tool window is what
    // keeps the form out of the taskbar.
    EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Screensaver Main Form"));
    // The form reads the screen in twips: 1024 x 768 pixels at 96 DPI.
    EXPECT_DOUBLE_EQ(form.width(), 15360);
    // The height is what proves that the screen won: 768 * 15 = 11520 replaces the design height
    // of 10200, while the design width of 15360 already equals 1024 * 15.
    EXPECT_DOUBLE_EQ(form.height(), 11520);
    EXPECT_DOUBLE_EQ(platform->screenSizeTwips().width, 15360);
    const std::vector<RectF> monitors = platform->monitorsTwips();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_DOUBLE_EQ(monitors[0].left, 0);
    EXPECT_DOUBLE_EQ(monitors[0].height, 11520);
    EXPECT_EQ(w.grab().toImage().pixelColor(5, 5), QColor(0, 0, 0));
}

TEST_F(SaverWindow, DrawsTheCentredSplashAndItsLabelsAtTheirTwips) {
    Form form("screenSaverWindow", *platform);
    form.setBackColour(kBlack);
    form.setBorderStyle(BorderStyle::None);
    form.setWindowState(WindowState::Maximised);
    Element& splash = form.add(ElementKind::Panel, "Picture1");
    splash.setBackColour(kGrey);
    splash.setSize(4215, 3135);
    Element& label = form.add(ElementKind::Label, "Label5", &splash);
    label.setTransparent(true);
    label.move(360, 0);
    label.setSize(3615, 615);
    Element& crest = form.add(ElementKind::Picture, "PicLogo");
    crest.setImage("crest");
    const SizeF crestSize = platform->imageSizeTwips("crest");
    crest.setSize(crestSize.width, crestSize.height);
    crest.setVisible(false);
    const SizeF screen = platform->screenSizeTwips();
    splash.move((screen.width - splash.width()) / 2, (screen.height - splash.height()) / 2);  // 5572.5, 4192.5
    platform->showForm(form);

    qt::FormWindow& w = drawnWindowOf(form);
    ASSERT_TRUE(w.paintsItself());
    // Halves round up on the way to pixels: 5572.5 / 15 = 371.5 becomes 372 and 4192.5 / 15 =
    // 279.5 becomes 280. The size divides evenly, 4215 / 15 = 281 and 3135 / 15 = 209.
    EXPECT_EQ(w.drawnOf(splash)->geometry, QRect(372, 280, 281, 209));
    // One pixel of slack is needed because QRect::center works in whole pixels. The splash spans
    // 372 to 652, centre 512, while the window spans 0 to 1023, centre 511.
    EXPECT_LE(std::abs(w.shownArea(splash).center().x() - w.rect().center().x()), 1);
    EXPECT_LE(std::abs(w.shownArea(splash).center().y() - w.rect().center().y()), 1);
    EXPECT_EQ(w.drawnOf(label)->geometry, QRect(24, 0, 241, 41));  // in the panel's pixels
    // drawnOf gives a child's place relative to its panel, shownArea its place in the window, so
    // the panel's corner at 372, 280 is added here.
    EXPECT_EQ(w.shownArea(label), QRect(372 + 24, 280, 241, 41));
    EXPECT_DOUBLE_EQ(crestSize.width, 181 * 15);  // the image's own size, in twips
    EXPECT_TRUE(w.shownArea(crest).isEmpty());

    const QImage frame = w.grab().toImage();
    EXPECT_EQ(frame.pixelColor(512, 384), QColor(192, 192, 192));  // the splash, centred
    // Two pixels left of the splash's edge at 372, so the form's black must still show.
    EXPECT_EQ(frame.pixelColor(370, 384), QColor(0, 0, 0));
    crest.move(6322.5, 576);
    crest.setVisible(true);
    // The crest is moved while hidden and its area is read after it is shown: 6322.5 / 15 = 421.5
    // rounds up to 422, and 576 / 15 = 38.4 rounds down to 38.
    EXPECT_EQ(w.shownArea(crest), QRect(422, 38, 181, 161));
    EXPECT_EQ(w.grab().toImage().pixelColor(422 + 90, 38 + 80), QColor(Qt::darkRed));
}

struct MeasureCase {
    const char* fontName;
    double size;
    bool bold;
    const char* text;
    const char* drawnFamily;  // the installed family that stands in, or draws the symbols
};

class LabelMeasure : public QtPlatformTest, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(LabelMeasure, TheFormReadsTheWidthTheWidgetDraws) {
    const MeasureCase c = GetParam();
    Form form("f", *platform);
    form.setBorderStyle(BorderStyle::None);
    form.setWindowState(WindowState::Maximised);
    Element& label = form.add(ElementKind::Label, "jokeLabel");
    label.setTransparent(true);
    label.setAutoSize(true);
    label.setFont(Font{c.fontName, c.size, c.bold, false});
    label.setText(c.text);
    platform->showForm(form);

    qt::FormWindow& window = drawnWindowOf(form);
    const qt::FormWindow::Drawn* drawnLabel = window.drawnOf(label);
    ASSERT_NE(drawnLabel, nullptr);
    EXPECT_EQ(QFontInfo(drawnLabel->font).family(), QString::fromLatin1(c.drawnFamily));
    // The rectangle is far larger than the text, so what comes back is the text's own extent, not
    // one limited by the space given.
    const QRectF drawn = QFontMetricsF(drawnLabel->font, &window)
                             .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, drawnLabel->text);
    EXPECT_NEAR(label.width(), drawn.width() * 15, 1e-6);
    EXPECT_NEAR(label.height(), drawn.height() * 15, 1e-6);
    // The label's fractional width is rounded up to whole pixels: a text 100.2 pixels wide needs
    // 101. Rounding down could cut the last character, and a full pixel too many would fail the
    // second check.
    EXPECT_GE(drawnLabel->geometry.width(), drawn.width());
    EXPECT_LT(drawnLabel->geometry.width(), drawn.width() + 1);

    // A bigger size is wider: the shrink loop of the portable code sees real widths.
    const double before = label.width();
    // drawnLabel is not fetched again after the change, so the window has to update the record in
    // place and keep its address for as long as the element is on the form.
    label.setFontSize(c.size + 6);
    EXPECT_GT(label.width(), before);
    EXPECT_EQ(drawnLabel->geometry.width(), qt::TwipsScale::ofPrimaryScreen().toPixelWidth(label.width()));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, LabelMeasure,
    ::testing::Values(MeasureCase{"Verdana", 26, true, "Halmoor FC v Eastcliffe\r\nSaturday TODAY!", "Liberation Sans"},
                      MeasureCase{"Arial", 12, false, "Club trivia: founded by millworkers", "Liberation Sans"},
                      MeasureCase{"Verdana", 8.25, false, "<b>not bold</b> & \xA3" "1", "Liberation Sans"},
                      MeasureCase{"Wingdings", 48, false, "(", "Symbola"}));

TEST_F(SaverWindow, LabelsArePlainTextWithCrLfLineBreaks) {
    Form form("f", *platform);
    form.setSize(9000, 3000);
    Element& label = form.add(ElementKind::Label, "jokeLabel");
    label.setAutoSize(true);
    // The pound sign is a Windows-1252 byte. Its literal is split from the 5 because a hex escape
    // takes in as many hex digits as follow it.
    label.setText("<b>Kick-off</b> 3pm\r\nat <i>Moor Lane</i> \xA3" "5");
    Element& symbol = form.add(ElementKind::Label, "Label26");
    symbol.setFont(Font{"Wingdings", 12, false, false});
    symbol.setText("\x9F");
    platform->showForm(form);

    qt::FormWindow& window = drawnWindowOf(form);
    const qt::FormWindow::Drawn* drawn = window.drawnOf(label);
    ASSERT_NE(drawn, nullptr);
    EXPECT_FALSE(drawn->wraps);  // a self-sizing label grows instead
    // Three conversions meet here: CR LF becomes a single line feed, the byte A3 becomes the
    // character U+00A3, and the tags stay in the text untouched.
    EXPECT_EQ(drawn->text, QString::fromUtf8("<b>Kick-off</b> 3pm\nat <i>Moor Lane</i> \xC2\xA3" "5"));
    const QFontMetricsF metrics(drawn->font, &window);
    // Any two-line text in this font serves to check the height, because it comes from the font's
    // lines and not from the letters. A carriage return counted as a break of its own would make
    // the label taller than this.
    EXPECT_NEAR(label.height(), metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), 0, QStringLiteral("a\nb")).height() * 15,
                1e-6);
    EXPECT_EQ(window.drawnOf(symbol)->text, QString(QChar(0x2022)));
    // Markup is drawn as the characters it is: the same pixels as Qt's plain-text label.
    const QRect area = window.shownArea(label);
    QImage shown(area.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::black);
    // render() puts the top left of the given region at the image's origin, so the label lands at
    // 0, 0 whatever its place on the form, and can be compared with a reference of the same size.
    window.render(&shown, QPoint(), QRegion(area), QWidget::DrawChildren);
    EXPECT_EQ(shown, qtLabelPixels(*drawn, drawn->text, area.size(), true));
}

// A self-sizing label is measured and drawn from one layout of its text. Both must be what
// Qt's own label gives: the size QFontMetricsF::boundingRect reports, and the same pixels.
TEST_F(SaverWindow, ASelfSizingLabelMeasuresAndDrawsAsQtsOwnLabel) {
    Form form("f", *platform);
    form.setBorderStyle(BorderStyle::None);
    form.setSize(15000, 3000);
    Element& label = form.add(ElementKind::Label, "jokeLabel");
    label.setAutoSize(true);
    label.setTransparent(true);
    label.setForeColour(Colour::rgb(0, 255, 0));
    platform->showForm(form);
    qt::FormWindow& window = drawnWindowOf(form);
    // The record is fetched once and read through all the combinations below, so it must follow
    // the label's font, colour and alignment without being replaced.
    const qt::FormWindow::Drawn* widget = window.drawnOf(label);
    ASSERT_NE(widget, nullptr);

    // Each text strains a different part of the layout: a plain line, two lines of unequal length
    // (where alignment shows), blanks at both ends, an empty line in the middle, a tab with kerned
    // pairs, and a character outside ASCII.
    const char* const texts[] = {"Halmoor FC",
                                 "Halmoor FC vs Brackenholt Rovers\r\nSat 2 Jan 15:00",
                                 "  leading and trailing blanks  ",
                                 "a\r\n\r\nb",
                                 "Tab\there, AV To Wa",
                                 "Moorside Motors: MOT from \xA3" "29.99"};
    const Alignment alignments[] = {Alignment::Left, Alignment::Centre, Alignment::Right};
    int compared = 0;
    for (const char* name : {"Verdana", "Arial"}) {
        for (double size : {1.0, 8.0, 12.0, 26.0}) {
            for (bool bold : {false, true}) {
                for (const char* text : texts) {
                    const Font font{name, size, bold, false};
                    // Text and font change in one call, so the label is not measured with the new
                    // text in the old font in between.
                    label.setTextAndFont(text, font);
                    const QString shown = qt::displayText(text);
                    const QRectF expected = QFontMetricsF(widget->font)
                                                .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, shown);
                    const qt::TwipsScale& s = windowOf(form).scale();
                    // The checks in the loops are ASSERTs, so the first combination that differs
                    // ends the test and its message names the face, size and text, instead of
                    // hundreds of failures with one cause.
                    ASSERT_DOUBLE_EQ(label.width(), expected.width() * s.x) << name << " " << size << " " << text;
                    ASSERT_DOUBLE_EQ(label.height(), expected.height() * s.y) << name << " " << size << " " << text;
                    for (Alignment a : alignments) {
                        label.setAlignment(a);
                        const QRect area = window.shownArea(label);
                        QImage drawn(area.size(), QImage::Format_ARGB32_Premultiplied);
                        drawn.fill(Qt::black);
                        window.render(&drawn, QPoint(), QRegion(area), QWidget::DrawChildren);
                        // A tab is drawn as the blank it is measured as (Qt's label would
                        // expand it beyond the label's measured width).
                        const QString blanks = QString(shown).replace(QLatin1Char('\t'), QLatin1Char(' '));
                        ASSERT_EQ(drawn, qtLabelPixels(*widget, blanks, area.size(), false))
                            << name << " " << size << " " << text;
                        ++compared;
                    }
                }
            }
        }
    }
    // Guards the loops themselves: 2 faces, 4 sizes, 2 weights, 6 texts and 3 alignments make 288
    // comparisons, and a list cut short by mistake would show up here.
    EXPECT_EQ(compared, 2 * 4 * 2 * 6 * 3);
}

// Of a line far wider than the window only what shows is drawn, and it is what Qt draws.
TEST_F(SaverWindow, ALineWiderThanTheScreenDrawsWhatShowsAsQtDoes) {
    Form form("f", *platform);
    form.setBorderStyle(BorderStyle::None);
    form.setSize(15000, 3000);
    Element& label = form.add(ElementKind::Label, "jokeLabel");
    label.setAutoSize(true);
    label.setTransparent(true);
    label.setForeColour(Colour::rgb(255, 255, 0));
    label.setAlignment(Alignment::Centre);
    std::string line;
    while (line.size() < 65535) line += "Halmoor FC vs Brackenholt Rovers - AV Wa To ";
    // The phrase is 44 characters long, so the loop stops at 1490 copies, 65560 characters, and
    // the cut brings the line to exactly 65535.
    line.resize(65535);
    label.setTextAndFont(line, Font{"Verdana", 6, true, false});
    // Moved left by a third of its width, the line has both ends far outside the window. The
    // window then shows a stretch from the middle, where drawing has to begin and stop partway
    // through the text.
    label.move(-label.width() / 3, 0);
    platform->showForm(form);
    qt::FormWindow& window = drawnWindowOf(form);
    const qt::FormWindow::Drawn* drawn = window.drawnOf(label);
    ASSERT_NE(drawn, nullptr);
    // Without a line of many window widths the test would prove nothing about leaving out what
    // does not show.
    ASSERT_GT(drawn->geometry.width(), 20 * window.width());

    QImage shown(window.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::black);
    window.render(&shown);
    // What Qt's own label shows of the whole text at the same place.
    QWidget host;
    // The host has the window's size so that it clips the reference label as the window clips its
    // own drawing. The label takes the drawn geometry unchanged, negative left edge included, so
    // both show the same stretch of text.
    host.resize(window.size());
    auto* reference = new QLabel(&host);
    reference->setTextFormat(Qt::PlainText);
    reference->setFont(drawn->font);
    QPalette palette = reference->palette();
    palette.setColor(QPalette::WindowText, drawn->fore);
    reference->setPalette(palette);
    reference->setAlignment(drawn->alignment);
    reference->setText(qt::displayText(line));
    reference->setGeometry(drawn->geometry);
    QImage expected(window.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::black);
    host.render(&expected, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(shown, expected);
    // Two black images would be equal as well. Counting the pixels that are not black, and asking
    // for more than one per column on average, shows that text was really drawn.
    int lit = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) lit += shown.pixel(x, y) != QColor(Qt::black).rgb();
    EXPECT_GT(lit, shown.width()) << "text across the window";
}

// A long line's width taken from its first characters, as the shrink loop asks for it: below
// `enough` it is the whole measure; from `enough` on, never more than the whole measure, so the
// loop stops at the size a whole measure stops it at.
TEST_F(SaverWindow, AWidthFromTheFirstCharactersNeverPassesTheWholeMeasure) {
    std::string words;
    while (words.size() < 4000) words += "Halmoor FC vs Brackenholt Rovers - AV Wa To ";
    // One A after another with a single V in the middle gives a long run whose width depends on
    // the kerning of neighbours, so a width added up from parts can differ from the whole measure
    // where the parts meet.
    const std::string kerned(3000, 'A');
    const std::string texts[] = {
        words,                               // one long line
        "K/O: 15:00\r\n" + words,            // the long line second
        words + "\r\nK/O: 15:00",            // the long line first
        kerned + "V" + kerned,               // kerned pairs all along
        words.substr(0, 1030),               // just over the length that is measured in parts
    };
    const Font fonts[] = {{"Verdana", 26, true, false}, {"Arial", 12, false, false}, {"Arial", 1, false, false}};
    // The shares put the limit well below, just below, at, just above and well above the full
    // width. For a text 1000 wide, 0.5 asks for 500 and any answer from 500 to 1000 will do; 2.0
    // asks for 2000 and the answer must be 1000.
    const double shares[] = {0.01, 0.5, 0.99, 1.0, 1.01, 2.0};
    for (const Font& font : fonts) {
        for (const std::string& text : texts) {
            const double whole = platform->measureText(font, text).width;
            for (double share : shares) {
                const double enough = whole * share;
                const double width = platform->measureWidth(font, text, enough);
                const std::string where = font.name + " " + std::to_string(font.size) + ", " +
                                          std::to_string(text.size()) + " bytes, enough " + std::to_string(share);
                // At a share of 1.0 the two are equal and the other branch applies, where both
                // bounds together leave just the whole width. The 1e-6 allows for rounding when a
                // width is summed from parts.
                if (whole < enough) {
                    EXPECT_DOUBLE_EQ(width, whole) << where;
                } else {
                    EXPECT_GE(width, enough) << where;
                    EXPECT_LE(width, whole + 1e-6) << where;
                }
            }
        }
    }
}

TEST(WingdingsSymbols, TheInstalledSymbolFontHasThePanelsSymbols) {
    const QFontMetricsF symbola(qt::toQFont(Font{"Wingdings", 48, false, false}));
    for (const char* code : {"(", ":", "\x9F"}) {
        const QString text = qt::symbolText(Font{"Wingdings", 48, false, false}, code);
        // front() on an empty string is undefined, so the test has to stop here if a code gives no
        // text.
        ASSERT_FALSE(text.isEmpty());
        EXPECT_NE(text.front(), QLatin1Char(code[0])) << "code " << static_cast<int>(static_cast<unsigned char>(code[0]));
        // The text is turned into UCS-4 before the lookup, so a symbol beyond the 16-bit range is
        // asked for as one character and not as half of a surrogate pair.
        EXPECT_TRUE(symbola.inFontUcs4(text.toUcs4().front())) << text.toStdString();
    }
}

// Every symbol face draws its codes as its own glyphs; only Wingdings, which the system lacks,
// goes through its table of Unicode symbols. Line breaks stay line breaks in each.
TEST(SymbolFaces, DrawTheirCodesAsTheirOwnGlyphsOrWingdingsSymbols) {
    // A face with its own glyphs has F000 hex added to the code: 50 becomes U+F050, and FF becomes
    // U+F0FF, which needs the byte read as unsigned. Wingdings takes its table instead, so 4A
    // becomes U+263A. The mixed spellings show that a face is matched whatever its case, and a
    // lone carriage return also counts as a line break.
    const struct {
        const char* face;
        const char* bytes;
        std::u32string drawn;
    } cases[] = {
        {"Wingdings 2", "\x50\x4F", U"\uF050\uF04F"},
        {"WEBDINGS", "a\r\nb", U"\uF061\n\uF062"},
        {"Symbol", "\x61\xFF", U"\uF061\uF0FF"},
        {"wingdings 3", "\r", U"\n"},
        {"Wingdings", "\x4A\r\n\x4A", U"\u263A\n\u263A"},
    };
    for (const auto& c : cases) {
        const QString text = qt::symbolText(Font{c.face, 12, false, false}, c.bytes);
        EXPECT_EQ(text.toStdU32String(), c.drawn) << c.face;
    }
}

// Which forms the window paints itself: decided by what a form holds, not by its name.
struct ContentsCase {
    const char* name;
    std::vector<ElementKind> kinds;
    bool paints;
};

class PaintedContents : public QtPlatformTest, public ::testing::WithParamInterface<ContentsCase> {};

TEST_P(PaintedContents, AFormOfLabelsPicturesAndPanelsIsPaintedByItsWindowAndAnyOtherHasWidgets) {
    const ContentsCase c = GetParam();
    // The form has the same name in each case, so a decision made by name could not satisfy both
    // kinds of expectation.
    Form form("screenSaverWindow", *platform);
    form.setSize(6000, 4000);
    std::vector<Element*> elements;
    for (ElementKind kind : c.kinds)
        elements.push_back(&form.add(kind, "Element" + std::to_string(elements.size())));
    platform->showForm(form);
    qt::FormWindow& w = windowOf(form);
    EXPECT_EQ(w.paintsItself(), c.paints);
    // A window that paints itself has no child widgets at all, and drawnOf and widgetOf exclude
    // each other: for any element one of them answers and the other gives nullptr.
    EXPECT_EQ(w.findChildren<QWidget*>().isEmpty(), c.paints);
    for (const Element* e : elements) {
        EXPECT_EQ(w.drawnOf(*e) != nullptr, c.paints) << e->name();
        EXPECT_EQ(w.widgetOf(*e) != nullptr, !c.paints) << e->name();
    }
}

// One text box, button or frame is enough to give the whole form widgets, its labels and panels
// too. The last argument names the cases by their text, which must be unique and hold just
// letters, digits or underscores for GoogleTest to accept it.
INSTANTIATE_TEST_SUITE_P(
    Forms, PaintedContents,
    ::testing::Values(
        ContentsCase{"LabelsPicturesPanels", {ElementKind::Panel, ElementKind::Label, ElementKind::Picture}, true},
        ContentsCase{"LabelsOnly", {ElementKind::Label}, true},
        ContentsCase{"WithATextBox", {ElementKind::Label, ElementKind::TextBox}, false},
        ContentsCase{"WithAButton", {ElementKind::Panel, ElementKind::Button}, false},
        ContentsCase{"WithAFrame", {ElementKind::Label, ElementKind::Frame}, false}),
    [](const ::testing::TestParamInfo<ContentsCase>& p) { return std::string(p.param.name); });

// Collects the region each paint of a window covers.
struct PaintedRegion final : QObject {
    QRegion region;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            // Regions are united over successive paints, so a test gets the same result whether Qt
            // paints a change in one frame or several. Tests clear the region before the step they
            // look at.
            region += static_cast<QPaintEvent*>(e)->region();
            ++paints;
        }
        // The event must go on to the window: returning true would swallow the paint and the
        // window would not be drawn.
        return false;
    }
};

// A painted form with a panel holding a label, a message and a crest, drawn and settled.
class PaintedWindow : public QtPlatformTest {
protected:
    PaintedWindow() {
        form.setBorderStyle(BorderStyle::None);
        form.setSize(15360, 11520);  // 1024 x 768
        form.setBackColour(Colour::rgb(0, 0, 0));
        panel.setBackColour(Colour::rgb(192, 192, 192));
        panel.move(1500, 1500);
        panel.setSize(3000, 1500);
        inPanel.move(150, 150);
        inPanel.setSize(1500, 300);
        inPanel.setText("Marrowfen");
        message.setAutoSize(true);
        message.setForeColour(Colour::rgb(0, 255, 0));
        message.setTransparent(true);
        message.setText("Halmoor FC vs Yarrowby United");
        message.move(1500, 9000);
        crest.setImage("crest");
        crest.setSize(181 * 15, 161 * 15);
        crest.move(9000, 600);
        crest.setMousePointer(MousePointer::Hand);
    }
    // Shows the form and lets its opening frames pass before the filter goes in, so that `painted`
    // starts empty and records just what a test changes afterwards. Calling it after a change
    // would lose that change's paint.
    qt::FormWindow& settled() {
        platform->showForm(form);
        qt::FormWindow& w = drawnWindowOf(form);
        QCoreApplication::sendPostedEvents(&w, QEvent::UpdateRequest);
        QApplication::processEvents();
        w.installEventFilter(&painted);
        return w;
    }
    // The frame the event loop paints next.
    void paintPending(qt::FormWindow& w) {
        // Delivers the update request already posted for this window and nothing else, so no timer
        // or input runs in between. If nothing needs painting, no paint event follows and
        // `painted` stays as it was.
        QCoreApplication::sendPostedEvents(&w, QEvent::UpdateRequest);
    }
    // The members are built in this order, ahead of the constructor's body: the form first, since
    // the references below come from it, and the panel before the label it holds. The platform is
    // used right here, so the base fixture must have made it in its own constructor; SetUp would
    // be too late.
    Form form{"f", *platform};
    Element& panel = form.add(ElementKind::Panel, "Picture1");
    Element& inPanel = form.add(ElementKind::Label, "Label5", &panel);
    Element& message = form.add(ElementKind::Label, "jokeLabel");
    Element& crest = form.add(ElementKind::Picture, "PicLogo");
    Timer& tick = form.addTimer("Timer1", 10, false);
    PaintedRegion painted;
};

TEST_F(PaintedWindow, AChangeRepaintsOnlyWhereTheElementWasAndWhereItIs) {
    qt::FormWindow& w = settled();
    ASSERT_TRUE(w.paintsItself());

    // A handler sets a new message and moves it, as the rotation does.
    const QRect before = w.shownArea(message);
    bool ran = false;
    // The timer switches itself off first, so the handler runs once and the region holds one
    // change. `ran` tells the waiting test that the handler got to its end.
    tick.onTimer = [&] {
        tick.setEnabled(false);
        message.setText("Halmoor FC vs Brackenholt Rovers\r\nSat 2 Jan 15:00");
        message.move(3000, 7500);
        ran = true;
    };
    tick.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    paintPending(w);
    // An exact match, not a mere overlap: the old place must be painted to clear it and the new
    // one to fill it, and painting anything beyond these two fails.
    EXPECT_EQ(painted.region, QRegion(before) + QRegion(w.shownArea(message)));
    EXPECT_FALSE(painted.region.intersects(w.shownArea(crest))) << "the crest did not change";

    // A hidden element changes unseen; hiding and showing again paints only its own area.
    painted.region = {};
    const QRect shown = w.shownArea(message);
    message.setVisible(false);
    paintPending(w);
    EXPECT_EQ(painted.region, QRegion(shown));
    painted.region = {};
    painted.paints = 0;
    message.setText("Club trivia: founded by millworkers");
    message.move(600, 600);
    paintPending(w);
    // The count is checked as well as the region, because a hidden element's new text and place
    // must not cause even an empty paint.
    EXPECT_EQ(painted.paints, 0);
    message.setVisible(true);
    paintPending(w);
    // The message comes back at its new place, 600 / 15 = 40 pixels from each edge. Its old place
    // was already cleared when it was hidden, so it must not be painted again.
    EXPECT_EQ(painted.region, QRegion(w.shownArea(message)));

    // A panel hidden takes its contents with it: one area.
    painted.region = {};
    const QRect panelArea = w.shownArea(panel);
    EXPECT_TRUE(panelArea.contains(w.shownArea(inPanel)));
    panel.setVisible(false);
    paintPending(w);
    EXPECT_EQ(painted.region, QRegion(panelArea));
    EXPECT_TRUE(w.shownArea(inPanel).isEmpty()) << "hidden with its panel";
}

TEST_F(PaintedWindow, TheFirstFrameIsTheFormsColourAndTheElementsComeInTheNext) {
    platform->showForm(form);
    qt::FormWindow& w = windowOf(form);
    ASSERT_TRUE(w.holdsElements());
    // Two pixels inside the panel, so at 102, 102. The label within the panel starts at 110, 110,
    // so the pixel has the panel's own colour and no text can fall on it.
    const QPoint inPanelPixel = w.shownArea(panel).topLeft() + QPoint(2, 2);
    const QPoint inCrest = w.shownArea(crest).center();
    EXPECT_EQ(w.grab().toImage().pixelColor(inPanelPixel), QColor(0, 0, 0));
    // Waiting runs the event loop, which the window needs to get past its first frame. The
    // elements have their areas before that, so the points taken above stay good.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.holdsElements(); }, 5000));
    const QImage frame = w.grab().toImage();
    EXPECT_EQ(frame.pixelColor(inPanelPixel), QColor(192, 192, 192));
    EXPECT_EQ(frame.pixelColor(inCrest), QColor(Qt::darkRed));
}

TEST_F(PaintedWindow, AHiddenPanelsFontsAreFoundOnceTheElementsAreOnTheScreenNotBefore) {
    // A face, size and weight that the fixture gives to no other element, so when the engine turns
    // up below it was found for this hidden label.
    Font panelFont = inPanel.font();
    panelFont.name = "Verdana";
    panelFont.size = 9.75;
    panelFont.bold = true;
    inPanel.setFont(panelFont);
    panel.setVisible(false);
    platform->showForm(form);
    qt::FormWindow& w = windowOf(form);
    ASSERT_TRUE(w.holdsElements());
    EXPECT_FALSE(platform->fonts().hasEngine(panelFont)) << "the first frame does not wait on the font system";
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform->fonts().hasEngine(panelFont); }, 5000));
    // The order matters: if the font were found while the elements were still held back, the
    // search would delay the frame in which they first show.
    EXPECT_FALSE(w.holdsElements()) << "found after the elements' frame";
    EXPECT_TRUE(platform->fonts().hasEngine(message.font()));
    EXPECT_TRUE(w.shownArea(inPanel).isEmpty()) << "found, not shown";
}

class FontsAhead : public QtPlatformTest {};

TEST_F(FontsAhead, AreFoundOnceTheAskingHandlerHasReturnedAndMeasureAsBefore) {
    const std::vector<Font> fonts = {{"Verdana", 17, true, false}, {"Arial", 23, false, false}};
    const std::string text = "Halmoor FC vs Yarrowby United";
    // A second platform takes the reference sizes, which leaves the fonts of `platform` untouched
    // until prepareFonts asks for them. Measuring on `platform` here would blur the check that
    // nothing is found before the handler returns.
    qt::QtPlatform fresh(folder.path());  // measured without any font found ahead
    std::vector<SizeF> before;
    for (const Font& f : fonts) before.push_back(fresh.measureText(f, text));

    platform->prepareFonts(fonts);
    for (const Font& f : fonts) EXPECT_FALSE(platform->fonts().hasEngine(f)) << "not within the handler";
    // prepareFonts leaves the search to the event loop, so this turn is what does the work. Sizes
    // are then compared exactly: a font found ahead must not shift a layout by even a fraction.
    QApplication::processEvents();
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        EXPECT_TRUE(platform->fonts().hasEngine(fonts[i])) << fonts[i].name;
        const SizeF after = platform->measureText(fonts[i], text);
        EXPECT_EQ(after.width, before[i].width) << fonts[i].name;
        EXPECT_EQ(after.height, before[i].height) << fonts[i].name;
    }
}

TEST_F(PaintedWindow, ThePointerTakesTheShapeOfWhatLiesUnderItAlsoWhenThatChangesUnderAStillPointer) {
    qt::FormWindow& w = settled();
    const QPoint overCrest = w.shownArea(crest).center();
    QTest::mouseMove(w.windowHandle(), QPoint(5, 5));
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(w.windowHandle(), overCrest);
    EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);
    // A handler hides the crest while the pointer rests on it: the arrow once the handler is done.
    bool ran = false;
    tick.onTimer = [&] {
        tick.setEnabled(false);
        crest.setVisible(false);
        EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor) << "not before the handler ends";
        ran = true;
    };
    tick.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    // No mouse event came after the crest was hidden, so the window must have looked again at what
    // lies under the resting pointer once the handler returned.
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

using Routing = QtPlatformTest;

struct RoutedForm {
    explicit RoutedForm(Platform& platform) : form("f", platform) {
        form.setBorderStyle(BorderStyle::None);
        form.setSize(6000, 4500);  // 400 x 300 pixels
        panel.move(1500, 1500);
        panel.setSize(1500, 1500);
        label.move(150, 150);
        label.setSize(600, 300);
        label.setText("crest");
        // The handlers hold `this` and count into the members below, so a RoutedForm has to stay
        // where it was built; a copy or move would leave them pointing at the old object.
        label.onClick = [this] { ++labelClicks; };
        edit.move(4500, 300);
        edit.setSize(1200, 375);
        button.move(4500, 1500);
        button.setSize(1200, 450);
        button.setText("&OK");
        button.setAccessKeys(true);
        button.onClick = [this] { ++buttonClicks; };
        form.onClick = [this] { ++formClicks; };
        form.onMouseMove = [this](MouseButtons, Modifiers, double x, double y) { moves.push_back({x, y}); };
        form.onKeyDown = [this](Key key, Modifiers) { keys.push_back(key); };
        form.onKeyPress = [this](int charCode) { chars.push_back(charCode); };
    }
    Form form;
    Element& panel = form.add(ElementKind::Panel, "Picture2");
    Element& label = form.add(ElementKind::Label, "Label15", &panel);
    Element& edit = form.add(ElementKind::TextBox, "Text1");
    Element& button = form.add(ElementKind::Button, "Command1");
    int labelClicks = 0, formClicks = 0, buttonClicks = 0;
    std::vector<PointF> moves;
    std::vector<Key> keys;
    std::vector<int> chars;
};

// Where the pointer is hit-tested is the port's suite's; a native control's own click is the
// adapter's.
TEST_F(Routing, ANativeButtonReportsItsOwnClickOnce) {
    RoutedForm f(*platform);
    platform->showForm(f.form);
    // The point is pixel 340, 115, well inside the button, which covers 300 to 380 across and 100
    // to 130 down. The form's own click must stay at 0, or one press would be handled twice.
    QTest::mouseClick(handleOf(f.form), Qt::LeftButton, {}, pixelOf(f.form, 5100, 1725));
    EXPECT_EQ(f.buttonClicks, 1);
    EXPECT_EQ(f.formClicks, 0);
}

TEST_F(Routing, KeysReachTheFormFirstAndThenTheControlWithTheFocus) {
    RoutedForm f(*platform);
    platform->showForm(f.form);
    auto* edit = qobject_cast<QLineEdit*>(windowOf(f.form).widgetOf(f.edit));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QWindow* window = handleOf(f.form);
    QTest::keyClick(window, Qt::Key_1);
    QTest::keyClick(window, Qt::Key_5);
    QTest::keyClick(window, Qt::Key_Shift);
    // Three keys go down but two characters arrive: Shift reports a key and types nothing. The
    // digits then still reach the text box, so the form sees keys without using them up.
    EXPECT_EQ(f.keys, (std::vector<Key>{Key::Other, Key::Other, Key::Other}));
    EXPECT_EQ(f.chars, (std::vector<int>{'1', '5'}));
    EXPECT_EQ(f.edit.text(), "15");  // the text box reports its own edits
    f.edit.setText("7");
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    // Access keys on a control that shows them.
    auto* ok = qobject_cast<QPushButton*>(windowOf(f.form).widgetOf(f.button));
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(ok->shortcut(), QKeySequence(QStringLiteral("Alt+O")));
}

using Timers = QtPlatformTest;

// How often a timer fires is the port's suite's; here, what Qt runs for it: a precise timer
// while enabled with an interval, none for an interval of 0.
TEST_F(Timers, RunAsPreciseQtTimersOnlyWithAnInterval) {
    Form form("f", *platform);
    Timer& running = form.addTimer("Timer1", 300, true);
    Timer& zero = form.addTimer("Timer3", 0, true);
    Timer& later = form.addTimer("Timer2", 50, false);
    platform->showForm(form);
    QTimer* qtTimer = windowOf(form).timerOf(running);
    ASSERT_NE(qtTimer, nullptr);
    EXPECT_EQ(qtTimer->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(qtTimer->isActive());
    EXPECT_EQ(qtTimer->interval(), 300);
    // A QTimer exists even for a timer that does not run, and the test relies on that by using it
    // unchecked. It must stay stopped because Qt would fire an active timer of interval 0 on every
    // pass of the loop.
    EXPECT_FALSE(windowOf(form).timerOf(zero)->isActive());
    EXPECT_FALSE(windowOf(form).timerOf(later)->isActive());
    later.setEnabled(true);
    EXPECT_TRUE(windowOf(form).timerOf(later)->isActive());
    // Setting the interval to 0 stops a running timer although it is still enabled; both
    // conditions have to hold for it to run.
    later.setInterval(0);
    EXPECT_FALSE(windowOf(form).timerOf(later)->isActive());
}

// A handler that hides an element and shows it again (the message, hidden while the next is
// set) leaves its widget alone until it ends: Qt asks the X server where the pointer is each
// time a child widget is shown. What it ends with is what shows.
struct VisibilityCase {
    const char* name;
    bool before;
    // The values the handler sets one after another. The last one decides what shows, so the list
    // must not be empty.
    std::vector<bool> steps;
};

class HandlerVisibility : public QtPlatformTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(HandlerVisibility, AWidgetShowsOrHidesOnlyAsTheHandlerLeavesIt) {
    const VisibilityCase c = GetParam();
    Form form("f", *platform);
    form.setBorderStyle(BorderStyle::None);
    form.setWindowState(WindowState::Maximised);
    Element& label = form.add(ElementKind::Label, "jokeLabel");
    label.setSize(1500, 600);
    label.setText("Halmoor FC");
    label.setVisible(c.before);
    form.add(ElementKind::Button, "Command1");  // a form with a control keeps a widget per element
    Timer& tick = form.addTimer("Timer1", 10, true);
    struct Counter final : QObject {
        int changes = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show || e->type() == QEvent::Hide) ++changes;
            return false;
        }
    } counter;
    // The handler reads this pointer, which is set after showForm. The timer is enabled from the
    // start but fires from the event loop, which the test first runs on purpose in the wait below.
    QWidget* widget = nullptr;
    bool ran = false, visibleDuring = false;
    int changesDuring = -1;
    tick.onTimer = [&] {
        tick.setEnabled(false);
        for (bool v : c.steps) label.setVisible(v);
        changesDuring = counter.changes;
        visibleDuring = widget->isVisible();
        ran = true;
    };
    platform->showForm(form);
    widget = windowOf(form).widgetOf(label);
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->isVisible(), c.before);
    // Installed after the form is open, so the widget's first show is not counted.
    widget->installEventFilter(&counter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    EXPECT_EQ(changesDuring, 0);
    EXPECT_EQ(visibleDuring, c.before);
    EXPECT_EQ(widget->isVisible(), c.steps.back());
    // At most one change reaches the widget, and none if the handler ends where it began: from
    // shown, the steps hide and show give 0 events, while hide, show, hide give 1.
    EXPECT_EQ(counter.changes, c.steps.back() != c.before ? 1 : 0);
    // Outside a handler a change reaches the widget at once.
    label.setVisible(!c.steps.back());
    EXPECT_EQ(widget->isVisible(), !c.steps.back());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HandlerVisibility,
    ::testing::Values(VisibilityCase{"HiddenAndShownAgain", true, {false, true}},
                      VisibilityCase{"ShownAndHiddenAgain", false, {true, false}},
                      VisibilityCase{"Hidden", true, {false}},
                      VisibilityCase{"Shown", false, {true}},
                      VisibilityCase{"HiddenShownHidden", true, {false, true, false}}),
    [](const ::testing::TestParamInfo<VisibilityCase>& p) { return std::string(p.param.name); });

using Ending = QtPlatformTest;

TEST_F(Ending, AKeyAfterArmingEndsTheProgramWithThePointerShownAndNothingMoreHandled) {
    Form form("screenSaverWindow", *platform);
    form.setBorderStyle(BorderStyle::None);
    form.setWindowState(WindowState::Maximised);
    Timer& arm = form.addTimer("Timer3", 200, true);
    Timer& tick = form.addTimer("Timer1", 20, true);
    bool armed = false;
    int keys = 0, ticks = 0, clicks = 0;
    arm.onTimer = [&] {
        armed = true;
        arm.setEnabled(false);
    };
    tick.onTimer = [&] { ++ticks; };
    form.onClick = [&] { ++clicks; };
    form.onKeyDown = [&](Key, Modifiers) {
        ++keys;
        // Keys before arming are counted but do not end the program, which is why the A pressed
        // below leaves it running.
        if (!armed) return;
        platform->showCursor(true);
        platform->exitProcess();
    };
    platform->showCursor(false);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    platform->showForm(form);
    QWindow* window = handleOf(form);

    QTest::keyClick(window, Qt::Key_A);
    EXPECT_FALSE(platform->ended());
    // Long enough for the 200 ms timer to arm the form; the tick timer runs meanwhile and gives
    // the count that must stop later.
    QTest::qWait(350);
    ASSERT_TRUE(armed);
    QTest::keyClick(window, Qt::Key_Shift);
    EXPECT_TRUE(platform->ended());
    EXPECT_EQ(platform->cursorCount(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Taken right after the end. The key, the click and 100 ms of a 20 ms timer that follow must
    // all go unhandled, so keys stays at 2, for A and Shift.
    const int ticksAtEnd = ticks;
    QTest::keyClick(window, Qt::Key_B);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::qWait(100);
    EXPECT_EQ(keys, 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ticks, ticksAtEnd);
    // With the program over, the box must answer No by itself; waiting for a person would leave
    // the test hanging.
    EXPECT_EQ(platform->messageBox("late", "late", MessageStyle::QuestionYesNoFront), BoxAnswer::No);
}

TEST_F(Ending, ThePointerStaysHiddenWhileTheDisplayCountIsBelowZero) {
    platform->showCursor(false);
    platform->showCursor(false);
    platform->showCursor(true);
    // The count goes -1, -2, -1 and is still below zero here; the next call brings it to 0 and the
    // pointer back. Qt stacks its override cursors, so two hides must not leave two entries, or
    // one would remain after the pointer is shown again.
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    platform->showCursor(true);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    platform->showCursor(true);  // count 1: still shown, and nothing left to restore
    platform->showCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(platform->cursorCount(), 0);
}

// After the entry routine returned, the loop runs while a form is open: closing the last one
// ends the program, a form that goes away while open does not.
TEST_F(Ending, TheLastFormClosedAfterTheEntryReturnedEndsTheProgram) {
    Form kept("dialog", *platform);
    // Held by pointer so that the test can destroy the form while it is open, which is a different
    // way to go than closeForm.
    auto dropped = std::make_unique<Form>("cover", *platform);
    platform->showForm(kept);
    platform->showForm(*dropped);
    platform->entryReturned();
    EXPECT_FALSE(platform->ended());
    dropped.reset();
    ASSERT_EQ(platform->openForms().size(), 1u);
    EXPECT_FALSE(platform->ended()) << "a form destroyed while open ends nothing";
    // The same state, no open form left, now ends the program because closeForm led to it.
    platform->closeForm(kept);
    EXPECT_TRUE(platform->openForms().empty());
    EXPECT_TRUE(platform->ended());
    EXPECT_EQ(platform->exec(), 0) << "the loop does not start once the program is over";
}

TEST_F(Ending, AnEntryThatOpenedNothingEndsTheProgramAtOnce) {
    platform->entryReturned();
    EXPECT_TRUE(platform->ended());
    EXPECT_EQ(platform->exec(), 0);
    Form late("dialog", *platform);
    // The call is ignored without an error, so code that opens a form has to ask isOpen if it
    // depends on it.
    platform->showForm(late);
    EXPECT_FALSE(late.isOpen()) << "nothing opens once the program is over";
}

}  // namespace
}  // namespace fs::test
