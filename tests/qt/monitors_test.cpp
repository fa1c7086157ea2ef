// Two monitors on the Qt platform: the saver on the primary one, a black cover on the other
// that ends the saver by the same rule; and the saver drawn into a host's window instead.
#include <QScreen>

#include <filesystem>

#include "app/program.h"
#include "platform/qt/monitors.h"
#include "platform/qt/xscreensaver_host.h"
#include "qt_fixture.h"
#include "saver/screen_saver_window.h"

namespace fs::test {
namespace {

// These tests need a run whose platform offers two screens: 1024 x 768 at the origin as the
// primary, and 800 x 600 at 120 DPI to its right. The program is built from the platform that the
// base class provides, so the destructor lets the program go first.
class TwoScreens : public InstalledFolderTest {
protected:
    ~TwoScreens() override { program.reset(); }

    // Gives the first screen that is not the primary, or null when there is only one. The callers
    // use the result unchecked, so a run with a single screen must not get that far.
    QScreen* side() const {
        for (QScreen* s : QGuiApplication::screens())
            if (s != QGuiApplication::primaryScreen()) return s;
        return nullptr;
    }

    std::unique_ptr<FixtureSaverProgram> program;
};

TEST_F(TwoScreens, MonitorsAreThePrimaryFirstThenTheOtherEachSizedInItsOwnTwips) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const std::vector<RectF> monitors = platform->monitorsTwips();
    ASSERT_EQ(monitors.size(), 2u);
    // Twips are 1440 to the inch, so a pixel is 15 twips at 96 DPI and 12 at 120. The second
    // monitor is thus 9600 x 7200, yet its left edge is 15360, not 12288, because the offset is
    // counted in the primary's twips. Comparing whole vectors prints all four numbers when one
    // differs.
    EXPECT_EQ((std::vector<double>{monitors[0].left, monitors[0].top, monitors[0].width, monitors[0].height}),
              (std::vector<double>{0, 0, 1024 * 15, 768 * 15}));
    // 1024 pixels to the right in the primary's twips; 800 x 600 pixels at 120 DPI.
    EXPECT_EQ((std::vector<double>{monitors[1].left, monitors[1].top, monitors[1].width, monitors[1].height}),
              (std::vector<double>{1024 * 15, 0, 800 * 12, 600 * 12}));
}

TEST_F(TwoScreens, TheSaverCoversEveryMonitorAndAKeyOnTheCoverEndsItOnceArmed) {
    program = std::make_unique<FixtureSaverProgram>(*platform, 7);
    program->run("/s");
    ASSERT_TRUE(program->saverWindow);
    ScreenSaverWindow& saver = *program->saverWindow;
    qt::FormWindow& main = windowOf(saver.form);
    EXPECT_EQ(main.geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_DOUBLE_EQ(saver.form.width(), 1024 * 15) << "the saver lays out on the primary screen's size";

    ASSERT_EQ(saver.otherMonitors.size(), 1u);
    Form& coverForm = saver.otherMonitors[0]->form;
    qt::FormWindow& cover = windowOf(coverForm);
    EXPECT_TRUE(cover.isVisible());
    EXPECT_EQ(cover.geometry(), side()->geometry()) << "the cover lies exactly over the other monitor";
    EXPECT_EQ(cover.windowHandle()->screen(), side()) << "a full-screen window fills its window's screen";
    EXPECT_TRUE(cover.isFullScreen()) << "no compositor may float or move it off its output";
    EXPECT_EQ(main.windowHandle()->screen(), QGuiApplication::primaryScreen());
    EXPECT_TRUE(main.isFullScreen());
    EXPECT_FALSE(cover.windowFlags() & Qt::X11BypassWindowManagerHint) << "off X11 the cover is a window like the saver";
    EXPECT_TRUE(cover.windowFlags() & Qt::FramelessWindowHint);
    // The window type is a field of several bits, and Qt::Tool shares bits with Qt::Window and
    // Qt::Dialog. A plain "flags & Qt::Tool" would hold for those too, so the masked value is
    // compared whole.
    EXPECT_EQ(cover.windowFlags() & Qt::WindowType_Mask, Qt::Tool) << "no taskbar entry";
    EXPECT_TRUE(cover.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(main.windowFlags() & Qt::WindowStaysOnTopHint) << "both stay above other windows";
    EXPECT_TRUE(cover.windowTitle().isEmpty()) << "only the saver bears the caption a second start looks for";
    const QImage picture = cover.grab().toImage();
    EXPECT_EQ(picture.size(), QSize(800, 600));
    EXPECT_EQ(picture.pixelColor(400, 300), QColor(0, 0, 0));
    // The last pixel of the 800 x 600 picture shows that the black reaches the far corner, not
    // just the middle.
    EXPECT_EQ(picture.pixelColor(799, 599), QColor(0, 0, 0));
    // The pointer is hidden for the whole program, every window included.
    EXPECT_EQ(platform->cursorCount(), -1);
    // Qt returns null when no override cursor is set, so this has to stop the test before the
    // shape is read.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

    // A window manager that takes a window out of full screen is asked again, for each window,
    // and one that refuses every time is not asked for ever.
    for (qt::FormWindow* w : {&cover, &main}) {
        w->showNormal();
        // The wait runs the event loop, so that the window can notice the lost state and ask for
        // full screen again.
        QTest::qWait(20);
        EXPECT_TRUE(w->isFullScreen()) << "full screen again after a window manager took it away";
        EXPECT_EQ(w->geometry(), w->windowHandle()->screen()->geometry());
    }
    EXPECT_EQ(cover.windowHandle()->screen(), side());
    // The cover already lost full screen once above, so these rounds make six losses, well past
    // the limit of three. The main window has lost it only once.
    for (int i = 0; i < 5; ++i) {
        cover.showNormal();
        QTest::qWait(20);
    }
    EXPECT_FALSE(cover.isFullScreen()) << "asked three times at most";

    // The waits since the start add up to about 140 ms (2 x 20 and 5 x 20), so this key comes too
    // early to count. The next wait brings the total to about 4040 ms.
    QTest::keyClick(cover.windowHandle(), Qt::Key_A);
    EXPECT_FALSE(platform->ended()) << "not armed yet";
    QTest::qWait(3900);
    // Neither the early key nor the passing of time may have ended the saver, or the check after
    // the second key would prove nothing.
    ASSERT_FALSE(platform->ended());
    QTest::keyClick(cover.windowHandle(), Qt::Key_A);
    EXPECT_TRUE(platform->ended()) << "a key on the cover ends the saver once armed";
}

TEST_F(TwoScreens, DrawnIntoAHostTheSaverTakesItsSizeAndLeavesInputAndPointerAlone) {
    QWindow host;
    // The host stands away from the desktop's corner, so a window placed in desktop coordinates
    // instead of the host's own would not come out at (0, 0) below.
    host.setGeometry(50, 40, 640, 400);
    host.create();
    // This must come before the saver starts, because the saver lays itself out on the size the
    // platform reports.
    platform->drawInto(&host, host.size());
    EXPECT_EQ(platform->monitorsTwips().size(), 1u) << "the host's window is the only screen";

    program = std::make_unique<FixtureSaverProgram>(*platform, 7);
    program->runSaverMode();
    ASSERT_TRUE(program->saverWindow);
    ScreenSaverWindow& saver = *program->saverWindow;
    EXPECT_TRUE(saver.otherMonitors.empty());
    EXPECT_DOUBLE_EQ(saver.form.width(), 640 * 15);
    EXPECT_DOUBLE_EQ(saver.form.height(), 400 * 15);
    qt::FormWindow& w = windowOf(saver.form);
    EXPECT_EQ(w.windowHandle()->parent(), &host);
    EXPECT_EQ(w.geometry(), QRect(0, 0, 640, 400)) << "inside the host, over all of it";
    EXPECT_FALSE(w.isFullScreen());
    // The splash is centred on the host's size, not the screen's.
    const QRect splash = w.shownArea(saver.form.element("Picture1"));
    ASSERT_FALSE(splash.isEmpty());
    // Half of 640 x 400 is (320, 200); the middle of the primary screen would be (512, 384).
    // QRect::center() rounds down for even sizes, hence the tolerance of one pixel.
    EXPECT_LE(std::abs(splash.center().x() - 320), 1);
    EXPECT_LE(std::abs(splash.center().y() - 200), 1);

    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer is the host's";
    EXPECT_FALSE(platform->topLevelWindowExists("Screensaver Main Form")) << "a second hosted saver may start";
    // After the same wait a key on the cover ends the saver in the test above, so input ignored
    // from here on is ignored because of the host, not because it came early.
    QTest::qWait(3900);
    QTest::keyClick(w.windowHandle(), Qt::Key_A);
    QTest::mouseMove(w.windowHandle(), QPoint(10, 10));
    // The second move lies 190 x 140 pixels from the first, so there is real travel even if the
    // first only sets a starting point.
    QTest::mouseMove(w.windowHandle(), QPoint(200, 150));
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_FALSE(platform->ended()) << "the host ends the saver, not input";
    EXPECT_TRUE(w.isVisible());
    // The host outlives the windows inside it, as in the program.
    program.reset();
    // The host is a local, destroyed before the fixture's destructor runs, and a QWindow deletes
    // its child windows. Both resets therefore happen here, the program before the platform it was
    // built from.
    platform.reset();
    // No event loop runs any more, so objects waiting on deleteLater() are deleted by hand while
    // the host still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(XineramaHeads, StandForTheMonitorsOnlyWhereQtListsFewerScreensThanThereAreHeads) {
    const QRect left(0, 0, 1024, 768), right(1024, 0, 1280, 1024), below(0, 768, 800, 600);
    struct Case {
        const char* what;
        std::vector<QRect> heads;
        QRect primary;
        int screens;
        std::vector<QRect> expected;
    };
    // An empty result means that Qt's own list stands. Otherwise the primary's head leads and the
    // rest keep their order. In the third case the primary is 640 x 512, half of the head's 1280 x
    // 1024 each way, and is still matched by its top left corner.
    const Case cases[] = {
        {"two heads, one RandR output", {left, right}, left, 1, {left, right}},
        {"the primary is the second head", {left, right}, right, 1, {right, left}},
        {"three heads, the primary holds the corner", {left, right, below}, QRect(1024, 0, 640, 512), 1,
         {right, left, below}},
        {"Qt lists every monitor already", {left, right}, left, 2, {}},
        {"no Xinerama", {}, left, 1, {}},
        {"one head", {left}, left, 1, {}},
        {"heads on top of each other are one monitor (Xvfb)", {left, left}, left, 1, {}},
        {"a primary no head knows: the first head leads", {left, right}, QRect(5000, 0, 800, 600), 1, {left, right}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qt::headsAsMonitors(c.heads, c.primary, c.screens), c.expected);
    }
}

TEST(HostRequest, ReadsTheVariableAndTheArgumentsAsXScreenSaverGivesThem) {
    struct Case {
        std::vector<std::string> args;
        const char* variable;
        std::optional<qt::HostRequest> expected;
        bool error;
    };
    // There are three outcomes: a request, no request, and no request with an error. The first two
    // rows name the same window, as 0x2a00007 is 44040199. An empty variable counts as unset,
    // other arguments outweigh a set one, and 0x1ffffffff needs 33 bits where an X window id has
    // 32.
    const Case cases[] = {
        {{"-root"}, "0x2a00007", qt::HostRequest{0x2a00007, false}, false},
        {{}, "44040199", qt::HostRequest{44040199, false}, false},
        {{"-root"}, nullptr, qt::HostRequest{0, true}, false},
        {{"-window-id", "0x400001"}, nullptr, qt::HostRequest{0x400001, false}, false},
        {{"--window-id", "12"}, "", qt::HostRequest{12, false}, false},
        {{"/s"}, "0x2a00007", std::nullopt, false},  // started as a Windows saver after all
        {{"/c"}, nullptr, std::nullopt, false},
        {{}, nullptr, std::nullopt, false},
        {{"-window-id"}, nullptr, std::nullopt, true},
        {{"-window-id", "0"}, nullptr, std::nullopt, true},
        {{"-window-id", "0x1ffffffff"}, nullptr, std::nullopt, true},
        {{"-root"}, "window", std::nullopt, true},
        {{}, "0x12zz", std::nullopt, true},
        // "-root" counts only as an argument of its own, as XScreenSaver passes it.
        {{"x", "-root"}, nullptr, std::nullopt, false},
        {{"-root", "x"}, nullptr, std::nullopt, false},
        {{"x -root"}, nullptr, std::nullopt, false},
        {{"-root", "-root"}, nullptr, std::nullopt, false},
        {{"x", "-root"}, "0x2a00007", std::nullopt, false},
        {{"/s", "-root"}, nullptr, std::nullopt, false},
        {{"x", "-window-id", "0x400001"}, nullptr, std::nullopt, false},
        {{"-window-id", "0x400001", "x"}, nullptr, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " / " + (c.variable ? c.variable : "(unset)"));
        // Starting with text in it shows that the call clears the error when there is none to
        // report.
        std::string error = "stale";
        EXPECT_EQ(qt::hostRequest(c.args, c.variable, &error), c.expected);
        EXPECT_EQ(!error.empty(), c.error) << error;
    }
}

}  // namespace
}  // namespace fs::test
