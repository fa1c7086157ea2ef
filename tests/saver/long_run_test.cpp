// A whole simulated day of the saver: it keeps going, keeps its rhythm and never changes the
// catalogue beyond the fixture cursor.
#include <gtest/gtest.h>

#include "saver_scenario.h"

namespace fs {
namespace {

// The fixture cursor is left out on purpose, since the rotation moves it with each fixture shown.
bool sameEntries(const MessageCatalogue& a, const MessageCatalogue& b) {
    // Used with the four-iterator std::equal, which also reports lists of different lengths as
    // unequal.
    auto sameSpecials = [](const SpecialFixture& x, const SpecialFixture& y) {
        return x.note == y.note && x.firstTeam == y.firstTeam && x.secondTeam == y.secondTeam;
    };
    return a.fixtureMessages == b.fixtureMessages && a.fixtureCount == b.fixtureCount &&
           a.triviaMessages == b.triviaMessages && a.triviaCount == b.triviaCount && a.adMessages == b.adMessages &&
           a.adCount == b.adCount && a.specialCount == b.specialCount &&
           std::equal(a.specialFixtures.begin(), a.specialFixtures.end(), b.specialFixtures.begin(),
                      b.specialFixtures.end(), sameSpecials);
}

TEST(SaverLongRun, ADayOfMessagesAndPanelsLeavesTheCatalogueAsLoaded) {
    test::SaverRun run;
    run.start();
    // A copy, not a reference, taken after the start has filled the catalogue and before the day
    // runs.
    const MessageCatalogue loaded = run.program.catalogue;
    const std::int64_t day = 86400000;
    run.runUntil(day);

    EXPECT_FALSE(run.platform.ended());
    EXPECT_EQ(run.platform.cursorCount(), -1);
    EXPECT_TRUE(sameEntries(run.program.catalogue, loaded));

    // Fixtures keep their order across the whole day, panels included.
    std::vector<std::string> fixtures;
    for (const auto& e : run.events("message")) {
        const std::string& text = e["text"].asString();
        // In the sample catalogue a leading F marks a fixture, and the first two characters, such
        // as "F2", tell which one. The empty check has to come before text[0].
        if (!text.empty() && text[0] == 'F') fixtures.push_back(text.substr(0, 2));
    }
    // About eight messages a minute, some 45 % of them fixtures, make roughly 5,000 in a day.
    ASSERT_GT(fixtures.size(), 3000u);
    for (std::size_t i = 0; i < fixtures.size(); ++i)
        ASSERT_EQ(fixtures[i], "F" + std::to_string(i % 3 + 1)) << "fixture " << i;

    int calls = 0, internet = 0;
    for (const auto& e : run.events("visible")) {
        const std::string& name = e["name"].asString();
        ASSERT_NE(name, "PicFlag");
        // Each panel also logs its hiding; only appearances are counted.
        if (!e["visible"].asBool()) continue;
        calls += name == "Picture2";
        internet += name == "Picture3";
    }
    // One panel a minute for 1440 minutes. The last is due at 86400000 ms, the very instant the
    // run ends, so that instant must be included.
    EXPECT_EQ(calls + internet, 1440);
    EXPECT_TRUE(test::shareNear(calls, 1440, 25.0 / 49));
    EXPECT_FALSE(run.window().flag.visible());
}

}  // namespace
}  // namespace fs
