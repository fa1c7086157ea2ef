// The fixture entries of the database: special-fixture notes, the fixtures section and the
// pieces a fixture message is made of.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/dates.h"
#include "database/lines.h"
#include "database/load_failure.h"
#include "platform/platform.h"

namespace fs {

// A note shown above every match between two teams, whichever of them is named first.
struct SpecialFixture {
    std::string note;
    std::string firstTeam;   // trimmed; empty when the teams line holds no "vs"
    std::string secondTeam;
};

struct TeamNames {
    std::string first;
    std::string second;
    bool operator==(const TeamNames& o) const { return first == o.first && second == o.second; }
};

// Cuts "first vs second" at the first lower-case "vs" (inside a word too), dropping the
// character on each side of it and trimming spaces. No "vs" gives two empty names; fails
// (nothing) when that "vs" begins or ends the text.
std::optional<TeamNames> splitTeams(const std::string& text);

// The note of the last special fixture among the first `specialCount` whose teams are the
// match line's two teams in either order, followed by CR LF; or the empty text. Fails when
// the match line cannot be split.
std::optional<std::string> specialNoteFor(const std::string& matchLine, const std::vector<SpecialFixture>& specials,
                                          int specialCount);

// English name of the weekday of a date text, or nothing when it is not a date.
std::optional<std::string> weekdayName(const std::string& dateText, const ShortDateForm& form);
// English name of a weekday number, Sunday counting as 1.
const std::string& weekdayName(int weekdayNumber);

// The two warnings that end the fixture list when fixtures have passed.
extern const std::string SomeFixturesPastWarning;
extern const std::string AllFixturesPastWarning;

// Reads the fixtures section from its first line up to and including "End Fixtures" and
// appends a message for each fixture not yet past, then any out-of-date warnings. Today's
// date and the time are taken from `platform` afresh for each fixture. Stops at the first
// failure and returns it; what was stored before it stays.
std::optional<LoadFailure> readFixtureSection(LineReader& file, Platform& platform,
                                              const std::vector<SpecialFixture>& specials, int specialCount,
                                              std::vector<std::string>& fixtureMessages, std::int16_t& fixtureCount);

}  // namespace fs
