// Whole saver start-ups from "/s": the pointer, the window, the delay and the start-up timers.
#include <gtest/gtest.h>

#include "saver_scenario.h"

namespace fs {
namespace {

using test::SaverRun;
using test::SaverRunOptions;

// The catalogue is left as the start-up made it, so the cursor checked below is the program's own
// doing and not the helper's.
TEST(SaverStartUp, HidesThePointerThenShowsTheConfiguredWindow) {
    SaverRunOptions options;
    options.catalogue.reset();  // keep what the start-up itself made
    SaverRun run(options);
    run.start();
    // Events stand in the order they happened, so fixed indexes prove that the pointer is hidden
    // before the window appears, although both carry time 0.
    const auto& events = run.platform.events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].dump(), R"({"t":0,"kind":"cursor","visible":false})");
    EXPECT_EQ(events[1].dump(),
              R"({"t":0,"kind":"window","name":"screenSaverWindow","caption":"Screensaver Main Form","event":"shown"})");
    // One hide takes the count from 0 to -1; a second hide would show up here as -2.
    EXPECT_EQ(run.platform.cursorCount(), -1);
    EXPECT_EQ(run.program.catalogue.fixtureCursor, 1);
    ScreenSaverWindow& w = run.window();
    EXPECT_EQ(w.jokeLabel.alignment(), Alignment::Centre);
    // The fresh folder holds no config file, so the delay is the default 7 s. The timer has its
    // interval already but stays off while the splash is up.
    EXPECT_EQ(w.messageTimer.interval(), 7000);
    EXPECT_FALSE(w.messageTimer.enabled());
    EXPECT_EQ(w.form.width(), 15360);
    EXPECT_EQ(w.form.height(), 11520);
    EXPECT_FALSE(run.platform.ended());
}

TEST(SaverStartUp, TheConfigFileSetsTheMessageTimer) {
    // The number at the start of the text counts, in seconds: "10s" gives 10 and "12,30" stops at
    // the comma and gives 12. A missing file, 0, text without a number and 70 all fall back to 7
    // s.
    const std::pair<std::optional<std::string>, int> cases[] = {
        {"7\r\n", 7000}, {std::nullopt, 7000}, {"2.5\r\n", 2500}, {"10s\r\n", 10000},
        {"0\r\n", 7000}, {"abc\r\n", 7000},    {"70\r\n", 7000},  {"12,30\r\n", 12000},
    };
    for (const auto& [config, interval] : cases) {
        SaverRunOptions options;
        options.config = config;
        SaverRun run(options);
        run.start();
        EXPECT_EQ(run.window().messageTimer.interval(), interval) << (config ? *config : "no config file");
    }
}

TEST(SaverStartUp, ShowsTheSplashAloneThenTwoMessagesAndArmsAt3600) {
    SaverRun run;
    run.start();
    ScreenSaverWindow& w = run.window();
    // One millisecond before the splash timer's first tick, so a tick that came early would fail
    // here.
    run.runUntil(1499);
    EXPECT_TRUE(w.splash.panel.visible());
    EXPECT_FALSE(w.PicLogo.visible());
    EXPECT_FALSE(w.jokeLabel.visible());
    EXPECT_TRUE(run.events("message").empty());

    run.runUntil(1500);
    EXPECT_FALSE(w.splash.panel.visible());
    EXPECT_TRUE(w.jokeLabel.visible());
    std::vector<std::string> shown;
    for (const auto& e : run.events("visible"))
        shown.push_back(e["name"].asString() + (e["visible"].asBool() ? "+" : "-"));
    // The order matters as well as the set: the splash goes before the pictures come. The message
    // label also turns visible at 1500 but leaves no event of this kind.
    EXPECT_EQ(shown, (std::vector<std::string>{"Picture1-", "PicLogo+", "PicPlayer1+", "PicPlayer2+", "PicPlayer3+",
                                               "PicPlayer4+"}));

    run.runUntil(3599);
    EXPECT_FALSE(w.exitRule.armed());
    run.runUntil(3600);
    EXPECT_TRUE(w.exitRule.armed());
    EXPECT_FALSE(w.splashTimer.enabled());
    EXPECT_FALSE(w.armingTimer.enabled());

    // Enabling the message timer again at 3000 ms restarts it: the second message stays a
    // whole delay.
    run.runUntil(24000);
    // The second splash tick at 3000 starts the 7 s afresh, giving 10000; counted from the first
    // message at 1500 it would have been 8500.
    EXPECT_EQ(run.times("message"), (std::vector<std::int64_t>{1500, 3000, 10000, 17000, 24000}));
    EXPECT_EQ(run.events("visible").size(), 6u);
    EXPECT_FALSE(w.labelxx.visible());
}

TEST(SaverStartUp, AShortDelayRunsBetweenTheSplashTicks) {
    SaverRunOptions options;
    options.config = "1\r\n";
    SaverRun run(options);
    run.start();
    run.runUntil(6000);
    // The delay started at 1500 runs out at 2500. The tick at 3000 then shows a message and
    // restarts the delay, so the next comes at 4000 and not at 3500.
    EXPECT_EQ(run.times("message"), (std::vector<std::int64_t>{1500, 2500, 3000, 4000, 5000, 6000}));
}

TEST(SaverStartUp, ASecondSaverLeavesTheFirstAlone) {
    SaverRun run;
    run.start();
    // Both programs share one platform, which is how the second can find the first running. It
    // must return without a window and without hiding the pointer again, hence one event of each
    // kind.
    FixtureSaverProgram second(run.platform);
    second.run("/s");
    EXPECT_FALSE(second.saverWindow);
    EXPECT_EQ(run.times("cursor").size(), 1u);
    EXPECT_EQ(run.times("window").size(), 1u);
}

}  // namespace
}  // namespace fs
