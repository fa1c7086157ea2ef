// Several monitors: the saver on the primary one, a black window on each other one, and the
// same exit rule everywhere.
#include <gtest/gtest.h>

#include "saver_scenario.h"

namespace fs {
namespace {

test::SaverRunOptions twoMonitors() {
    test::SaverRunOptions o;
    o.otherMonitors = {RectF{15360, 0, 28800, 16200}};
    return o;
}

TEST(MonitorCover, EachOtherMonitorGetsABlackBorderlessWindowOverItsWholeArea) {
    test::SaverRunOptions o = twoMonitors();
    o.otherMonitors.push_back(RectF{-19200, 1000, 19200, 10800});
    test::SaverRun run(o);
    run.start();
    screenSaverWindow& saver = run.window();
    ASSERT_EQ(saver.otherMonitors.size(), 2u);
    const Form& cover = saver.otherMonitors[0]->form;
    EXPECT_TRUE(cover.isOpen());
    EXPECT_EQ(cover.backColour(), Colour::rgb(0, 0, 0));
    EXPECT_EQ(cover.borderStyle(), BorderStyle::None);
    EXPECT_FALSE(cover.showInTaskbar());
    EXPECT_EQ((std::vector<double>{cover.left(), cover.top(), cover.width(), cover.height()}),
              (std::vector<double>{15360, 0, 28800, 16200}));
    EXPECT_EQ(saver.otherMonitors[1]->form.left(), -19200);
    // Only the saver window bears the caption a second start looks for; the primary keeps the
    // saver's own screen size.
    EXPECT_NE(cover.caption(), saver.form.caption());
    EXPECT_EQ(saver.form.width(), 15360);
    // The pointer was hidden once, for every monitor.
    EXPECT_EQ(run.platform.cursorCount(), -1);
}

TEST(MonitorCover, InputOnAnotherMonitorEndsTheSaverOnlyOnceArmed) {
    struct Case {
        const char* what;
        std::function<void(Form&)> input;
        bool ends;
    };
    const Case cases[] = {
        {"a key", [](Form& f) { f.deliverKey('A', 0, 'a'); }, true},
        {"a click", [](Form& f) { f.deliverClick({500, 500}); }, true},
        {"one pointer event alone is the first, ignored", [](Form& f) { f.deliverMouseMove({500, 500}); }, false},
        {"a movement", [](Form& f) {
             f.deliverMouseMove({500, 500});
             f.deliverMouseMove({510, 500});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::int64_t at : {2000, 4000}) {
            test::SaverRun run(twoMonitors());
            run.start();
            run.runUntil(at);
            c.input(run.window().otherMonitors[0]->form);
            const bool armed = at > 3600;
            EXPECT_EQ(run.platform.ended(), c.ends && armed) << "at " << at;
            if (run.platform.ended()) {
                EXPECT_EQ(run.platform.cursorCount(), 0);
            }
        }
    }
}

TEST(MonitorCover, OnePointerRuleAcrossMonitorsInTheSaverWindowsFrame) {
    test::SaverRun run(twoMonitors());
    run.start();
    run.runUntil(4000);
    // The pointer last seen at (100, 100) on the primary; the same place reported again by the
    // cover (at -15260, 100 in its own frame) is a repeat, not a movement.
    run.window().form.deliverMouseMove({100, 100});
    run.window().otherMonitors[0]->form.deliverMouseMove({100 - 15360, 100});
    EXPECT_FALSE(run.platform.ended());
    run.window().otherMonitors[0]->form.deliverMouseMove({200, 100});
    EXPECT_TRUE(run.platform.ended());
}

TEST(MonitorCover, OneMonitorMeansNoCover) {
    test::SaverRun run;
    run.start();
    EXPECT_TRUE(run.window().otherMonitors.empty());
    EXPECT_EQ(run.times("window").size(), 1u);
}

}  // namespace
}  // namespace fs
