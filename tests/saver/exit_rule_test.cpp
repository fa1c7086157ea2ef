// The exit rule over whole runs: what ends the saver, when, and with the pointer back.
#include <gtest/gtest.h>

#include "saver_scenario.h"

namespace fs {
namespace {

struct ExitCase {
    const char* what;
    std::vector<std::pair<std::int64_t, std::string>> script;
    std::optional<std::int64_t> exitAt;  // none: still running at 20000 ms
};

// On 15360 x 11520 the crest covers (6322.5, 576)-(9037.5, 2991) and the portraits' row
// starts at 3567; (100, 100) and its neighbours are bare window.
const ExitCase kCases[] = {
    {"a key before arming", {{1000, "key"}, {3599, "key"}}, std::nullopt},
    {"a key once armed", {{1000, "key"}, {3600, "key"}}, 3600},
    {"a click before arming", {{2000, "click"}}, std::nullopt},
    {"a click on the background once armed", {{4000, "click"}}, 4000},
    {"clicks on the crest, the portraits and the message",
     {{5000, "click:PicLogo"},
      {5001, "click:PicPlayer1"},
      {5002, "click:PicPlayer2"},
      {5003, "click:PicPlayer3"},
      {5004, "click:PicPlayer4"},
      {5005, "click:jokeLabel"}},
     std::nullopt},
    {"a click on the hidden splash falls on the bare window", {{5000, "click:Picture1"}}, 5000},
    {"the first pointer event", {{4000, "move:100,100"}}, std::nullopt},
    {"a repeat at the same place", {{4000, "move:100,100"}, {4100, "move:100,100"}}, std::nullopt},
    {"a real movement", {{4000, "move:100,100"}, {4100, "move:100,100"}, {4200, "move:101,100"}}, 4200},
    {"movements before arming are recorded", {{1000, "move:100,100"}, {2000, "move:200,200"}, {4000, "move:300,300"}},
     4000},
    {"a movement to (0, 0) ends", {{4000, "move:100,100"}, {4100, "move:0,0"}}, 4100},
    {"the event after (0, 0) is ignored", {{4000, "move:0,0"}, {4100, "move:500,500"}, {4200, "move:600,600"}}, 4200},
    {"the event after (0, 0) before arming is ignored too",
     {{1000, "move:0,0"}, {4000, "move:500,500"}, {4100, "move:600,600"}},
     4100},
    // Only a report at exactly (0, 0) makes the next one count for nothing: a position with one
    // coordinate at 0 is a real place, and a movement from it ends the armed saver.
    {"a movement from a place with only x at 0", {{4000, "move:0,5"}, {4100, "move:7,9"}}, 4100},
    {"a movement from a place with only y at 0", {{4000, "move:5,0"}, {4100, "move:7,9"}}, 4100},
    {"the same movement from exactly (0, 0)", {{4000, "move:0,0"}, {4100, "move:7,9"}}, std::nullopt},
    {"a place with only x at 0 recorded before arming", {{1000, "move:0,5"}, {4000, "move:7,9"}}, 4000},
    {"a place with only y at 0 recorded before arming", {{1000, "move:5,0"}, {4000, "move:7,9"}}, 4000},
    {"after (0, 0), a place with only y at 0 is itself a place to move from",
     {{4000, "move:0,0"}, {4100, "move:7,0"}, {4200, "move:7,9"}},
     4200},
    {"after (0, 0), a place with only x at 0 is itself a place to move from",
     {{4000, "move:0,0"}, {4100, "move:0,9"}, {4200, "move:7,9"}},
     4200},
    // A covered saver must not linger: a loss before arming is kept and ends the saver as it arms.
    {"the foreground lost before arming", {{2000, "foreground-lost"}}, 3600},
    {"the foreground lost in the first millisecond", {{0, "foreground-lost"}}, 3600},
    {"the foreground lost in the last millisecond before arming", {{3599, "foreground-lost"}}, 3600},
    {"the foreground lost once armed", {{5000, "foreground-lost"}}, 5000},
    {"the foreground lost before and after arming", {{2000, "foreground-lost"}, {5000, "foreground-lost"}}, 3600},
    {"a movement over the crest is neither heard nor recorded",
     {{4000, "move:100,100"}, {4100, "move:7000,1000"}, {4200, "move:100,100"}, {4300, "move:150,150"}},
     4300},
};

TEST(SaverExitRule, EndsOnlyOnceArmedAndOnlyOnInputFromThePerson) {
    for (const ExitCase& c : kCases) {
        SCOPED_TRACE(c.what);
        test::SaverRun run;
        run.start();
        for (const auto& [at, action] : c.script) run.at(at, action);
        run.runUntil(20000);
        EXPECT_EQ(run.exitTime(), c.exitAt);
        if (c.exitAt) {
            // The pointer comes back just before the end, and nothing follows the end.
            const auto& events = run.platform.events();
            ASSERT_GE(events.size(), 2u);
            EXPECT_EQ(events[events.size() - 2].dump(),
                      "{\"t\":" + std::to_string(*c.exitAt) + ",\"kind\":\"cursor\",\"visible\":true}");
            EXPECT_EQ(run.platform.cursorCount(), 0);
            EXPECT_TRUE(run.platform.ended());
        } else {
            EXPECT_EQ(run.platform.cursorCount(), -1);
            EXPECT_FALSE(run.platform.ended());
        }
    }
}

TEST(SaverExitRule, AKeyEndsTheSaverBeforeItsKeyPressIsHandled) {
    test::SaverRun run;
    run.start();
    int presses = 0;
    auto& form = run.window().form;
    const auto keyPress = form.onKeyPress;
    form.onKeyPress = [&](int c) {
        ++presses;
        keyPress(c);
    };
    run.at(1000, "key");
    run.at(4000, "key");
    run.runUntil(5000);
    EXPECT_EQ(presses, 1);  // only the key before arming got as far as its key press
    EXPECT_EQ(run.exitTime(), 4000);
}

}  // namespace
}  // namespace fs
