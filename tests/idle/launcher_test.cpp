// When the idle launcher starts the saver, on a session played on virtual time (wait 60 s unless
// a row says otherwise).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "idle/sim_session.h"

namespace fs::idle::test {
namespace {

using H = Happening;

struct Row {
  const char* name;
  // Must be in time order, since play() takes steps from the front and an earlier time would turn
  // its clock back. Steps at the same second run as listed.
  std::vector<Step> script;
  int until;
  std::vector<int> starts;  // seconds at which the saver is started
};

// Starts are the last input plus 60, so input at 100 gives 160. A release or unlock while already
// idle counts a fresh wait from that moment instead: released at 500, started at 560. A saver that
// exits at 90 without input stays off until the input at 200, giving 260.
const Row kRows[] = {
    {"no_input_starts_once_after_the_wait", {}, 600, {60}},
    {"input_ends_it_and_a_new_idle_period_starts_it_again", {{100, H::Input}}, 600, {60, 160}},
    {"input_within_the_wait_keeps_it_off", {{30, H::Input}, {80, H::Input}, {130, H::Input}}, 600, {190}},
    {"an_inhibitor_held_throughout_keeps_it_off", {{0, H::InhibitOn}}, 900, {}},
    {"an_inhibitor_released_while_idle_gives_a_whole_wait", {{0, H::InhibitOn}, {500, H::InhibitOff}}, 900, {560}},
    {"input_after_a_release_starts_a_new_period",
     {{0, H::InhibitOn}, {100, H::InhibitOff}, {130, H::Input}}, 600, {190}},
    {"an_inhibitor_gone_before_the_wait_changes_nothing", {{0, H::InhibitOn}, {30, H::InhibitOff}}, 600, {60}},
    {"an_inhibitor_taken_while_it_runs_lets_it_run", {{70, H::InhibitOn}, {100, H::Input}}, 600, {60}},
    {"a_locked_session_never_starts_it", {{30, H::Lock}}, 600, {}},
    {"unlocking_with_input_starts_a_new_period", {{70, H::Lock}, {190, H::Input}, {190, H::Unlock}}, 600, {60, 250}},
    {"unlocking_while_idle_gives_a_whole_wait", {{30, H::Lock}, {200, H::Unlock}}, 600, {260}},
    {"a_saver_gone_without_input_waits_for_input", {{90, H::SaverExits}, {200, H::Input}}, 600, {60, 260}},
    {"off_by_choice_never_starts_it", {{10, H::ChoiceOff}}, 600, {}},
    {"a_longer_wait_chosen_counts_from_the_last_input", {{30, H::ChoiceWait120}}, 600, {120}},
};

// gtest names each row by its name, not its bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class LauncherTable : public ::testing::TestWithParam<Row> {};

TEST_P(LauncherTable, StartsTheSaverExactlyWhenDue) {
  const Row& row = GetParam();
  // Input that ends a saver causes two reports, the saver's end and the return of activity, and
  // their order is not fixed. The starts must be the same either way, so each order gets a fresh
  // session and launcher.
  for (bool endThenActive : {false, true}) {
    SimSession session(true, endThenActive);
    IdleLauncher launcher(session);
    session.play(launcher, row.script, row.until);
    EXPECT_EQ(session.starts, row.starts) << (endThenActive ? "saver's end reported first" : "input reported first");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, LauncherTable, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Launcher, AsksForAWatchOfTheChosenWait) {
  SimSession session;
  IdleLauncher launcher(session);
  session.play(launcher, {{30, H::ChoiceWait120}}, 10, 90);
  // The first play stops at 10 seconds, before its step at 30, so the 90-second watch set at the
  // start is the sole call.
  ASSERT_EQ(session.watchCalls.size(), 1u);
  EXPECT_EQ(session.watchCalls[0], Milliseconds(90000));
  // Here the step falls at 0 and does run, after play() has set 90 seconds again, so the last call
  // is the one to check.
  session.play(launcher, {{0, H::ChoiceWait120}}, 10, 90);
  EXPECT_EQ(session.watchCalls.back(), Milliseconds(120000));
}

// stopSaver() in the session merely marks the saver to end; its end is reported on the next pass
// of play(), after which the launcher must no longer count it as running.
TEST(Launcher, LockingEndsARunningSaver) {
  SimSession session;
  IdleLauncher launcher(session);
  session.play(launcher, {{70, H::Lock}}, 300);
  EXPECT_EQ(session.stops, 1);
  EXPECT_FALSE(launcher.saverRunning());
}

// The session records a start before reporting that it failed, so `starts` counts attempts: one at
// 60, none while idleness goes on, and the next 60 seconds after the input at 300.
TEST(Launcher, ASaverThatCannotStartIsNotRetriedUntilInput) {
  SimSession session(false);
  IdleLauncher launcher(session);
  session.play(launcher, {{300, H::Input}}, 600);
  EXPECT_EQ(session.starts, (std::vector<int>{60, 360}));
  EXPECT_FALSE(launcher.saverRunning());
}

}  // namespace
}  // namespace fs::idle::test
