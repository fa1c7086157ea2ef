/*
 * Checks how the fixtures section of a database becomes messages, from the small steps up to the
 * whole section. The first tests cover splitting a match line into two teams, finding the special
 * note for a match and naming a weekday. The later ones mostly go through readSection, which
 * writes a section as text, reads it on a simulated platform with a chosen date and order, and
 * returns the messages, the count, the failure and whatever was left unread. The current time
 * matters throughout: it decides which fixtures are past and which one is marked as today's.
 */
#include "database/fixtures.h"

#include <gtest/gtest.h>

#include <sstream>

#include "database/catalogue.h"
#include "database_text.h"
#include "platform/sim/sim_platform.h"

namespace fs {

// Lets googletest print a pair of names instead of raw bytes. It is looked up through the
// namespace of TeamNames, so it has to stay outside the unnamed namespace below.
void PrintTo(const TeamNames& t, std::ostream* os) { *os << "{\"" << t.first << "\", \"" << t.second << "\"}"; }

namespace {

using test::DatabaseText;
using test::FixtureLines;

TEST(SplitTeams, CutsAtTheFirstLowerCaseVs) {
    struct Case {
        std::string text;
        std::string first, second;
    };
    // The split drops one character on each side of "vs" without looking at it, then trims. In
    // "Halmoor FCvs Yarrowby" the "vs" is at index 10, so the C at 9 and the blank at 12 go,
    // leaving "Halmoor F" and "Yarrowby". A text with no "vs" is no failure: it gives two empty
    // names.
    const Case cases[] = {
        {"Halmoor FC vs Yarrowby United", "Halmoor FC", "Yarrowby United"},
        {"  Halmoor FC   vs   Yarrowby United  ", "Halmoor FC", "Yarrowby United"},
        {"Halmoor FCvs Yarrowby", "Halmoor F", "Yarrowby"},   // no blank before: loses a letter
        {"Halmoor vsYarrowby", "Halmoor", "arrowby"},        // no blank after: loses a letter
        {"AvsB", "", ""},                                     // the neighbours of "vs" are dropped
        {"Harvstone vs Yarrowby", "Ha", "one vs Yarrowby"},   // inside a word too
        {"Halmoor VS Yarrowby", "", ""},                      // capitals are no separator
        {"Halmoor Vs Yarrowby", "", ""},
        {"Halmoor v Yarrowby", "", ""},
        {"", "", ""},
        {"a vs b vs c", "a", "b vs c"},
    };
    for (const Case& c : cases) {
        const auto teams = splitTeams(c.text);
        // Has to be an ASSERT, as the next line reads the optional's value.
        ASSERT_TRUE(teams.has_value()) << c.text;
        EXPECT_EQ(*teams, (TeamNames{c.first, c.second})) << c.text;
    }
}

// With nothing before or after "vs" there is no character to drop, and the split fails. Only the
// first "vs" is tried: "vsHalmoor vs Yarrowby" fails although a later one would do.
TEST(SplitTeams, FailsWhenVsBeginsOrEndsTheText) {
    for (const char* text : {"vs", "vs Yarrowby", "Halmoor vs", "Halmoorvs", "vsHalmoor vs Yarrowby"})
        EXPECT_FALSE(splitTeams(text).has_value()) << text;
}

// Builds the list as team lines and notes are written in a database. A teams line that cannot be
// split makes value() throw, which fails the test at once. SpecialFixture takes the note first,
// the reverse of the pairs given here.
std::vector<SpecialFixture> specials(std::vector<std::pair<std::string, std::string>> teamsAndNotes) {
    std::vector<SpecialFixture> out;
    for (const auto& [teams, note] : teamsAndNotes) {
        const TeamNames names = splitTeams(teams).value();
        out.push_back(SpecialFixture{note, names.first, names.second});
    }
    return out;
}

TEST(SpecialNoteFor, MatchesEitherOrderAndTheLastMatchWins) {
    // Entries two and three are the same match in opposite orders, which shows that the later one
    // wins. The last entry has no "vs", so both of its names are empty.
    const auto list = specials({{"Halmoor FC vs Brackenholt Rovers", "Derby day!"},
                                {"Harrowmere City vs Halmoor FC", "Top of the table"},
                                {"Halmoor FC vs Harrowmere City", "Title decider"},
                                {"Wrexby vs Penwick", ""},
                                {"no separator here", "Teams unknown"}});
    const int n = static_cast<int>(list.size());
    struct Case {
        const char* match;
        const char* note;
    };
    // A note comes back with its line break, ready to stand in front of a message. No match gives
    // an empty string, whereas a match with an empty note gives the bare line break.
    const Case cases[] = {
        {"Halmoor FC vs Brackenholt Rovers", "Derby day!\r\n"},
        {"Brackenholt Rovers  vs  Halmoor FC", "Derby day!\r\n"},  // other order, names trimmed
        {"Harrowmere City vs Halmoor FC", "Title decider\r\n"},    // the later of two wins
        {"Halmoor FC vs Harrowmere City", "Title decider\r\n"},
        {"Penwick vs Wrexby", "\r\n"},                             // an empty note still takes a line
        {"Halmoor FC vs brackenholt rovers", ""},                  // case counts
        {"Halmoor FC vs Yarrowby United", ""},
        {"Halmoor FC v Yarrowby United", "Teams unknown\r\n"},     // two empty names match two empty names
    };
    for (const Case& c : cases) EXPECT_EQ(specialNoteFor(c.match, list, n), c.note) << c.match;

    // A match line that cannot be split gives no value at all, which is different from the empty
    // string for a match without a note.
    EXPECT_FALSE(specialNoteFor("vs Brackenholt", list, n).has_value());
}

TEST(SpecialNoteFor, LooksOnlyAtCountedEntriesAndNeverPastTheList) {
    // Two entries for one match make the count visible: with 1 the first note is found, with 2 or
    // more the second. A count of 50 stops at the list's end.
    const auto list = specials({{"A vs B", "first"}, {"A vs B", "second"}});
    EXPECT_EQ(specialNoteFor("A vs B", list, 1), "first\r\n");
    EXPECT_EQ(specialNoteFor("A vs B", list, 0), "");
    EXPECT_EQ(specialNoteFor("A vs B", list, 50), "second\r\n");
}

TEST(WeekdayName, NamesTheWeekdayInEnglish) {
    struct Case {
        const char* date;
        DateOrder order;
        const char* name;
    };
    // The dates are 16 to 22 January 2027, so each weekday comes up once, in varying written
    // forms.
    const Case cases[] = {
        {"17 January 2027", DateOrder::DMY, "Sunday"},   {"18/01/2027", DateOrder::DMY, "Monday"},
        {"01/19/2027", DateOrder::MDY, "Tuesday"},       {"2027/01/20", DateOrder::YMD, "Wednesday"},
        {"2027-01-21", DateOrder::MDY, "Thursday"},      {"Jan 22, 2027", DateOrder::YMD, "Friday"},
        {"16 Jan 2027", DateOrder::DMY, "Saturday"},
    };
    for (const Case& c : cases) EXPECT_EQ(weekdayName(c.date, c.order), c.name) << c.date;
    EXPECT_FALSE(weekdayName("31/02/2027", DateOrder::DMY).has_value());
}

// Reads a fixtures section (its lines, "End Fixtures" added) on the simulated clock.
struct Section {
    std::vector<std::string> messages;
    std::int16_t count = 0;
    // Empty when the section was read through to its terminator.
    std::optional<LoadFailure> failure;
    std::string rest;  // what the section left unread
};

// Runs one section and collects everything it produced. The text in `after` stands behind the
// terminator, so that a reader going too far would be noticed in `rest`.
Section readSection(const std::vector<FixtureLines>& fixtures, LocalDateTime now,
                    const std::vector<SpecialFixture>& specialList = {}, std::string after = "next\r\n",
                    DateOrder order = DateOrder::DMY) {
    DatabaseText db;
    db.fixtures = fixtures;
    std::vector<std::string> lines;
    for (const FixtureLines& f : fixtures) lines.insert(lines.end(), {f.date, f.heading, f.match, f.kickOff, f.spare});
    lines.push_back("End Fixtures");
    std::istringstream in(DatabaseText::join(lines) + after);
    sim::SimConfig config;
    // The section asks the platform for the date and time, so this decides what counts as past or
    // as today.
    config.start = now;
    config.dateOrder = order;
    sim::SimPlatform platform(config);
    LineReader reader(in);
    Section s;
    s.failure = readFixtureSection(reader, platform, specialList, static_cast<int>(specialList.size()), s.messages,
                                   s.count);
    // Each remaining line is closed with a bar, which keeps empty lines visible and shows where
    // one ends.
    std::string line;
    while (reader.read(line) == LineStatus::Read) s.rest += line + "|";
    // Checked after failures as well: the count and the list have to agree whichever way the
    // section ended.
    EXPECT_EQ(static_cast<std::size_t>(s.count), s.messages.size());
    EXPECT_TRUE(platform.events().empty()) << "the section itself shows nothing";
    return s;
}

// A Saturday, three hours before the default kick-off of 15:00, so a fixture of that day is still
// to come.
const LocalDateTime kNoon16Jan{2027, 1, 16, 12, 0, 0, 0};

TEST(ReadFixtureSection, ComposesEachMessageFromItsLinesAsWritten) {
    const auto list = specials({{"Halmoor FC vs Brackenholt Rovers", "DERBY DAY!"}});
    // The blanks are there on purpose. They are ignored when the date is read and the teams are
    // compared, but have to come back unchanged in the message.
    const Section s = readSection({{"  23 January 2027 ", "  League  ", "Brackenholt Rovers vs  Halmoor FC ", " 3:00 PM ", "x"}},
                                  kNoon16Jan, list);
    ASSERT_FALSE(s.failure.has_value());
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(s.messages[0],
              "DERBY DAY!\r\n  League   - Saturday,   23 January 2027 \r\nBrackenholt Rovers vs  Halmoor FC  - K/O:  3:00 PM ");
    EXPECT_EQ(s.rest, "next|") << "the section ends with its terminator and no further";
}

TEST(ReadFixtureSection, DropsPastFixturesAndWarns) {
    // Its kick-off cannot be read, so a section that looked at it before dropping the fixture
    // would fail.
    const FixtureLines past{"15 January 2027", "League", "Halmoor FC vs Past", "not a time", "spare"};
    const FixtureLines a{"16 January 2027", "A"}, b{"17 January 2027", "B"}, c{"2027-05-01", "C"};

    const Section mixed = readSection({a, past, b, c}, kNoon16Jan);
    ASSERT_FALSE(mixed.failure.has_value());
    // Three current fixtures and two warnings: the warning is stored twice although just one
    // fixture is past. The fixture of 16 January counts as current, since the clock shows that
    // day.
    ASSERT_EQ(mixed.count, 5);
    EXPECT_EQ(mixed.messages[0].substr(0, 4), "A - ");
    EXPECT_EQ(mixed.messages[1].substr(0, 4), "B - ");
    EXPECT_EQ(mixed.messages[2].substr(0, 4), "C - ");
    EXPECT_EQ(mixed.messages[3], SomeFixturesPastWarning);
    EXPECT_EQ(mixed.messages[4], SomeFixturesPastWarning);
    EXPECT_EQ(SomeFixturesPastWarning,
              "Some of your fixtures are out of date. Please upgrade using the screensaver control panel.");

    // With no current fixture left there is one message, with the other wording, however many were
    // dropped.
    const Section allPast = readSection({past, past}, kNoon16Jan);
    ASSERT_FALSE(allPast.failure.has_value()) << "a past fixture's kick-off is never read";
    EXPECT_EQ(allPast.messages, std::vector<std::string>{AllFixturesPastWarning});
    EXPECT_EQ(AllFixturesPastWarning,
              "All your fixtures are out of date. Please upgrade using the screensaver control panel.");

    // An empty section has nothing out of date and so gets no warning.
    const Section none = readSection({}, kNoon16Jan);
    EXPECT_FALSE(none.failure.has_value());
    EXPECT_EQ(none.count, 0);
}

TEST(ReadFixtureSection, MarksTodaysMatchOnlyBeforeKickOff) {
    struct Case {
        LocalDateTime now;
        const char* date;
        bool marked;
    };
    // The match kicks off at 15:00 in each case. One millisecond before that it is still marked;
    // from 15:00:00 on it is not, though its message stays.
    const Case cases[] = {
        {{2027, 1, 16, 14, 59, 59, 999}, "16 January 2027", true},
        {{2027, 1, 16, 0, 0, 0, 0}, "16/01/2027", true},
        {{2027, 1, 16, 15, 0, 0, 0}, "16 January 2027", false},   // at kick-off
        {{2027, 1, 16, 15, 0, 0, 500}, "16 January 2027", false},  // the time counts to the second
        {{2027, 1, 16, 18, 0, 0, 0}, "16 January 2027", false},
        {{2027, 1, 15, 14, 0, 0, 0}, "16 January 2027", false},   // tomorrow's match
        {{2026, 1, 16, 14, 0, 0, 0}, "16 January 2027", false},   // same day, another year
    };
    for (const Case& c : cases) {
        const Section s = readSection({{c.date, "League", "Halmoor FC vs Yarrowby", "15:00", ""}}, c.now);
        ASSERT_EQ(s.count, 1) << c.date;
        const std::string marker = " **TODAY!**";
        // The size is tested first because the subtraction on the next line is unsigned and would
        // wrap around for a shorter message.
        const bool marked = s.messages[0].size() > marker.size() &&
                            s.messages[0].compare(s.messages[0].size() - marker.size(), marker.size(), marker) == 0;
        EXPECT_EQ(marked, c.marked) << c.now.hour << ":" << c.now.minute << ":" << c.now.second << " " << c.date;
    }
}

TEST(ReadFixtureSection, ReadsDatesInTheRegionalOrder) {
    // Month 20 does not exist, so the text can be read under MDY but not under DMY.
    const FixtureLines american{"01/20/2027"};
    EXPECT_FALSE(readSection({american}, kNoon16Jan, {}, "", DateOrder::MDY).failure.has_value());
    const Section dmy = readSection({american}, kNoon16Jan, {}, "", DateOrder::DMY);
    ASSERT_TRUE(dmy.failure.has_value());
    EXPECT_EQ(dmy.failure->code, FailureCode::NotADate);
}

TEST(ReadFixtureSection, StopsAtTheFirstBadLineKeepingWhatWasStored) {
    const FixtureLines good{"20 January 2027"};
    const FixtureLines past{"1 January 2027"};
    struct Case {
        FixtureLines bad;
        int code;
        const char* where;  // in the description
    };
    // The line numbers follow from the five lines of a fixture: the good one takes 1 to 5, the
    // past one 6 to 10, and the bad one begins at 11. Its match line is therefore 13 and its
    // kick-off 14.
    const Case cases[] = {
        {{"31/02/2027"}, FailureCode::NotADate, "Line 11 of halmoor.sdf, \"31/02/2027\", is not a date"},
        {{""}, FailureCode::NotADate, "Line 11 of halmoor.sdf, \"\", is not a date"},
        {{"20 January 2027", "League", "Halmoor FC vs Yarrowby", "TBC"}, FailureCode::NotATime,
         "Line 14 of halmoor.sdf, \"TBC\", is not a kick-off time"},
        {{"20 January 2027", "League", "vs Yarrowby"}, FailureCode::MatchLineNotSplit,
         "Line 13 of halmoor.sdf, \"vs Yarrowby\", is not a match line"},
        {{"20 January 2027", "League", "Halmoor FC vs"}, FailureCode::MatchLineNotSplit, "Line 13"},
    };
    for (const Case& c : cases) {
        const Section s = readSection({good, past, c.bad, good}, kNoon16Jan);
        ASSERT_TRUE(s.failure.has_value()) << c.where;
        EXPECT_EQ(s.failure->kind, FailureKind::Other);
        EXPECT_EQ(s.failure->code, c.code);
        EXPECT_EQ(s.failure->source, "readFixtureSection");
        EXPECT_NE(s.failure->description.find(c.where), std::string::npos) << s.failure->description;
        // The good fixture behind the bad one is not reached, and the warnings are left out
        // because they follow only after the terminator.
        EXPECT_EQ(s.count, 1) << "the first fixture stays; no warning is added for the past one";
    }
}

TEST(ReadFixtureSection, EndingInsideTheSectionIsReadPastTheEnd) {
    const std::string group = "20 January 2027\r\nLeague\r\nHalmoor FC vs Yarrowby\r\n15:00\r\nHome\r\n";
    // The text ends after a whole fixture, after two lines of the next one, and before anything at
    // all. Without the terminator each of these is a failure, even where the fixtures themselves
    // are complete.
    for (const std::string& bytes : {group, group + "20 January 2027\r\nLeague\r\n", std::string()}) {
        std::istringstream in(bytes);
        sim::SimPlatform platform;
        LineReader reader(in);
        std::vector<std::string> messages;
        std::int16_t count = 0;
        const auto failure = readFixtureSection(reader, platform, {}, 0, messages, count);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind, FailureKind::ReadPastEnd);
        EXPECT_EQ(failure->code, 62);
    }
}

TEST(ReadFixtureSection, CountsWarningsAgainstTheCapacity) {
    // The list holds 100 messages. With 99 current fixtures the first warning takes the last place
    // and the second one finds none, which is reported as a full list.
    std::vector<FixtureLines> fixtures(99, FixtureLines{"20 January 2027"});
    fixtures.push_back(FixtureLines{"1 January 2027"});
    const Section room = readSection(fixtures, kNoon16Jan);  // 99 current, 1 past: one warning fits
    ASSERT_TRUE(room.failure.has_value());
    EXPECT_EQ(room.failure->code, FailureCode::FixtureListFull);
    EXPECT_EQ(room.count, 100);
    EXPECT_EQ(room.messages[99], SomeFixturesPastWarning);

    // Now the fixtures alone fill the list. Already the first warning fails, and the last message
    // is still a fixture.
    fixtures.insert(fixtures.begin(), FixtureLines{"20 January 2027"});  // 100 current, 1 past
    const Section full = readSection(fixtures, kNoon16Jan);
    ASSERT_TRUE(full.failure.has_value());
    EXPECT_EQ(full.failure->code, FailureCode::FixtureListFull);
    EXPECT_EQ(full.count, 100);
    EXPECT_NE(full.messages[99], SomeFixturesPastWarning);
}

}  // namespace
}  // namespace fs
