/*
 * Runs loadDatabase on generated database texts through a simulated platform and checks the
 * catalogue it fills and the events it causes. loadBytes puts the bytes into a temporary folder
 * and passes that to loadFrom, which also checks the conditions that hold after success and
 * failure alike. Failures come in two kinds: those with their own message replace the fixture and
 * trivia lists (expectSubstitute), the others show one box and keep what was stored so far
 * (errorBoxText). Many tests start from fullDatabase and alter one part, so the expected counts
 * follow from its two special fixtures, three fixtures, three trivia lines and five ads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "database/builtin_ads.h"
#include "database/loader.h"
#include "caps_database.h"
#include "database_text.h"
#include "platform/sim/sim_platform.h"
#include "startup/product_identity.h"
#include "startup/settings_files.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs {
namespace {

using test::DatabaseText;
using test::FixtureLines;
using test::TempFolder;
using ID = ProductIdentity;

const std::string kNotFound = "The Halmoor team information database could not be found.";
const std::string kNotAccessible = "Could not access database.";
const std::string kCorrupted = "The database is corrupted.";
const std::string kNewer = "The database requires a newer version of this screensaver.";

// The same date as the first fixture of fullDatabase, which is why that one is expected to carry
// "**TODAY!**".
const LocalDateTime kDay{2027, 1, 16, 12, 0, 0, 0};

// Open files of this process, where the system lists them; -1 elsewhere.
int openFileCount() {
#ifdef _WIN32
    // Under wine a /proc would be the emulator's own, whose files come and go by themselves.
    return -1;
#endif
    // With an error code the file system calls report a failure instead of throwing. Where the
    // count is -1, it is -1 before and after the load, so the comparison in loadFrom passes
    // without testing anything.
    std::error_code ec;
    if (!std::filesystem::is_directory("/proc/self/fd", ec)) return -1;
    int n = 0;
    // The iterator holds a descriptor of its own while it runs, and that one is counted too. Both
    // counts in loadFrom include it, so only their difference has a meaning.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

// Holds a copy of the platform's events, because the platform itself is gone when loadFrom
// returns.
struct Loaded {
    MessageCatalogue catalogue;
    std::vector<sim::Json> events;
};

Loaded loadFrom(const std::string& folder, LocalDateTime now = kDay, DateOrder order = DateOrder::DMY) {
    sim::SimConfig config;
    config.folder = folder;
    config.start = now;
    config.dateOrder = order;
    sim::SimPlatform platform(config);
    Loaded out;
    // A value other than a likely starting value, so that a loader resetting the cursor would be
    // noticed.
    out.catalogue.fixtureCursor = 7;
    // Counted after the platform is built, so that a difference can only come from the load
    // itself.
    const int filesBefore = openFileCount();
    loadDatabase(platform, out.catalogue);
    EXPECT_EQ(openFileCount(), filesBefore) << "the database is closed on every path";
    EXPECT_EQ(out.catalogue.fixtureCursor, 7) << "the loader leaves the cursor alone";
    const MessageCatalogue& c = out.catalogue;
    // The counts are signed; a negative one would turn into a huge size here and fail the
    // comparison. List and count agree only straight after loading, since appendBuiltInAds
    // lengthens the ad list without raising its count.
    EXPECT_EQ(static_cast<std::size_t>(c.fixtureCount), c.fixtureMessages.size());
    EXPECT_EQ(static_cast<std::size_t>(c.triviaCount), c.triviaMessages.size());
    EXPECT_EQ(static_cast<std::size_t>(c.adCount), c.adMessages.size());
    EXPECT_EQ(static_cast<std::size_t>(c.specialCount), c.specialFixtures.size());
    out.events = platform.events();
    return out;
}

Loaded loadBytes(const std::string& bytes, LocalDateTime now = kDay, DateOrder order = DateOrder::DMY) {
    TempFolder folder;
    folder.write(ID::DATABASE_FILE, bytes);
    return loadFrom(folder.path(), now, order);
}

// Special fixtures and ads are left to the caller: what was read of them before the failure stays,
// so their counts differ from case to case.
void expectSubstitute(const Loaded& l, const std::string& message, const std::string& why) {
    EXPECT_EQ(l.catalogue.fixtureMessages, std::vector<std::string>{message}) << why;
    EXPECT_EQ(l.catalogue.triviaMessages, std::vector<std::string>{message}) << why;
    EXPECT_EQ(l.catalogue.fixtureCount, 1) << why;
    EXPECT_EQ(l.catalogue.triviaCount, 1) << why;
    EXPECT_TRUE(l.events.empty()) << why << ": no box for a failure with its own message";
}

// The one error box of an other failure; returns its text.
std::string errorBoxText(const Loaded& l) {
    EXPECT_EQ(l.events.size(), 1u);
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // string, so an empty list has to be caught before the first event is taken.
    if (l.events.empty()) return "";
    const sim::Json& box = l.events[0];
    EXPECT_EQ(box["kind"].asString(), "messagebox");
    EXPECT_EQ(box["style"].asNumber(), 64);
    EXPECT_EQ(box["title"].asString(), "An error occurred - contact Marrowfen Entertainment UK tech support");
    return box["text"].asString();
}

// The line ends on both sides make a search match the whole number: without the last one, a search
// for code 102 would also find "Error code: 1020".
std::string errorCodeLine(int code) { return "\r\nError code: " + std::to_string(code) + "\r\n"; }

DatabaseText fullDatabase() {
    DatabaseText db;
    // The first entry names its teams in the opposite order to the first fixture, so its note is
    // found only if the pair is matched either way round.
    db.specials = {{"Halmoor FC vs Brackenholt Rovers", "DERBY DAY!"}, {"Harrowmere vs Halmoor FC", "Top of the table"}};
    // The dates and times are written in different forms on purpose: the loader has to understand
    // them, but shows them as they stand in the file.
    db.fixtures = {{"16 January 2027", "League", "Brackenholt Rovers vs Halmoor FC", "15:00"},
                   {"23 January 2027", "Cup", "Halmoor FC vs Wrexby", "19:45"},
                   {"2027-02-06", "League", "Harrowmere vs Halmoor FC", "3 PM"}};
    db.trivia = {"Founded in 1889.", "Nicknamed the Cutters.", "Fellside Park since 1903."};
    // The literal is split after \xA3 because a hex escape takes in every hex digit that follows,
    // and "29" would become part of it.
    db.ads = {"Tanner's Bakery", "Moorside Motors: MOT from \xA3" "29.99", "The Peat Cutter's Arms", "Fellside Fitness",
              "Hesketh Removals"};
    return db;
}

TEST(LoadDatabase, FillsTheCatalogueFromACompleteFile) {
    const Loaded l = loadBytes(fullDatabase().bytes());
    const MessageCatalogue& c = l.catalogue;
    EXPECT_TRUE(l.events.empty());
    ASSERT_EQ(c.specialCount, 2);
    EXPECT_EQ(c.specialFixtures[0].note, "DERBY DAY!");
    EXPECT_EQ(c.specialFixtures[0].firstTeam, "Halmoor FC");
    EXPECT_EQ(c.specialFixtures[0].secondTeam, "Brackenholt Rovers");
    EXPECT_EQ(c.specialFixtures[1].firstTeam, "Harrowmere");
    ASSERT_EQ(c.fixtureCount, 3);
    // The note comes first, then the heading with a weekday worked out from the date, then the
    // match and its kick-off. The second fixture has no matching special fixture and so starts
    // with its heading.
    EXPECT_EQ(c.fixture(1),
              "DERBY DAY!\r\nLeague - Saturday, 16 January 2027\r\nBrackenholt Rovers vs Halmoor FC - K/O: 15:00 **TODAY!**");
    EXPECT_EQ(c.fixture(2), "Cup - Saturday, 23 January 2027\r\nHalmoor FC vs Wrexby - K/O: 19:45");
    EXPECT_EQ(c.fixture(3), "Top of the table\r\nLeague - Saturday, 2027-02-06\r\nHarrowmere vs Halmoor FC - K/O: 3 PM");
    EXPECT_EQ(c.triviaMessages, (std::vector<std::string>{"Founded in 1889.", "Nicknamed the Cutters.",
                                                           "Fellside Park since 1903.", "End Trivia"}));
    // Three facts and the stored "End Trivia" make four; the ads below come to 5 + 1 = 6 in the
    // same way.
    EXPECT_EQ(c.triviaCount, 4);
    ASSERT_EQ(c.adCount, 6);
    EXPECT_EQ(c.ad(2), "Moorside Motors: MOT from \xA3" "29.99");
    EXPECT_EQ(c.ad(6), "End Ads");
}

TEST(LoadDatabase, NeedsANewerProgramOnlyWhenLineSixSortsAfterTheVersion) {
    struct Case {
        const char* line6;
        bool newer;
    };
    // The line is compared as text, not as a number. Against "1", both "10" and "1 " sort after it
    // as longer strings with the same start, while "01" and " 2" sort before it because '0' and
    // the space come before '1'.
    const Case cases[] = {{"1", false},  {"0", false},   {"01", false}, {" 2", false}, {"", false},
                          {"2", true},   {"10", true},   {"1.0", true}, {"A", true},   {"1 ", true},
                          {"\xA3", true}};  // compared by character code, high bytes last
    for (const Case& c : cases) {
        DatabaseText db = fullDatabase();
        db.requiredVersion = c.line6;
        const Loaded l = loadBytes(db.bytes());
        if (c.newer) {
            expectSubstitute(l, kNewer, std::string("line 6 \"") + c.line6 + "\"");
            // The version is checked before any section is stored, so even the special fixtures,
            // which stand early in the file, are absent.
            EXPECT_EQ(l.catalogue.specialCount, 0);
            EXPECT_EQ(l.catalogue.adCount, 0);
        } else {
            EXPECT_EQ(l.catalogue.fixtureCount, 3) << "line 6 \"" << c.line6 << "\"";
            EXPECT_TRUE(l.events.empty());
        }
    }
}

TEST(LoadDatabase, MissingFileGivesItsMessageAndNoAds) {
    TempFolder folder;
    // The folder exists and only the file is absent; a missing folder gives a different message,
    // as the next test shows.
    const Loaded l = loadFrom(folder.path());
    expectSubstitute(l, kNotFound, "no file");
    EXPECT_EQ(l.catalogue.adCount, 0);
    EXPECT_EQ(l.catalogue.specialCount, 0);
}

TEST(LoadDatabase, UnreachableFolderOrUnusableNameIsNotAccessible) {
    TempFolder folder;
    folder.write("plain-file", "x");
    const std::string cases[] = {
        folder.file("no-such-folder"),                       // the folder is missing (76)
        folder.file("no-such-folder") + "/deeper",
        folder.file("plain-file"),                           // a file stands where the folder should be (76)
        folder.path() + "/" + std::string(300, 'n'),        // a name the system cannot use (52)
    };
    for (const std::string& where : cases) {
        const Loaded l = loadFrom(where);
        // Cut to 80 characters so that the 300-letter name does not flood the failure output.
        expectSubstitute(l, kNotAccessible, where.substr(0, 80));
        EXPECT_EQ(l.catalogue.adCount, 0);
    }
}

TEST(LoadDatabase, AFileThatCannotBeOpenedShowsTheErrorBox) {
    TempFolder folder;
    // A folder under the database's name makes the path exist without being a readable file, so
    // this must not end as "could not be found".
    std::filesystem::create_directory(folder.file(ID::DATABASE_FILE));
    const Loaded l = loadFrom(folder.path());
    const std::string text = errorBoxText(l);
    EXPECT_NE(text.find(errorCodeLine(FailureCode::NotAFile)), std::string::npos) << text;
    EXPECT_NE(text.find("is a folder"), std::string::npos) << text;
    // An other failure puts no substitute message into the lists; the box is the only sign of it.
    EXPECT_EQ(l.catalogue.fixtureCount, 0);
    EXPECT_EQ(l.catalogue.triviaCount, 0);

#ifndef _WIN32
    if (geteuid() != 0) {  // the superuser reads any file
        TempFolder locked;
        locked.write(ID::DATABASE_FILE, fullDatabase().bytes());
        // The permissions are taken from the file and not from its folder, so the file is still
        // found and only opening it fails.
        std::filesystem::permissions(locked.file(ID::DATABASE_FILE), std::filesystem::perms::none);
        const Loaded denied = loadFrom(locked.path());
        const std::string deniedText = errorBoxText(denied);
        EXPECT_NE(deniedText.find(errorCodeLine(FailureCode::CannotOpen)), std::string::npos) << deniedText;
        EXPECT_EQ(denied.catalogue.fixtureCount, 0);
    }
#endif
}

TEST(LoadDatabase, TheErrorBoxSaysWhatWentWrongAndWhereToReport) {
    DatabaseText db = fullDatabase();
    // Read day first, this is 31 February, which no year has. It belongs to the second fixture, so
    // the first one is already stored when the failure comes.
    db.fixtures[1].date = "31/02/2027";
    const Loaded l = loadBytes(db.bytes());
    EXPECT_EQ(errorBoxText(l),
              "There was an error, but the Halmoor FC Screensaver does not know what to do. Please e-mail the "
              "information below to us and tell us what you were doing at the time (or anything that may have caused "
              "the error).\r\n"
              "Error code: 1020\r\n"
              "Error description: Line 19 of halmoor.sdf, \"31/02/2027\", is not a date (dates are read as "
              "day/month/year, or as in \"16 January 2027\" or \"2027-01-16\").\r\n"
              "Error source: readFixtureSection\r\n"
              "\r\n"
              "Web site: https://mfen.example/football/\r\n"
              "E-mail: support@mfen.example");
    // What was stored before the failure stays; nothing after it is read.
    EXPECT_EQ(l.catalogue.fixtureCount, 1);
    // The special fixtures stand before the fixtures in the file and were complete by then.
    EXPECT_EQ(l.catalogue.specialCount, 2);
    EXPECT_EQ(l.catalogue.triviaCount, 0);
    EXPECT_EQ(l.catalogue.adCount, 0);
}

TEST(LoadDatabase, AFileThatEndsTooSoonIsCorrupted) {
    const std::vector<std::string> lines = fullDatabase().lines();
    // Index of the last line kept: in the header, the special fixtures, the fixtures, the trivia, the ads.
    struct Case {
        std::size_t keep;
        std::int16_t specials;
        std::int16_t ads;
    };
    // The last six lines are the five ads and "End Ads", so keeping this many lines stops right
    // before the first ad.
    const std::size_t adsStart = lines.size() - 6;
    const Case cases[] = {{0, 0, 0}, {5, 0, 0}, {8, 0, 0}, {10, 1, 0}, {13, 2, 0}, {20, 2, 0},
                          {lines.size() - 8, 2, 0}, {adsStart, 2, 0}, {adsStart + 1, 2, 1}, {lines.size() - 2, 2, 4}};
    for (const Case& c : cases) {
        const std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<long>(c.keep));
        const Loaded l = loadBytes(DatabaseText::join(kept));
        const std::string why = "file cut after line " + std::to_string(c.keep);
        // The message replaces what had been read: a cut within the trivia comes after three good
        // fixtures, yet the fixture list must hold only the message.
        expectSubstitute(l, kCorrupted, why);
        EXPECT_EQ(l.catalogue.specialCount, c.specials) << why;
        EXPECT_EQ(l.catalogue.adCount, c.ads) << why;
    }
    // No "End Ads": the ad lines read up to the end stay with their count.
    const Loaded noEndAds = loadBytes(DatabaseText::join(std::vector<std::string>(lines.begin(), lines.end() - 1)));
    expectSubstitute(noEndAds, kCorrupted, "no End Ads");
    EXPECT_EQ(noEndAds.catalogue.adMessages, fullDatabase().ads);
    // Five and not six, because the terminator that would have been stored as the sixth entry was
    // never read.
    EXPECT_EQ(noEndAds.catalogue.adCount, 5);
}

TEST(LoadDatabase, LineEndsOfEveryKind) {
    DatabaseText db = fullDatabase();
    db.lineEnd = "\n";
    // Without a CR the whole file is the first line, and the input ends where the second is
    // expected.
    expectSubstitute(loadBytes(db.bytes()), kCorrupted, "LF only: one single line");

    db.lineEnd = "\r";
    EXPECT_EQ(loadBytes(db.bytes()).catalogue.fixtureCount, 3) << "a lone CR ends a line";

    std::string noLastLineEnd = fullDatabase().bytes();
    // Takes off the final CR LF; "End Ads" must be recognised at the end of the input as well.
    noLastLineEnd.resize(noLastLineEnd.size() - 2);
    const Loaded l = loadBytes(noLastLineEnd);
    EXPECT_TRUE(l.events.empty());
    EXPECT_EQ(l.catalogue.adCount, 6);
    EXPECT_EQ(l.catalogue.ad(6), "End Ads");

    db = fullDatabase();
    db.trivia[0] = "Two\nlines";  // a lone LF belongs to the line
    EXPECT_EQ(loadBytes(db.bytes()).catalogue.trivia(1), "Two\nlines");
}

TEST(LoadDatabase, TerminatorsAreStoredCountedAndRecognisedOnlyWhereTheyStand) {
    DatabaseText db = fullDatabase();
    db.trivia = {};
    db.ads = {};
    Loaded l = loadBytes(db.bytes());
    // An empty section still yields one entry, its terminator.
    EXPECT_EQ(l.catalogue.triviaMessages, std::vector<std::string>{"End Trivia"});
    EXPECT_EQ(l.catalogue.adMessages, std::vector<std::string>{"End Ads"});

    // Near misses are ordinary lines; a terminator text elsewhere is content.
    db = fullDatabase();
    // Here the terminator text stands where a note is expected. It would end the section only in
    // the place of a teams line.
    db.specials = {{"Halmoor FC vs Wrexby", "End special fixtures"}};
    // A trailing space, another case or another section's terminator does not end the trivia, so
    // these four lines and the real terminator give a count of 5. The three ads below give 4
    // likewise.
    db.trivia = {"End Trivia ", "end trivia", "End Ads", "End Fixtures"};
    db.ads = {"End Ads ", "END ADS", "End Trivia"};
    l = loadBytes(db.bytes());
    EXPECT_TRUE(l.events.empty());
    EXPECT_EQ(l.catalogue.specialCount, 1);
    EXPECT_EQ(l.catalogue.specialFixtures[0].note, "End special fixtures");
    EXPECT_EQ(l.catalogue.triviaCount, 5);
    EXPECT_EQ(l.catalogue.trivia(5), "End Trivia");
    EXPECT_EQ(l.catalogue.adCount, 4);

    // The separator after "End Fixtures" is skipped whatever it says.
    db = fullDatabase();
    std::vector<std::string> lines = db.lines();
    const auto endFixtures = std::find(lines.begin(), lines.end(), "End Fixtures");
    *(endFixtures + 1) = "End Trivia";
    l = loadBytes(DatabaseText::join(lines));
    // Had the separator been read as trivia, the section would have ended on it with a count of 1.
    EXPECT_EQ(l.catalogue.triviaCount, 4);
    EXPECT_EQ(l.catalogue.trivia(1), "Founded in 1889.");
}

TEST(LoadDatabase, AnEleventhSpecialFixtureIsAnOtherFailure) {
    DatabaseText db = fullDatabase();
    db.specials.assign(11, {"Halmoor FC vs Wrexby", "note"});
    const Loaded l = loadBytes(db.bytes());
    const std::string text = errorBoxText(l);
    EXPECT_NE(text.find(errorCodeLine(FailureCode::TooManySpecialFixtures)), std::string::npos) << text;
    EXPECT_NE(text.find("Line 28 of halmoor.sdf"), std::string::npos) << text;
    EXPECT_EQ(l.catalogue.specialCount, 10);
    EXPECT_EQ(l.catalogue.fixtureCount, 0);
    EXPECT_EQ(l.catalogue.triviaCount, 0);
    EXPECT_EQ(l.catalogue.adCount, 0);

    // Ten fill the list without failing; only an entry beyond them does.
    db.specials.resize(10);
    EXPECT_EQ(loadBytes(db.bytes()).catalogue.specialCount, 10);
}

TEST(LoadDatabase, ATeamsLineThatCannotBeSplitIsAnOtherFailure) {
    DatabaseText db = fullDatabase();
    // There is no second team after "vs". The entry comes third, so the two good ones before it
    // are kept.
    db.specials.push_back({"Halmoor FC vs", "note"});
    const Loaded l = loadBytes(db.bytes());
    EXPECT_NE(errorBoxText(l).find(errorCodeLine(FailureCode::TeamsLineNotSplit)), std::string::npos);
    EXPECT_EQ(l.catalogue.specialCount, 2);
}

TEST(LoadDatabase, AHundredCurrentFixturesLeaveNoRoomForTheWarning) {
    DatabaseText db = fullDatabase();
    db.fixtures.assign(100, FixtureLines{"20 January 2027"});
    // This date lies before kDay. A fixture that is over is left out, but it makes the loader add
    // a warning behind the others, and after 100 current ones there is no place left for it.
    db.fixtures.push_back(FixtureLines{"1 January 2027"});
    const Loaded l = loadBytes(db.bytes());
    EXPECT_NE(errorBoxText(l).find(errorCodeLine(FailureCode::FixtureListFull)), std::string::npos);
    EXPECT_EQ(l.catalogue.fixtureCount, 100);
    EXPECT_EQ(l.catalogue.triviaCount, 0);

    db.fixtures.pop_back();
    // With the past fixture gone no warning is due, so a list filled to exactly 100 loads without
    // an error.
    const Loaded exactly = loadBytes(db.bytes());
    EXPECT_TRUE(exactly.events.empty());
    EXPECT_EQ(exactly.catalogue.fixtureCount, 100);
}

TEST(LoadDatabase, FullTriviaAndAdListsAreOtherFailures) {
    struct Case {
        std::size_t trivia, ads;
        int code;  // 0: loads
        std::int16_t triviaCount, adCount;
    };
    // The terminator needs a place in the list too. With 99 lines it takes the hundredth and the
    // load succeeds; with 100 lines it finds the list full. Trivia come before ads, so a full
    // trivia list leaves the ad count at 0, while a full ad list keeps all 5 + 1 = 6 trivia
    // entries.
    const Case cases[] = {
        {99, 99, 0, 100, 100},
        {100, 1, FailureCode::TriviaListFull, 100, 0},
        {5, 100, FailureCode::AdListFull, 6, 100},
        {100000, 1, FailureCode::TriviaListFull, 100, 0},  // a huge file is read no further than the full list
    };
    for (const Case& c : cases) {
        DatabaseText db = fullDatabase();
        db.trivia.assign(c.trivia, "A fact");
        db.ads.assign(c.ads, "An ad");
        const Loaded l = loadBytes(db.bytes());
        if (c.code == 0) {
            EXPECT_TRUE(l.events.empty());
        } else {
            EXPECT_NE(errorBoxText(l).find(errorCodeLine(c.code)), std::string::npos) << c.trivia << "/" << c.ads;
        }
        EXPECT_EQ(l.catalogue.triviaCount, c.triviaCount);
        EXPECT_EQ(l.catalogue.adCount, c.adCount);
    }
}

TEST(LoadDatabase, KeepsNoOverlongLineButSkipsThemWhereUnread) {
    DatabaseText db = fullDatabase();
    std::vector<std::string> lines = db.lines();
    lines[1] = std::string(200000, 'h');  // not interpreted: skipped whatever its length
    EXPECT_EQ(loadBytes(DatabaseText::join(lines)).catalogue.fixtureCount, 3);

    // One character over the limit, in a line whose content is kept. It is the second fact, so the
    // count stops at 1.
    db.trivia[1] = std::string(LineReader::DefaultMaxLength + 1, 't');
    const Loaded l = loadBytes(db.bytes());
    EXPECT_NE(errorBoxText(l).find(errorCodeLine(FailureCode::LineTooLong)), std::string::npos);
    EXPECT_EQ(l.catalogue.triviaCount, 1);
}

// The catalogue is kept for the whole run, so each text in it is held at its own length: a
// text built or read by growing a buffer (which doubles) and kept as it stands would hold up to
// twice its length, and a database of long lines would cost far more than its own size.
TEST(LoadDatabase, EveryKeptTextIsHeldAtItsOwnLength) {
    const std::size_t cap = LineReader::DefaultMaxLength;
    const std::string teams = "Halmoor FC vs " + test::longLine("Brackenholt Rovers ", 40000);
    const std::string note = test::longLine("DERBY DAY! ");
    const std::string heading = test::longLine("League ");
    const std::string match = teams;
    DatabaseText db;
    // Both notes are matched to fixtures below, so long notes are also built into fixture texts
    // and not just stored on their own.
    db.specials = {{teams, note}, {"Halmoor FC vs Wrexby", test::longLine("Cup tie ", 3000)}};
    db.fixtures = {{"16 January 2027", heading, match, "15:00", test::longLine("Home ")},
                   {"23 January 2027", test::longLine("Cup ", 700), "Halmoor FC vs Wrexby", "19:45"},
                   {"30 January 2027", "League", "Halmoor FC vs Harrowmere", "15:00"}};
    db.trivia = {test::longLine("Founded in 1889. "), test::longLine("Fellside Park since 1903. ", 20000)};
    db.ads = {test::longLine("Tanner's Bakery "), "Hesketh Removals", test::longLine("Moorside Motors ", cap - 1)};
    const Loaded l = loadBytes(db.bytes());
    const MessageCatalogue& c = l.catalogue;
    ASSERT_TRUE(l.events.empty());
    ASSERT_EQ(c.fixtureCount, 3);
    // The fixture's fifth line, a long one here, does not appear in the text that is kept.
    EXPECT_EQ(c.fixture(1), note + "\r\n" + heading + " - Saturday, 16 January 2027\r\n" + match + " - K/O: 15:00 **TODAY!**");
    EXPECT_EQ(c.fixture(2), test::longLine("Cup tie ", 3000) + "\r\n" + test::longLine("Cup ", 700) +
                                " - Saturday, 23 January 2027\r\nHalmoor FC vs Wrexby - K/O: 19:45");

    // Pointers to the stored strings are needed because a copy would have a capacity of its own
    // and hide the one being tested.
    std::vector<std::pair<std::string, const std::string*>> kept;
    for (int i = 1; i <= c.fixtureCount; ++i) kept.emplace_back("fixture " + std::to_string(i), &c.fixture(i));
    for (int i = 1; i <= c.triviaCount; ++i) kept.emplace_back("trivia " + std::to_string(i), &c.trivia(i));
    for (int i = 1; i <= c.adCount; ++i) kept.emplace_back("ad " + std::to_string(i), &c.ad(i));
    for (const SpecialFixture& s : c.specialFixtures) {
        kept.emplace_back("note of " + s.secondTeam.substr(0, 20), &s.note);
        kept.emplace_back("second team " + s.secondTeam.substr(0, 20), &s.secondTeam);
    }
    // Three fixtures, two facts and their terminator, three ads and theirs, and a note and second
    // team for each of the two special fixtures. The sum guards against a loop that collects
    // nothing and so passes.
    ASSERT_EQ(kept.size(), 3u + 3u + 4u + 4u);
    for (const auto& [name, text] : kept) {
        // Short strings have a fixed capacity inside the object however little they hold, so at
        // least 32 characters are allowed. Long ones get a 32nd of their size: 20000 characters
        // may have 625 to spare, far less than a doubled buffer could leave.
        const std::size_t slack = std::max<std::size_t>(32, text->size() / 32);
        EXPECT_LE(text->capacity(), text->size() + slack)
            << name << ": " << text->size() << " characters held in " << text->capacity();
    }
}

TEST(LoadDatabase, ReloadingStartsFromAnEmptyCatalogue) {
    TempFolder folder;
    folder.write(ID::DATABASE_FILE, fullDatabase().bytes());
    sim::SimConfig config;
    config.folder = folder.path();
    config.start = kDay;
    sim::SimPlatform platform(config);
    MessageCatalogue c;
    loadDatabase(platform, c);
    // Leaves nine ads in the list under a count of six, so the second load has to clear both.
    appendBuiltInAds(c);
    loadDatabase(platform, c);
    EXPECT_EQ(c.fixtureCount, 3);
    EXPECT_EQ(c.adCount, 6);
    // Checked besides the count because a loader that reset only the count would leave 9 + 6 = 15
    // texts here.
    EXPECT_EQ(c.adMessages.size(), 6u);
}

// A platform whose clock says whatever the test lists, one reading per call.
class ListedClockPlatform final : public Platform {
public:
    // The base is held by reference and has to outlive this object. Apart from the clock,
    // questions about the system are passed on to it.
    ListedClockPlatform(sim::SimPlatform& base, std::vector<LocalDateTime> times) : base_(base), times_(std::move(times)) {}
    SizeF measureText(const Font& f, const std::string& t) override { return base_.measureText(f, t); }
    SizeF screenSizeTwips() override { return base_.screenSizeTwips(); }
    void shellOpen(const Form* owner, const std::string& address) override { base_.shellOpen(owner, address); }
    ProgramStart startProgram(const std::string& path) override { return base_.startProgram(path); }
    void showCursor(bool show) override { base_.showCursor(show); }
    bool topLevelWindowExists(const std::string& caption) override { return base_.topLevelWindowExists(caption); }
    bool takeInstanceLock(const std::string& name) override { return base_.takeInstanceLock(name); }
    // The first call gives the first time, and calls beyond the list repeat the last one. The list
    // needs at least one entry; with none, at() throws.
    LocalDateTime now() override {
        ++readings;
        return times_.at(std::min(static_cast<std::size_t>(readings - 1), times_.size() - 1));
    }
    ShortDateForm shortDateForm() override { return base_.shortDateForm(); }
    ShortTimeForm shortTimeForm() override { return base_.shortTimeForm(); }
    std::string programFolder() override { return base_.programFolder(); }
    SizeF imageSizeTwips(const std::string& image) override { return base_.imageSizeTwips(image); }

    int readings = 0;

private:
    // Goes through the base's messageBox without the owner form.
    BoxAnswer showMessageBox(const Form*, const std::string& text, const std::string& title,
                             MessageBoxStyle style) override {
        return base_.messageBox(text, title, style);
    }
    void openWindow(Form&) override {}
    void closeWindow(Form&) override {}
    void endLoop() override {}

    sim::SimPlatform& base_;
    std::vector<LocalDateTime> times_;
};

TEST(LoadDatabase, ReadsTheClockAfreshForEachFixture) {
    TempFolder folder;
    DatabaseText db = fullDatabase();
    db.fixtures = {{"16 January 2027", "A"}, {"16 January 2027", "B"}, {"17 January 2027", "C"}};
    folder.write(ID::DATABASE_FILE, db.bytes());
    sim::SimConfig config;
    // No start time is set, because the loader asks the listed clock and not the simulated one.
    config.folder = folder.path();
    sim::SimPlatform base(config);
    // Midnight passes while the second fixture is read.
    ListedClockPlatform platform(base, {{2027, 1, 16, 23, 59, 59, 0}, {2027, 1, 17, 0, 0, 0, 0}});
    MessageCatalogue c;
    loadDatabase(platform, c);
    // One reading for each fixture. The third call is past the two listed times and gets 17
    // January again.
    EXPECT_EQ(platform.readings, 3);
    // A was current when it was read. B has the same date but is read after midnight and is left
    // out, so C moves up to second place. Two further entries follow because of B, the first
    // starting with "Some".
    ASSERT_EQ(c.fixtureCount, 4);
    EXPECT_EQ(c.fixture(1).substr(0, 4), "A - ");
    EXPECT_EQ(c.fixture(2).substr(0, 4), "C - ");
    EXPECT_NE(c.fixture(2).find("**TODAY!**"), std::string::npos);
    EXPECT_EQ(c.fixture(3).substr(0, 4), "Some");
}

TEST(AppendBuiltInAds, PutsThreeAdsBehindTheCountedOnes) {
    const std::vector<std::string> builtIn = {
        "mfen.example/football",
        "Check out Halmoor FC Screensaver site at\r\nhttps://mfen.example/football/ now!",
        "Get free upgrades for Halmoor FC Screensaver at \r\nhttps://mfen.example/football/\r\n"
        "(Also check out the screensaver setup screen)"};

    Loaded loaded = loadBytes(fullDatabase().bytes());
    appendBuiltInAds(loaded.catalogue);
    // The count stays at six while the list grows to nine, so the built-in ads lie behind the
    // counted ones, from index 6 on.
    EXPECT_EQ(loaded.catalogue.adCount, 6);
    ASSERT_EQ(loaded.catalogue.adMessages.size(), 9u);
    EXPECT_EQ(loaded.catalogue.ad(6), "End Ads");
    EXPECT_EQ(std::vector<std::string>(loaded.catalogue.adMessages.begin() + 6, loaded.catalogue.adMessages.end()),
              builtIn);

    TempFolder empty;
    Loaded failed = loadFrom(empty.path());
    appendBuiltInAds(failed.catalogue);
    // After a missing database nothing is counted, but the three built-in ads are still there, now
    // from index 0.
    EXPECT_EQ(failed.catalogue.adCount, 0);
    EXPECT_EQ(failed.catalogue.adMessages, builtIn);
}

TEST(LoadDatabase, SettingsFilesOpenAfterEveryFailure) {
    // Each failure kind, then the settings files: nothing may still hold the folder's files.
    const std::vector<std::string> databases = {
        "", "halmoor\r\n", DatabaseText::join({"1", "2", "3", "4", "5", "9", "7"}),
        [] {
            // A complete file except for a kick-off that is not a time. The seven short lines
            // above fail earlier, because "9" in line six sorts after the program's version.
            DatabaseText db = fullDatabase();
            db.fixtures[0].kickOff = "soon";
            return db.bytes();
        }()};
    for (const std::string& bytes : databases) {
        TempFolder folder;
        folder.write(ID::DATABASE_FILE, bytes);
        // The result is not used, but loadFrom still makes its own checks, among them the count of
        // open files.
        loadFrom(folder.path());
        EXPECT_TRUE(writeConfigFile(folder.path(), "9"));
        SaverSettings s;
        EXPECT_TRUE(readConfigFile(folder.path(), s));
        EXPECT_EQ(s.delaySeconds, "9");
        std::error_code ec;
        // Windows refuses to delete a file that is open without delete sharing, so this shows a
        // handle left behind there. Elsewhere an open file can be deleted, and the count in
        // loadFrom has to find it.
        std::filesystem::remove(folder.file(ID::DATABASE_FILE), ec);
        EXPECT_FALSE(ec) << ec.message();
    }
}

}  // namespace
}  // namespace fs
