// Several monitors: the saver on the primary one, a black window on each other one, and the
// same exit rule everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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
    ScreenSaverWindow& saver = run.window();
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
        {"a key", [](Form& f) { f.deliverKey(Key::Other, {}, 'a'); }, true},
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

// Monitors plugged in, pulled out or changed while the saver runs: it goes on, on the primary,
// and what is there is covered, each monitor exactly once.
TEST(MonitorCover, MonitorsChangedWhileRunningAreCoveredAsTheyAreNow) {
    const RectF right{15360, 0, 28800, 16200}, left{-19200, 1000, 19200, 10800}, bigger{15360, 0, 38400, 21600};
    struct Case {
        const char* what;
        std::vector<RectF> before, after;
        std::size_t keptOpen;  // covers of the first run that stay open (unchanged monitors)
    };
    const Case cases[] = {
        {"a monitor plugged in", {}, {right}, 0},
        {"a second one added beside the first", {right}, {right, left}, 1},
        {"the other monitor pulled out", {right}, {}, 0},
        {"one of two pulled out", {right, left}, {left}, 1},
        {"the other monitor got a new mode", {right}, {bigger}, 0},
        {"the same monitors reported again", {right, left}, {right, left}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SaverRunOptions o;
        o.otherMonitors = c.before;
        test::SaverRun run(o);
        run.start();
        run.runUntil(2000);
        std::set<std::string> first;  // by name: a new cover may take a closed one's memory
        for (const auto& cover : run.window().otherMonitors) first.insert(cover->form.name());

        run.platform.changeMonitors(o.screen, c.after);
        EXPECT_FALSE(run.platform.ended());
        EXPECT_TRUE(run.window().form.isOpen());
        const auto& covers = run.window().otherMonitors;
        ASSERT_EQ(covers.size(), c.after.size());
        std::size_t kept = 0;
        for (const RectF& m : c.after) {
            const auto it = std::find_if(covers.begin(), covers.end(), [&](const auto& cover) {
                const Form& f = cover->form;
                return f.left() == m.left && f.top() == m.top && f.width() == m.width && f.height() == m.height;
            });
            ASSERT_NE(it, covers.end()) << "a monitor at " << m.left << "," << m.top << " is uncovered";
            EXPECT_TRUE((*it)->form.isOpen());
            if (first.count((*it)->form.name())) ++kept;
        }
        EXPECT_EQ(kept, c.keptOpen);
        // Only the saver's window and the covers are open: a removed monitor's cover is closed.
        EXPECT_EQ(run.platform.openForms().size(), 1 + c.after.size());
        std::set<std::string> names;
        for (const Form* f : run.platform.openForms()) names.insert(f->name());
        EXPECT_EQ(names.size(), run.platform.openForms().size()) << "every window has a name of its own";

        // A new cover answers input as the first ones do: only once armed.
        if (!covers.empty()) {
            covers[covers.size() - 1]->form.deliverKey(Key::Other, {}, 'a');
            EXPECT_FALSE(run.platform.ended());
            run.runUntil(4000);
            covers[covers.size() - 1]->form.deliverKey(Key::Other, {}, 'a');
            EXPECT_TRUE(run.platform.ended());
        }
    }
}

TEST(MonitorCover, ANewPrimarySizeIsTheSaversAndLaterPanelsCentreOnIt) {
    test::SaverRun run;
    run.start();
    run.runUntil(2000);
    run.platform.changeMonitors(SizeF{19200, 10800}, {});
    EXPECT_EQ(run.window().form.width(), 19200);
    EXPECT_EQ(run.window().form.height(), 10800);
    run.runUntil(61000);  // the first promotion panel comes up at one minute
    const Element* panel = run.window().callsPanel.visible() ? &run.window().callsPanel : &run.window().dialUpPanel;
    ASSERT_TRUE(panel->visible());
    EXPECT_DOUBLE_EQ(panel->left() + panel->width() / 2, 19200 / 2.0);
    EXPECT_DOUBLE_EQ(panel->top() + panel->height() / 2, 10800 / 2.0);
    EXPECT_FALSE(run.platform.ended());
}

TEST(MonitorCover, AChangeAfterTheEndOpensNothing) {
    test::SaverRun run(twoMonitors());
    run.start();
    run.runUntil(4000);
    run.window().form.deliverKey(Key::Other, {}, 'a');
    ASSERT_TRUE(run.platform.ended());
    run.platform.changeMonitors(SizeF{15360, 11520}, {RectF{-19200, 0, 19200, 10800}});
    EXPECT_TRUE(run.platform.openForms().empty());
}

// The covers follow the monitors through the platform's one handler: once the saver window
// and its covers are gone, a change must reach nothing of theirs.
TEST(MonitorCover, TheCoversStopFollowingTheMonitorsWhenTheSaverWindowGoes) {
    sim::SimConfig config;
    config.otherMonitors = {RectF{15360, 0, 28800, 16200}};
    sim::SimPlatform platform(config);
    MessageCatalogue catalogue = test::sampleCatalogue();
    SaverRandom random(1);
    {
        ScreenSaverWindow window(platform, catalogue, random);
        platform.showForm(window.form);
        window.otherMonitors.cover();
        ASSERT_EQ(window.otherMonitors.size(), 1u);
        ASSERT_TRUE(platform.onMonitorsChanged);
    }
    ASSERT_FALSE(platform.onMonitorsChanged);
    platform.changeMonitors(SizeF{15360, 11520}, {RectF{-19200, 0, 19200, 10800}});
    EXPECT_TRUE(platform.openForms().empty());
}

}  // namespace
}  // namespace fs
