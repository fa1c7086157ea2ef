/*
 * Runs forms and timers on the simulated platform, whose clock moves only as far as runUntil takes
 * it, so firing times can be compared exactly. The timer tests write down each firing with its
 * time and compare the whole list, which checks order and count together. The others read the
 * platform's event log, its scripted message box answers, its calendar clock, its action syntax
 * and the JSON its events are printed in.
 */
#include "platform/sim/sim_platform.h"

#include <gtest/gtest.h>

#include "platform/form.h"

namespace fs {
namespace {

// The platform is declared before the form because the form is built with a reference to it;
// members are built in this order and destroyed in reverse.
struct TimedForm : ::testing::Test {
    sim::SimPlatform platform;
    Form form{"timed", platform};
    std::vector<std::string> fired;

    // Adds a timer that logs its name and the elapsed milliseconds, such as "fast@1500". The
    // handler keeps a reference to the Timer, so it relies on the form holding that object in
    // place.
    Timer& timer(const std::string& name, int interval, bool enabled) {
        Timer& t = form.addTimer(name, interval, enabled);
        t.onTimer = [this, &t] { fired.push_back(t.name() + "@" + std::to_string(platform.elapsed())); };
        return t;
    }
};

// In 4500 ms the 1500 timer is due at 1500, 3000 and 4500, and the 3600 timer once. The end time
// is included, or the last entry would be missing. A disabled timer and one with interval 0 never
// fire.
TEST_F(TimedForm, TimersFireAtTheirIntervalsInOrderOnceTheFormIsShown) {
    timer("fast", 1500, true);
    timer("slow", 3600, true);
    timer("off", 100, false);
    timer("zero", 0, true);
    platform.showForm(form);
    platform.runUntil(4500);
    EXPECT_EQ(fired, (std::vector<std::string>{"fast@1500", "fast@3000", "slow@3600", "fast@4500"}));
}

TEST_F(TimedForm, EnablingAgainRestartsTheCountdown) {
    Timer& t = timer("t", 1000, true);
    Timer& kick = form.addTimer("kick", 700, true);
    // At 700 this restarts t, which then fires at 700 + 1000 = 1700 instead of 1000. kick must
    // switch itself off, or its next firing at 1400 would push t to 2400, past the end of the run.
    kick.onTimer = [&] {
        t.setEnabled(true);
        kick.setEnabled(false);
    };
    platform.showForm(form);
    platform.runUntil(2000);
    EXPECT_EQ(fired, (std::vector<std::string>{"t@1700"}));
}

TEST_F(TimedForm, ScriptedActionsComeAfterTimersDueAtTheSameTime) {
    timer("t", 1000, true);
    form.onKeyDown = [this](Key, Modifiers) { fired.push_back("key@" + std::to_string(platform.elapsed())); };
    // The key is scheduled before the form is shown, so its place after the timer comes from the
    // rule for equal times and not from the order of these calls.
    platform.schedule(1000, "key");
    platform.showForm(form);
    platform.runUntil(1000);
    EXPECT_EQ(fired, (std::vector<std::string>{"t@1000", "key@1000"}));
}

TEST_F(TimedForm, ClosingTheLastFormEndsTheProgramAndStopsItsTimers) {
    timer("t", 1000, true);
    platform.showForm(form);
    // Has to follow showForm: an entry routine that returns with no form open ends the program at
    // once. Without this call, closing the form at 1500 would not end it.
    platform.entryReturned();
    platform.schedule(1500, "close");
    platform.runUntil(10000);
    EXPECT_EQ(fired, (std::vector<std::string>{"t@1000"}));
    EXPECT_TRUE(platform.ended());
    ASSERT_GE(platform.events().size(), 2u);
    EXPECT_EQ(platform.events().back()["kind"].asString(), "exit");
    EXPECT_EQ(platform.events().back()["t"].asNumber(), 1500);
}

TEST(SimPlatform, MessageBoxesTakeScriptedAnswersThenDefaults) {
    sim::SimConfig config;
    // One answer for three boxes: the first takes it, the second falls back to No and the third to
    // Ok, the only button it has.
    config.answers = {BoxAnswer::Yes};
    sim::SimPlatform platform(config);
    EXPECT_EQ(platform.messageBox("q", "t", MessageStyle::QuestionYesNoFront), BoxAnswer::Yes);
    EXPECT_EQ(platform.messageBox("q", "t", MessageStyle::QuestionYesNoFront), BoxAnswer::No);
    EXPECT_EQ(platform.messageBox("i", "t", MessageStyle::Information), BoxAnswer::Ok);
    EXPECT_EQ(platform.events()[0].dump(),
              R"({"t":0,"kind":"messagebox","style":65572,"title":"t","text":"q","answer":6})");
}

// fixturesim prints each event as it comes; a run of any length keeps none of them.
TEST(SimPlatform, EventsHandedOnAreNotKept) {
    sim::SimPlatform platform;
    std::vector<std::string> handed;
    platform.onEvent = [&](const sim::Json& e) { handed.push_back(e.dump()); };
    platform.messageBox("q", "t", MessageStyle::Information);
    platform.showCursor(false);
    EXPECT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0], R"({"t":0,"kind":"messagebox","style":64,"title":"t","text":"q","answer":1})");
    EXPECT_TRUE(platform.events().empty());
    // Without a handler, events are kept in the platform's own list again, starting with the next
    // one.
    platform.onEvent = nullptr;
    platform.showCursor(true);
    ASSERT_EQ(platform.events().size(), 1u);
    EXPECT_EQ(platform.events()[0]["kind"].asString(), "cursor");
}

TEST(SimPlatform, ClockRunsOnFromTheChosenStartAcrossMidnight) {
    sim::SimConfig config;
    // One second after 23:59:59.500 is 00:00:00.500 the next day, and as 2027 is no leap year that
    // day is 1 March. The half second must survive the carry through every field.
    config.start = LocalDateTime{2027, 2, 28, 23, 59, 59, 500};
    sim::SimPlatform platform(config);
    Form form("f", platform);
    form.addTimer("t", 1000, true).onTimer = [] {};
    platform.showForm(form);
    platform.runUntil(1000);
    const LocalDateTime t = platform.now();
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
              (std::vector<int>{2027, 3, 1, 0, 0, 0, 500}));
}

TEST(SimPlatform, ValidActions) {
    for (const char* a : {"key", "click", "click:PicLogo", "move:10,20", "move:-1.5,2", "type:Text1:10s", "type:Text1:",
                          "press:Command1", "escape", "enter", "close"})
        EXPECT_TRUE(sim::SimPlatform::validAction(a)) << a;
    // Text to type may be empty, as in "type:Text1:", but an element's name may not, and both
    // colons must be there. Numbers must be read to their end, so "2x" is refused.
    for (const char* a : {"", "kiss", "click:", "move:10", "move:a,b", "move:1,2x", "type:Text1", "type::x", "press:"})
        EXPECT_FALSE(sim::SimPlatform::validAction(a)) << a;
}

TEST(Json, WritesWindows1252TextAsEscapedUtf8) {
    sim::Json j = sim::Json::object();
    // The byte A3 becomes C2 A3 and 80 becomes the euro sign, E2 82 AC. Keys come out in the order
    // they were set, and the whole number 3 is written without a decimal point.
    j.set("text", std::string("\xA3") + "5\r\n\"q\"\x80").set("n", 2.5).set("w", 3).set("b", true);
    EXPECT_EQ(j.dump(), "{\"text\":\"\xC2\xA3" "5\\r\\n\\\"q\\\"\xE2\x82\xAC\",\"n\":2.5,\"w\":3,\"b\":true}");
}

}  // namespace
}  // namespace fs
