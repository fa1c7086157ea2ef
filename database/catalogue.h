// The in-memory message catalogue built from the club database (loader.h fills it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/fixtures.h"

namespace fs {

// Lists are 1-based in the routines' terms: entry i of a list is element i - 1 of its vector.
// Counts and the cursor are 16-bit, as stored; every count stays within its capacity.
struct MessageCatalogue {
    static constexpr int FixtureCapacity = 100;
    static constexpr int TriviaCapacity = 100;
    static constexpr int AdCapacity = 100;  // loaded entries; the three built-in ads come on top
    static constexpr int SpecialCapacity = 10;

    std::vector<std::string> fixtureMessages;
    std::int16_t fixtureCount = 0;
    std::vector<std::string> triviaMessages;
    std::int16_t triviaCount = 0;
    std::vector<std::string> adMessages;  // loaded entries, then the built-in ads
    std::int16_t adCount = 0;             // loaded entries only
    std::vector<SpecialFixture> specialFixtures;
    std::int16_t specialCount = 0;
    std::int16_t fixtureCursor = 0;

    const std::string& fixture(int i) const { return fixtureMessages.at(static_cast<std::size_t>(i - 1)); }
    const std::string& trivia(int i) const { return triviaMessages.at(static_cast<std::size_t>(i - 1)); }
    const std::string& ad(int i) const { return adMessages.at(static_cast<std::size_t>(i - 1)); }
};

}  // namespace fs
