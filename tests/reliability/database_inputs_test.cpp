// Bad databases, and what a person sees for each when the saver starts: the substitute
// message alone in the rotation, or the error box with its code. The file is never changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "database/database_text.h"
#include "database/load_failure.h"
#include "isolation.h"
#include "row_name.h"
#include "saver_start.h"
#include "startup/product_identity.h"
#include "support/temp_folder.h"

namespace fs {
namespace {

namespace stdfs = std::filesystem;
using test::DatabaseText;
using test::FixtureLines;
using test::TempFolder;
using ID = ProductIdentity;

// These four texts are compared whole with the catalogue's messages, so a change of wording in the
// program, even of a full stop, has to be made here too.
const std::string kNotFound = "The Halmoor team information database could not be found.";
const std::string kNotAccessible = "Could not access database.";
const std::string kCorrupted = "The database is corrupted.";
const std::string kNewer = "The database requires a newer version of this screensaver.";

// The base that the rows spoil in one place each. Its texts are also the markers given to
// cutBefore, and its two fixtures are the 2 in loads(2), so a change here reaches many rows.
DatabaseText goodDatabase() {
    DatabaseText db;
    db.specials = {{"Halmoor FC vs Brackenholt Rovers", "DERBY DAY!"}};
    db.fixtures = {{"16 January 2027", "League", "Brackenholt Rovers vs Halmoor FC", "15:00"},
                   {"23 January 2027", "Cup", "Halmoor FC vs Wrexby", "19:45"}};
    db.trivia = {"Founded in 1889.", "Nicknamed the Cutters."};
    db.ads = {"Tanner's Bakery", "Moorside Motors"};
    return db;
}

std::string goodBytes() { return goodDatabase().bytes(); }

// The good database cut just before the first occurrence of `marker`.
std::string cutBefore(const std::string& marker) {
    const std::string bytes = goodBytes();
    // A marker that is not in the file makes find return npos, and substr then gives the whole
    // good database. A row whose marker no longer matches therefore loads normally and fails,
    // rather than passing on a cut that never happened.
    return bytes.substr(0, bytes.find(marker));
}

// The teams are numbered from 0, so 101 fixtures run from "Team 0" to "Team 100": they share one
// date and differ only in the opponent.
std::vector<FixtureLines> fixturesFrom(int count, const std::string& date) {
    std::vector<FixtureLines> f;
    for (int i = 0; i < count; ++i) f.push_back({date, "League", "Halmoor FC vs Team " + std::to_string(i), "15:00"});
    return f;
}

// Numbered from 1, like the catalogue's own trivia(n) and ad(n): with 100 lines, trivia(100) is
// "Trivia 100".
std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(stem + " " + std::to_string(i));
    return lines;
}

// Bytes that are no text: every value but CR, from a fixed sequence so the row never changes.
std::string binaryBytes(std::size_t size) {
    std::string out;
    // The state of a xorshift generator must not start at zero, because shifts and XORs of zero
    // give zero again and the bytes would all be NUL.
    std::uint32_t x = 2463534242u;
    while (out.size() < size) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const char c = static_cast<char>(x & 0xFF);
        // A dropped CR does not count towards the size, so the loop draws another byte and the
        // result still has exactly the length asked for.
        if (c != '\r') out += c;
    }
    return out;
}

// What a start should lead to. The test looks at the substitute first, then at the error code, and
// compares the fixture count only when both are empty, so a row sets one of the three through the
// helpers below.
struct Outcome {
    std::optional<std::string> substitute;  // the one message of the rotation, no box
    std::optional<int> errorCode;           // else the error box with this code
    // Else a normal load; then this many fixture messages.
    int fixtures = 0;
};

// One bad or borderline database. The path that make returns need not exist: FolderMissing names a
// folder inside the temporary one that was never created.
struct Row {
    const char* name;
    const char* input;  // what the file holds, as docs/reliability.md lists it
    std::function<std::string(TempFolder&)> make;  // makes the program folder, returns its path
    Outcome outcome;
    std::function<void(const MessageCatalogue&)> more;  // what else the row checks
};

// The builder is taken by value and copied into the returned function, which outlives this call.
// The bytes are made only when the row's test runs, not while the table is being set up.
std::function<std::string(TempFolder&)> file(std::function<std::string()> bytes) {
    return [bytes](TempFolder& t) {
        t.write(ID::DATABASE_FILE, bytes());
        return t.path();
    };
}

Outcome substitute(const std::string& message) { return {message, std::nullopt, 0}; }
Outcome errorBox(int code) { return {std::nullopt, code, 0}; }
Outcome loads(int fixtures) { return {std::nullopt, std::nullopt, fixtures}; }

// The table copies the message strings while it is initialised, and objects in one source file are
// initialised in the order they are defined. It must therefore stay below those strings.
const Row kRows[] = {
    {"Missing", "no database beside the program", [](TempFolder& t) { return t.path(); }, substitute(kNotFound), {}},
    {"FolderMissing", "the program folder itself is gone",
     [](TempFolder& t) { return t.file("gone"); }, substitute(kNotAccessible), {}},
    {"Empty", "0 bytes", file([] { return std::string(); }), substitute(kCorrupted), {}},
    {"CutInTheHeader", "ends after line 3", file([] { return cutBefore("3\r\n"); }), substitute(kCorrupted), {}},
    {"CutInSpecialFixtures", "ends after a teams line, before its note",
     file([] { return cutBefore("DERBY DAY!"); }), substitute(kCorrupted), {}},
    {"CutInAFixture", "ends inside a fixture's five lines", file([] { return cutBefore("19:45"); }),
     substitute(kCorrupted), {}},
    {"CutInTrivia", "no \"End Trivia\"", file([] { return cutBefore("End Trivia"); }), substitute(kCorrupted), {}},
    {"CutInAds", "no \"End Ads\": the ads read stay", file([] { return cutBefore("End Ads"); }),
     substitute(kCorrupted), [](const MessageCatalogue& c) {
         // In a complete file the count includes the "End Ads" line, so the two good ads would
         // give 3. Here that line was cut away and the count stays at the 2 ads read.
         EXPECT_EQ(c.adCount, 2);
         EXPECT_EQ(c.ad(2), "Moorside Motors");
         EXPECT_EQ(c.specialCount, 1);
     }},
    {"LfOnly", "lines end in LF alone: one long line", file([] {
         // Together with CrOnly this fixes the rule for line ends: a CR ends a line even without
         // an LF, while an LF without a CR does not.
         DatabaseText db = goodDatabase();
         db.lineEnd = "\n";
         return db.bytes();
     }),
     substitute(kCorrupted), {}},
    {"CrOnly", "lines end in a lone CR", file([] {
         DatabaseText db = goodDatabase();
         db.lineEnd = "\r";
         return db.bytes();
     }),
     loads(2), {}},
    {"Binary", "64 KiB of bytes that are no text, no CR", file([] { return binaryBytes(65536); }),
     substitute(kCorrupted), {}},
    {"BinaryAfterTheHeader", "a good header, then 4 KiB of binary without a CR", file([] {
         // The marker is the teams line of the special fixture, the first place where "Halmoor FC"
         // comes before "Brackenholt", so the binary bytes stand where that line should be.
         return cutBefore("Halmoor FC vs Brackenholt") + binaryBytes(4096);
     }),
     substitute(kCorrupted), {}},
    {"NulsInsideLines", "NUL and other control bytes inside trivia and ads: kept as written", file([] {
         DatabaseText db = goodDatabase();
         // The length is given because a plain literal would stop at the first NUL. The characters
         // make 7 + 1 + 2 + 1 + 5 = 16, and 17 takes in the literal's closing NUL as well, so the
         // line ends in one. The literal is split after \x01 because the digits of 1889 would
         // otherwise be read as part of the hex escape.
         db.trivia[0] = std::string("Founded\0in\x01" "1889.", 17);
         db.ads[1] = std::string("\0", 1);
         return db.bytes();
     }),
     loads(2), [](const MessageCatalogue& c) {
         EXPECT_EQ(c.trivia(1), std::string("Founded\0in\x01" "1889.", 17));
         // A line holding a single NUL must come back as a string of length 1, not as an empty
         // one.
         EXPECT_EQ(c.ad(2), std::string("\0", 1));
     }},
    {"NewerVersion", "line 6 is \"2\"", file([] {
         DatabaseText db = goodDatabase();
         db.requiredVersion = "2";
         return db.bytes();
     }),
     substitute(kNewer), {}},
    {"ElevenSpecialFixtures", "11 special fixtures (10 fit)", file([] {
         // The ten that fit are kept and counted; the eleventh brings the error box.
         DatabaseText db = goodDatabase();
         db.specials.clear();
         for (int i = 1; i <= 11; ++i) db.specials.push_back({"Halmoor FC vs Team " + std::to_string(i), "Note"});
         return db.bytes();
     }),
     errorBox(FailureCode::TooManySpecialFixtures), [](const MessageCatalogue& c) { EXPECT_EQ(c.specialCount, 10); }},
    {"HundredAndOneFixtures", "101 current fixtures (100 fit)", file([] {
         DatabaseText db = goodDatabase();
         db.fixtures = fixturesFrom(101, "20 February 2027");
         return db.bytes();
     }),
     errorBox(FailureCode::FixtureListFull), [](const MessageCatalogue& c) { EXPECT_EQ(c.fixtureCount, 100); }},
    {"HundredTriviaLines", "100 trivia lines and \"End Trivia\" (99 fit)", file([] {
         DatabaseText db = goodDatabase();
         db.trivia = numbered("Trivia", 100);
         return db.bytes();
     }),
     errorBox(FailureCode::TriviaListFull), [](const MessageCatalogue& c) {
         // The end line takes a place in the list too. With 99 lines it is the hundredth entry and
         // fits; here the hundredth place already holds "Trivia 100" and nothing is left for "End
         // Trivia".
         EXPECT_EQ(c.triviaCount, 100);
         EXPECT_EQ(c.trivia(100), "Trivia 100");
     }},
    {"HundredAdLines", "100 ad lines and \"End Ads\" (99 fit)", file([] {
         DatabaseText db = goodDatabase();
         db.ads = numbered("Ad", 100);
         return db.bytes();
     }),
     errorBox(FailureCode::AdListFull), [](const MessageCatalogue& c) {
         EXPECT_EQ(c.adCount, 100);
         // 100 ads from the file and the 3 built-in ones make 103, so a full list does not cost
         // the built-in ads their place.
         EXPECT_EQ(c.adMessages.size(), 103u) << "the built-in ads still come behind";
     }},
    {"FullListsFit", "exactly 10 special fixtures, 100 fixtures, 99 trivia and 99 ads", file([] {
         DatabaseText db = goodDatabase();
         db.specials.clear();
         for (int i = 1; i <= 10; ++i) db.specials.push_back({"Halmoor FC vs Team " + std::to_string(i), "Note"});
         db.fixtures = fixturesFrom(100, "20 February 2027");
         db.trivia = numbered("Trivia", 99);
         db.ads = numbered("Ad", 99);
         return db.bytes();
     }),
     loads(100), [](const MessageCatalogue& c) {
         // 99 lines and their end line make 100, the highest count that still loads without a box.
         EXPECT_EQ(c.triviaCount, 100);
         EXPECT_EQ(c.adCount, 100);
     }},
    {"NotADate", "a date line that is no date", file([] {
         DatabaseText db = goodDatabase();
         // The second fixture is spoilt, not the first, so the row also shows that the one before
         // it was already counted when the load stopped.
         db.fixtures[1].date = "next Saturday";
         return db.bytes();
     }),
     errorBox(FailureCode::NotADate), [](const MessageCatalogue& c) { EXPECT_EQ(c.fixtureCount, 1); }},
    {"FolderInsteadOfFile", "a folder named halmoor.sdf",
     [](TempFolder& t) {
         stdfs::create_directory(t.file(ID::DATABASE_FILE));
         return t.path();
     },
     errorBox(FailureCode::NotAFile), {}},
    {"FifoInsteadOfFile", "a FIFO named halmoor.sdf that nobody writes to",
     [](TempFolder& t) {
         // Opening it without O_NONBLOCK would wait for a writer for ever.
         ::mkfifo(t.file(ID::DATABASE_FILE).c_str(), 0644);
         return t.path();
     },
     errorBox(FailureCode::NotAFile), {}},
    {"ReadFails", "the system fails to read the file (a link to a file that cannot be read)",
     [](TempFolder& t) {
         // Reading this file fails with EIO, for root as well.
         stdfs::create_symlink("/proc/self/mem", t.file(ID::DATABASE_FILE));
         return t.path();
     },
     errorBox(FailureCode::ReadError), {}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Row's namespace.
// Without it a failing row would be printed as raw bytes instead of by its name.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class BadDatabase : public ::testing::TestWithParam<Row> {};

TEST_P(BadDatabase, ShowsItsMessageAndLosesNothing) {
    const Row& row = GetParam();
    TempFolder temp;
    const std::string folder = row.make(temp);
    // Taken after make has built its input and before the saver starts. It covers the temporary
    // folder rather than the path under test, so a missing program folder that the saver created
    // would show up as a change.
    const auto before = test::snapshot(temp.path());

    const test::SaverStart seen = test::startSaverOn(folder);
    const MessageCatalogue& c = seen.catalogue;
    const Outcome& expected = row.outcome;
    EXPECT_TRUE(seen.windowShown) << "the saver goes on whatever the database";
    EXPECT_EQ(seen.shown.size(), 5u) << "messages at 1.5, 3, 10, 17 and 24 seconds";
    if (expected.substitute) {
        EXPECT_TRUE(seen.boxes.empty()) << "no box beside a substitute message";
        // Fixtures and trivia must each hold the substitute and nothing else. The ads are left out
        // of this check, since those read before the fault may remain.
        EXPECT_EQ(c.fixtureMessages, std::vector<std::string>{*expected.substitute});
        EXPECT_EQ(c.triviaMessages, std::vector<std::string>{*expected.substitute});
        // The rotation shows the substitute, or an ad: a built-in one, or one read before the fault.
        for (const std::string& m : seen.shown)
            EXPECT_TRUE(m == *expected.substitute ||
                        std::find(c.adMessages.begin(), c.adMessages.end(), m) != c.adMessages.end())
                << m;
    } else if (expected.errorCode) {
        // An assertion that ends the test, because the lines below index the first box.
        ASSERT_EQ(seen.boxes.size(), 1u);
        EXPECT_EQ(seen.boxes[0]["style"].asNumber(), 64);
        const std::string text = seen.boxes[0]["text"].asString();
        // The line break after the number is part of the search: without it, code 5 would also be
        // found in "Error code: 53".
        EXPECT_NE(text.find("\r\nError code: " + std::to_string(*expected.errorCode) + "\r\n"), std::string::npos)
            << text;
    } else {
        EXPECT_TRUE(seen.boxes.empty());
        EXPECT_EQ(c.fixtureCount, expected.fixtures);
        // The counts include the closing line, so the last counted entry is the end marker itself.
        // This shows that the list was read to its end.
        EXPECT_EQ(c.trivia(c.triviaCount), "End Trivia");
        EXPECT_EQ(c.ad(c.adCount), "End Ads");
    }
    EXPECT_EQ(c.adMessages.size(), static_cast<std::size_t>(c.adCount) + 3) << "the built-in ads are always there";
    // The cursor counts from 1, so an empty list has no valid position and the range is checked
    // only when fixtures were loaded.
    if (c.fixtureCount > 0) {
        EXPECT_GE(c.fixtureCursor, 1);
        EXPECT_LE(c.fixtureCursor, c.fixtureCount);
    }
    // Rows without further checks leave this empty, and calling an empty std::function throws.
    if (row.more) row.more(c);
    EXPECT_EQ(test::snapshot(temp.path()), before) << "the saver changed the program folder";
}

// These run as the suite "Rows/BadDatabase", so the plain TESTs named BadDatabase below form a
// separate suite and do not use the parameterised class.
INSTANTIATE_TEST_SUITE_P(Rows, BadDatabase, ::testing::ValuesIn(kRows), test::RowName());

TEST(BadDatabase, AFileNobodyMayReadShowsTheErrorBox) {
    if (test::runningAsRoot()) GTEST_SKIP() << "root reads any file; ReadFails covers a file that cannot be read";
    TempFolder temp;
    temp.write(ID::DATABASE_FILE, goodBytes());
    // Only the file loses its permissions, not its folder. The name can still be found and it is
    // the opening that is refused, which is what separates this code from the missing-file
    // message.
    stdfs::permissions(temp.file(ID::DATABASE_FILE), stdfs::perms::none);
    const test::SaverStart seen = test::startSaverOn(temp.path());
    ASSERT_EQ(seen.boxes.size(), 1u);
    EXPECT_NE(seen.boxes[0]["text"].asString().find("Error code: " + std::to_string(FailureCode::CannotOpen)),
              std::string::npos);
}

// The loader writes nothing, so a folder nobody may write to loads as any other. For root
// the folder is made read-only by a mount, in a child process of its own.
TEST(BadDatabase, AReadOnlyProgramFolderLoadsNormally) {
    TempFolder temp;
    temp.write(ID::DATABASE_FILE, goodBytes());
    const std::string folder = temp.path();
    // The scenario reports its findings as text, because a GoogleTest failure recorded in a child
    // process would not reach the parent. An empty report means that all its checks held.
    const auto scenario = [folder] {
        test::Checks checks;
        const test::SaverStart seen = test::startSaverOn(folder);
        checks.expect(seen.boxes.empty(), "a box was shown");
        checks.expect(seen.shown.size() == 5, "the saver did not show its messages");
        checks.expect(seen.catalogue.fixtureCount == 2, "the fixtures did not load");
        return checks.report();
    };
    const test::ChildResult r = test::runInChild(
        [folder] {
            if (!test::runningAsRoot()) {
                // Read and search rights without write: the database can be found and opened, but
                // nothing can be created, renamed or deleted in the folder.
                stdfs::permissions(folder, stdfs::perms::owner_read | stdfs::perms::owner_exec);
                return std::string();
            }
            // Permission bits do not hold root back, so for root the folder itself has to refuse
            // writes.
            return test::makeFolderReadOnly(folder);
        },
        scenario);
    if (!r.ran) GTEST_SKIP() << "cannot make a read-only folder here: " << r.skipped;
    EXPECT_EQ(r.report, "");
}

// A FIFO and a good database swapped in a loop at the database's name: every start ends its
// load at once, with the catalogue or the not-a-file box, and never waits for a writer.
TEST(BadDatabase, AFifoSwappedWithTheFileInALoopNeverStallsAStart) {
    TempFolder temp;
    const std::string database = temp.file(ID::DATABASE_FILE);
    temp.write("good.sdf", goodBytes());
    ASSERT_EQ(::mkfifo(temp.file("fifo").c_str(), 0644), 0);
    const pid_t swapper = fork();
    ASSERT_GE(swapper, 0);
    // The child never leaves this loop and so never returns into the test runner; the SIGKILL
    // further down is what ends it.
    if (swapper == 0) {
        // Each turn puts one or the other at the name; only this child ever writes the folder.
        for (;;) {
            // The link is made under a spare name and renamed over the database, which replaces it
            // in one step, so once the first is in place no start finds the name empty. The two
            // must alternate: renaming one link over another link to the same file does nothing
            // and leaves ".next" behind, and the next link would then fail.
            for (const char* which : {"good.sdf", "fifo"})
                if (::link(temp.file(which).c_str(), (database + ".next").c_str()) == 0)
                    ::rename((database + ".next").c_str(), database.c_str());
        }
    }
    const std::string folder = temp.path();
    const test::ChildResult r = test::runInChild(
        [] {
            // The limit covers all 150 starts together, about 130 ms each, and has to be set in
            // the process that runs them.
            alarm(20);  // a start that waits for a writer never comes back
            return std::string();
        },
        [folder] {
            test::Checks checks;
            int loaded = 0, refused = 0;
            for (int start = 0; start < 150; ++start) {
                const test::SaverStart seen = test::loadAsTheSaverDoes(folder);
                // The fixture count is needed as well as the absence of a box, because a load that
                // fell back to a substitute message shows no box either.
                if (seen.boxes.empty() && seen.catalogue.fixtureCount == 2) ++loaded;
                else if (seen.boxes.size() == 1 &&
                         seen.boxes[0]["text"].asString().find("Error code: " + std::to_string(FailureCode::NotAFile)) !=
                             std::string::npos)
                    ++refused;
            }
            checks.expect(loaded + refused == 150, std::to_string(150 - loaded - refused) + " starts saw something else");
            return checks.report();
        });
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    // Checked only after the swapper has been killed and reaped, so a failure here leaves no
    // process looping behind the test.
    ASSERT_TRUE(r.ran) << r.skipped;
    EXPECT_EQ(r.report, "");
}

}  // namespace
}  // namespace fs
