// The saver and the settings dialog at 200% (a device pixel ratio of 2): twips land where they
// land at 100% in Qt's pixels, so twice as many device pixels; text is drawn at the device's
// resolution, not enlarged from a bitmap; pictures are scaled smoothly; nothing overlaps.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "app/program.h"
#include "qt_fixture.h"
#include "saver/screen_saver_window.h"

namespace fs::test {
namespace {

// The share of the aligned 2 x 2 blocks of device pixels in `area` (Qt's pixels) that are not
// one colour. A picture or text enlarged from a bitmap at a ratio of 2 has none; drawn at the
// device's resolution, every edge has some.
double unevenBlocks(const QImage& shot, const QRect& area) {
    const qreal ratio = shot.devicePixelRatio();
    const QRect device(QPoint(static_cast<int>(area.x() * ratio), static_cast<int>(area.y() * ratio)),
                       area.size() * ratio);
    int blocks = 0, uneven = 0;
    for (int y = device.top() & ~1; y + 1 <= device.bottom(); y += 2)
        for (int x = device.left() & ~1; x + 1 <= device.right(); x += 2) {
            const QRgb a = shot.pixel(x, y);
            ++blocks;
            if (shot.pixel(x + 1, y) != a || shot.pixel(x, y + 1) != a || shot.pixel(x + 1, y + 1) != a) ++uneven;
        }
    return blocks ? static_cast<double>(uneven) / blocks : 0;
}

QRect inWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

class AtTwoHundredPercent : public InstalledFolderTest {
protected:
    ~AtTwoHundredPercent() override { program.reset(); }
    std::unique_ptr<FixtureSaverProgram> program;
};

TEST_F(AtTwoHundredPercent, TheScreenIsTheSameInTwipsAndTwiceTheDevicePixels) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_DOUBLE_EQ(screen->devicePixelRatio(), 2.0);
    EXPECT_EQ(screen->geometry(), QRect(0, 0, 1024, 768));
    const SizeF size = platform->screenSizeTwips();
    // 2048 device pixels at 192 DPI are 15360 twips, as 1024 are at 96.
    EXPECT_DOUBLE_EQ(size.width, 15360);
    EXPECT_DOUBLE_EQ(size.height, 11520);
    const std::vector<RectF> monitors = platform->monitorsTwips();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_DOUBLE_EQ(monitors[0].width, 15360);
}

TEST_F(AtTwoHundredPercent, TheSaverPlacesItsPartsByTwipsDrawsTextSharpAndScalesPicturesSmoothly) {
    program = std::make_unique<FixtureSaverProgram>(*platform, 7);
    program->run("/s");
    ASSERT_TRUE(program->saverWindow);
    ScreenSaverWindow& saver = *program->saverWindow;
    qt::FormWindow& w = windowOf(saver.form);
    QTest::qWait(1700);  // past the splash: crest, portraits and a message
    ASSERT_TRUE(saver.PicLogo.visible());
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(2048, 1536)) << "drawn in device pixels";

    // Every part at its twips, 15 to a pixel of Qt's as at 100%; none over another.
    std::vector<std::pair<const Element*, QRect>> parts;
    for (const Element* e : {&saver.PicLogo, &saver.PicPlayer1, &saver.PicPlayer2, &saver.PicPlayer3,
                             &saver.PicPlayer4, &saver.jokeLabel}) {
        SCOPED_TRACE(e->name());
        const QRect shown = w.shownArea(*e);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_LE(std::abs(shown.x() - e->left() / 15), 1);
        EXPECT_LE(std::abs(shown.y() - e->top() / 15), 1);
        EXPECT_LE(std::abs(shown.width() - e->width() / 15), 1);
        for (const auto& [other, area] : parts) EXPECT_FALSE(shown.intersects(area)) << "over " << other->name();
        parts.emplace_back(e, shown);
    }
    EXPECT_EQ(w.shownArea(saver.PicLogo).size(), QSize(181, 161)) << "the crest at its own size in Qt's pixels";

    const double crest = unevenBlocks(shot, w.shownArea(saver.PicLogo));
    const double text = unevenBlocks(shot, w.shownArea(saver.jokeLabel));
    EXPECT_GT(crest, 0.1) << "the crest is enlarged pixel by pixel";
    EXPECT_GT(text, 0.05) << "the message is a bitmap enlarged";
}

TEST_F(AtTwoHundredPercent, TheDialogsControlsStandByTwipsHoldTheirTextAndDoNotOverlap) {
    program = std::make_unique<FixtureSaverProgram>(*platform, 7);
    program->run("/c");
    ASSERT_EQ(platform->openForms().size(), 1u) << "the dialog alone";
    Form& form = *platform->openForms().front();
    qt::FormWindow& w = windowOf(form);
    EXPECT_EQ(w.size(), QSize(673, 325)) << "10095 x 4875 twips";
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1346, 650));

    int controls = 0;
    std::vector<std::pair<std::string, QRect>> placed;
    for (const auto& e : form.elements()) {
        const bool button = e->kind() == ElementKind::Button, edit = e->kind() == ElementKind::TextBox;
        if (!button && !edit) continue;
        QWidget* widget = w.widgetOf(*e);
        ASSERT_NE(widget, nullptr);
        if (!widget->isVisible()) continue;
        SCOPED_TRACE(e->name());
        ++controls;
        const RectF t = e->rectOnForm();
        const QRect area = inWindow(widget);
        EXPECT_LE(std::abs(area.x() - t.left / 15), 1);
        EXPECT_LE(std::abs(area.y() - t.top / 15), 1);
        EXPECT_LE(std::abs(area.width() - t.width / 15), 1);
        EXPECT_LE(std::abs(area.height() - t.height / 15), 1);
        EXPECT_TRUE(QRect(QPoint(0, 0), w.size()).contains(area));
        for (const auto& [name, other] : placed) EXPECT_FALSE(area.intersects(other)) << "over " << name;
        placed.emplace_back(e->name(), area);
        if (button) {
            auto* b = static_cast<QPushButton*>(widget);
            const QFontMetrics metrics(b->font());
            const QRect needed = metrics.boundingRect(QRect(0, 0, b->width() - 4, 1000),
                                                      Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, b->text());
            EXPECT_LE(needed.height(), b->height()) << "the caption does not fit";
            EXPECT_GT(unevenBlocks(shot, area), 0.02) << "the caption is a bitmap enlarged";
        }
    }
    EXPECT_GE(controls, 3);
}

}  // namespace
}  // namespace fs::test
