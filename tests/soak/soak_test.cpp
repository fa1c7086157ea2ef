// 24 simulated hours of saver mode. The catalogue stays as loaded, the fixtures come round in
// their order, nothing is shown while a promotion panel is up, and every hour after the first
// looks like every other: the same number of events, the same window. Times are simulated;
// nothing here measures speed.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "saver/screen_saver_window.h"
#include "startup/product_identity.h"
#include "support/program_on_sim.h"
#include "support/temp_folder.h"

namespace fs {
namespace {

using ID = ProductIdentity;

constexpr std::int64_t kHour = 3600000;
constexpr int kHours = 24;

// Before the match of the day, so the sample gives past fixtures, today's and later ones.
const LocalDateTime kStart{2027, 1, 16, 10, 0, 0, 0};

std::string sampleDatabase() {
    std::ifstream in(FS_SAMPLE_DATABASE, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The sample with its sixth line, the program version it needs, raised to "2".
std::string tooNewDatabase() {
    std::string bytes = sampleDatabase();
    std::size_t at = 0;
    for (int line = 1; line < 6; ++line) at = bytes.find("\r\n", at) + 2;
    return bytes.replace(at, bytes.find("\r\n", at) - at, "2");
}

bool sameEntries(const MessageCatalogue& a, const MessageCatalogue& b) {
    if (a.specialFixtures.size() != b.specialFixtures.size()) return false;
    for (std::size_t i = 0; i < a.specialFixtures.size(); ++i) {
        const SpecialFixture &x = a.specialFixtures[i], &y = b.specialFixtures[i];
        if (x.note != y.note || x.firstTeam != y.firstTeam || x.secondTeam != y.secondTeam) return false;
    }
    return a.fixtureMessages == b.fixtureMessages && a.fixtureCount == b.fixtureCount &&
           a.triviaMessages == b.triviaMessages && a.triviaCount == b.triviaCount && a.adMessages == b.adMessages &&
           a.adCount == b.adCount && a.specialCount == b.specialCount;
}

// What a day of the saver did, hour by hour, and what went wrong while it ran.
struct Day {
    MessageCatalogue loaded;                 // right after the start-up
    MessageCatalogue after;                  // at the end of the day
    std::vector<std::string> shown;          // every message, in order
    std::vector<std::size_t> eventsInHour;   // events recorded in each hour
    std::vector<std::size_t> messagesInHour;
    std::vector<std::size_t> elementsAtHour; // elements on the window at the end of each hour
    std::vector<std::string> faults;         // rules broken while the saver ran
    bool ended = false;
    int cursorCount = 0;
};

Day runADay(const std::optional<std::string>& database) {
    test::TempFolder folder;
    if (database) folder.write(ID::DATABASE_FILE, *database);
    sim::SimConfig config;
    config.folder = folder.path();
    config.start = kStart;
    test::ProgramOnSim run(config, 20270116);
    sim::SimPlatform& platform = run.platform;
    FixtureSaverProgram& program = run.program;
    Day day;

    std::size_t events = 0, messages = 0;
    platform.onEvent = [&](const sim::Json& e) {
        ++events;
        const std::string& kind = e["kind"].asString();
        if (kind == "messagebox") day.faults.push_back("a message box during the saver: " + e["title"].asString());
        if (kind == "exit") day.faults.push_back("the saver ended by itself");
        if (!program.saverWindow) return;
        ScreenSaverWindow& w = *program.saverWindow;
        const bool panelUp = w.callsPanel.visible() || w.dialUpPanel.visible();
        if (kind == "message") {
            ++messages;
            day.shown.push_back(e["text"].asString());
            if (panelUp) day.faults.push_back("a message while a panel is up, at " + std::to_string(e["t"].asNumber()));
        }
        if (panelUp && (w.messageTimer.enabled() || w.jokeLabel.visible()))
            day.faults.push_back("the rotation is live under a panel, at " + std::to_string(e["t"].asNumber()));
    };

    run.start("/s");
    day.loaded = program.catalogue;
    for (int hour = 1; hour <= kHours; ++hour) {
        if (!platform.runUntil(hour * kHour)) day.faults.push_back(platform.lastError());
        day.eventsInHour.push_back(events);
        day.messagesInHour.push_back(messages);
        events = messages = 0;
        if (program.saverWindow) day.elementsAtHour.push_back(program.saverWindow->form.elements().size());
    }
    day.after = program.catalogue;
    day.ended = platform.ended();
    day.cursorCount = platform.cursorCount();
    platform.onEvent = nullptr;
    return day;
}

// Rules every day keeps, whatever the database.
void expectASteadyDay(const Day& day) {
    EXPECT_FALSE(day.ended);
    EXPECT_EQ(day.cursorCount, -1) << "the pointer stays hidden";
    EXPECT_TRUE(day.faults.empty()) << day.faults.front();
    EXPECT_TRUE(sameEntries(day.after, day.loaded)) << "the catalogue changed during the day";

    ASSERT_EQ(day.eventsInHour.size(), static_cast<std::size_t>(kHours));
    // A panel every minute, then a message every 7 seconds until the next: 8 a minute.
    for (int hour = 2; hour <= kHours; ++hour) {
        EXPECT_EQ(day.messagesInHour[hour - 1], 480u) << "hour " << hour;
        EXPECT_EQ(day.eventsInHour[hour - 1], day.eventsInHour[1]) << "hour " << hour << " recorded more or less";
    }
    ASSERT_EQ(day.elementsAtHour.size(), static_cast<std::size_t>(kHours));
    for (std::size_t n : day.elementsAtHour) EXPECT_EQ(n, day.elementsAtHour.front()) << "the window grew";
}

TEST(SaverSoak, ADayOnTheSampleDatabase) {
    const Day day = runADay(sampleDatabase());
    expectASteadyDay(day);
    const MessageCatalogue& c = day.loaded;
    ASSERT_GT(c.fixtureCount, 3);
    EXPECT_NE(c.fixture(1).find(" **TODAY!**"), std::string::npos) << "the day's match leads the list";

    // Every fixture shown is the one after the last, round and round the list. (The two
    // out-of-date warnings at its end are the same text, so entries are told by position.)
    std::set<std::string> fixtures(c.fixtureMessages.begin(), c.fixtureMessages.end());
    int last = 0, rounds = 0;
    for (const std::string& m : day.shown) {
        if (!fixtures.count(m)) continue;
        const int next = last % c.fixtureCount + 1;
        ASSERT_EQ(m, c.fixture(next)) << "after fixture " << last;
        if (next == c.fixtureCount) ++rounds;
        last = next;
    }
    EXPECT_GT(rounds, 100) << "the fixtures came round fewer times than a day gives";
}

class SaverSoakOnSubstitute : public ::testing::TestWithParam<std::pair<const char*, std::optional<std::string>>> {};

TEST_P(SaverSoakOnSubstitute, ADayShowsOnlyTheSubstituteAndTheBuiltInAds) {
    const Day day = runADay(GetParam().second);
    expectASteadyDay(day);
    const MessageCatalogue& c = day.loaded;
    ASSERT_EQ(c.fixtureCount, 1);
    const std::string& substitute = c.fixture(1);
    std::size_t substitutes = 0;
    for (const std::string& m : day.shown) {
        const bool builtIn = std::find(c.adMessages.begin(), c.adMessages.end(), m) != c.adMessages.end();
        ASSERT_TRUE(m == substitute || builtIn) << m;
        substitutes += m == substitute;
    }
    EXPECT_GT(substitutes, day.shown.size() / 2) << "fixtures and trivia both show the substitute";
    EXPECT_EQ(day.after.fixtureCursor, 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, SaverSoakOnSubstitute,
                         ::testing::Values(std::make_pair("NoFile", std::optional<std::string>()),
                                           std::make_pair("TooNew", std::optional<std::string>(tooNewDatabase()))),
                         [](const auto& p) { return std::string(p.param.first); });

}  // namespace
}  // namespace fs
