// Bad downloads and bad Windows directories for Gradewell, and what a person sees for each:
// the refusal, the failure message, or the success message with a whole copy installed. A run
// that does not succeed leaves the installed database as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "allocation_counter.h"
#include "database/database_text.h"
#include "isolation.h"
#include "row_name.h"
#include "saver_start.h"
#include "support/temp_folder.h"
#include "tests/support/recorded_gradewell_port.h"
#include "upgrader/gradewell.h"

namespace gradewell {
namespace {

namespace stdfs = std::filesystem;
using fs::test::TempFolder;

// Its first line makes the short name "halmoor", so a download that starts the same way replaces
// this file rather than landing beside it.
const std::string kInstalled = "halmoor\r\nthe database installed before\r\n";

using test::RecordedPort;

enum class Seen { Refusal, Failure, Success };

// Turns the value into a word so that a failed comparison prints "refusal" or "failure" rather
// than raw bytes. The return after the switch covers a value outside the three cases.
std::string nameOf(Seen s) {
    switch (s) {
    case Seen::Refusal: return "refusal";
    case Seen::Failure: return "failure";
    case Seen::Success: return "success";
    }
    return "";
}

struct Outcome {
    std::optional<Seen> seen;  // nothing: not one box of the three
    std::string text;
};

// Runs the upgrader once against a recorded port and tells the result from the title of the box it
// showed.
Outcome runGradewell(const std::string& command, const std::string& windows) {
    RecordedPort port(command, windows);
    entryRoutine(port);
    Outcome r;
    // No box, or two, leaves both members empty. A run that showed a success and then a failure
    // therefore cannot pass for either.
    if (port.boxes.size() != 1) return r;
    r.text = port.boxes[0].text;
    if (port.boxes[0].title == refusalTitle()) r.seen = Seen::Refusal;
    if (port.boxes[0].title == failureTitle()) r.seen = Seen::Failure;
    if (port.boxes[0].title == successTitle()) r.seen = Seen::Success;
    return r;
}

struct Row {
    const char* name;
    const char* input;
    // Makes the download in `downloads` and returns the command text.
    std::function<std::string(TempFolder& downloads)> make;
    Seen seen;
    std::string installedAs;  // for a success: the file name in the Windows directory
};

// Takes a function rather than the bytes, so a row's contents are built when its test calls make,
// not while the table is being initialised. The returned lambda holds its own copy of that
// function because it outlives this call.
std::function<std::string(TempFolder&)> download(std::function<std::string()> bytes) {
    return [bytes](TempFolder& d) {
        d.write("download.sdf", bytes());
        return d.file("download.sdf");
    };
}

// A database whose lines end in LF alone: it has no CR, so all of it is the first line.
std::string lfDatabase(bool withTimes, int triviaLines) {
    fs::test::DatabaseText db;
    db.lineEnd = "\n";
    if (withTimes) db.fixtures = {{"16 January 2027"}};
    // Replaces the default trivia. Each line is 16 characters and an LF, so 20 of them come to 340
    // bytes, past the 252 the rows speak of without counting the rest, while 1 adds just 17.
    db.trivia.assign(static_cast<std::size_t>(triviaLines), "Founded in 1889.");
    return db.bytes();
}

// Rows that do not succeed leave the last field empty, as the test reads it for a success alone.
// Strings that hold a NUL need their length spelled out: "hal\0moor\r\n" is 10 bytes, and without
// the count the string would end after "hal".
const Row kRows[] = {
    {"NoCommandText", "started without a path", [](TempFolder&) { return std::string(); }, Seen::Refusal, ""},
    {"Missing", "the path names no file", [](TempFolder& d) { return d.file("not-there.sdf"); }, Seen::Failure, ""},
    {"QuotedPath", "the path in double quotes", [](TempFolder& d) {
         // The file exists and starts with a good name, so the quotes around its path are what
         // makes this row fail.
         d.write("download.sdf", kInstalled);
         return "\"" + d.file("download.sdf") + "\"";
     },
     Seen::Failure, ""},
    {"Empty", "0 bytes", download([] { return std::string(); }), Seen::Failure, ""},
    {"Folder", "the path names a folder", [](TempFolder& d) { return d.path(); }, Seen::Failure, ""},
    {"Good", "a database whose first line is \"halmoor\"", download([] { return fs::test::DatabaseText().bytes(); }),
     Seen::Success, "halmoor.sdf"},
    {"EmptyFirstLine", "an empty first line", download([] { return std::string("\r\nrest"); }), Seen::Success, ".sdf"},
    {"LfOnlyWithTimes", "LF line ends, a kick-off time in it: the colon is refused",
     download([] { return lfDatabase(true, 1); }), Seen::Refusal, ""},
    {"LfOnlyWithoutColons", "LF line ends, no colon: the whole file is too long a name",
     download([] { return lfDatabase(false, 20); }), Seen::Failure, ""},
    {"LfOnlyShort", "LF line ends, no colon, under 252 bytes: the LFs are control characters, no name",
     download([] { return lfDatabase(false, 1); }), Seen::Failure, ""},
    {"Slash", "a first line with a slash", download([] { return std::string("../halmoor\r\n"); }), Seen::Refusal, ""},
    {"NulInName", "a NUL byte in the first line", download([] { return std::string("hal\0moor\r\n", 10); }),
     Seen::Failure, ""},
    {"BinaryName", "control and high bytes in the first line",
     download([] { return std::string("\x01\x7f\xe9\xff\r\n", 6); }), Seen::Failure, ""},
    {"HighBytesName", "high bytes alone in the first line: a name in the system's code page",
     download([] { return std::string("\xe9\xff\r\n", 4); }), Seen::Success, std::string("\xe9\xff.sdf")},
    {"AMillionLines", "a million lines after a good first line: copied whole", [](TempFolder& d) {
         // Comes to nearly 13 MB. The stream is flushed and closed when the lambda returns, before
         // the test takes its snapshot of the folder.
         std::ofstream out(d.file("download.sdf"), std::ios::binary);
         out << "halmoor\r\n";
         for (int i = 0; i < 1000000; ++i) out << "line " << i << "\r\n";
         return d.file("download.sdf");
     },
     Seen::Success, "halmoor.sdf"},
    {"ReadFails", "a file whose reading fails",
     [](TempFolder& d) {
         // This file opens, but reading from its start fails because nothing is mapped at address
         // zero. Unlike a permission, that stops root too.
         stdfs::create_symlink("/proc/self/mem", d.file("download.sdf"));
         return d.file("download.sdf");
     },
     Seen::Failure, ""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row.
// Without it a failing row would be printed as a dump of its bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// The instantiation below names this suite Rows/BadDownload, so the plain tests under BadDownload
// form a separate suite and do not clash with it over the fixture class.
class BadDownload : public ::testing::TestWithParam<Row> {};

TEST_P(BadDownload, ShowsOneMessageAndKeepsTheInstalledDatabaseUnlessItSucceeds) {
    const Row& row = GetParam();
    TempFolder downloads, windows;
    windows.write("halmoor.sdf", kInstalled);
    const std::string command = row.make(downloads);
    // Taken after make has put the download in place and before the run, so a difference later on
    // is the upgrader's doing.
    const auto downloadsBefore = fs::test::snapshot(downloads.path());

    const Outcome r = runGradewell(command, windows.path());
    // Must be an ASSERT: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(r.seen.has_value()) << "not exactly one of the three messages";
    EXPECT_EQ(nameOf(*r.seen), nameOf(row.seen)) << r.text;
    EXPECT_EQ(fs::test::snapshot(downloads.path()), downloadsBefore) << "the download changed";

    // Holds the Windows directory as the run left it; the two branches below say what it must
    // contain.
    auto expected = fs::test::snapshot(windows.path());
    if (row.seen == Seen::Success) {
        const std::string bytes = downloads.read("download.sdf");
        EXPECT_EQ(windows.read(row.installedAs), bytes) << "the copy is not whole";
        // A copy named halmoor.sdf takes the old file's place and leaves one file. Another name,
        // such as ".sdf" from an empty first line, is installed beside it and makes two.
        EXPECT_EQ(expected.size(), row.installedAs == "halmoor.sdf" ? 1u : 2u) << "nothing else is written";
    } else {
        // Comparing the whole listing also catches a partial or temporary file left beside the old
        // database.
        EXPECT_EQ(expected, (decltype(expected){{"halmoor.sdf", kInstalled}})) << "the Windows directory changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BadDownload, ::testing::ValuesIn(kRows),
                         fs::test::RowName());

TEST(BadDownload, AFileNobodyMayReadGivesTheFailure) {
    if (fs::test::runningAsRoot()) GTEST_SKIP() << "root reads any file; ReadFails covers a file that cannot be read";
    TempFolder downloads, windows;
    // The contents are a good database, so the missing permission is the one thing that can make
    // this run fail.
    downloads.write("download.sdf", kInstalled);
    stdfs::permissions(downloads.file("download.sdf"), stdfs::perms::none);
    const Outcome r = runGradewell(downloads.file("download.sdf"), windows.path());
    // An empty optional does not equal Failure, so a wrong number of boxes fails here as well.
    EXPECT_EQ(r.seen, Seen::Failure);
}

// The first line is read no further than the longest short name that can make a file name.
TEST(BadDownload, A200MegabyteFirstLineGivesTheFailureAndIsNeverHeld) {
    TempFolder downloads, windows;
    windows.write("halmoor.sdf", kInstalled);
    fs::test::writeLargeFile(downloads.file("download.sdf"), "", 'h', 200u << 20, "");
    // Starts after the folders and the large file are made, so their allocations do not count
    // towards the peak.
    fs::test::AllocationPeak peak;
    const Outcome r = runGradewell(downloads.file("download.sdf"), windows.path());
    // The limit is 65,536 bytes against a line of 209,715,200, so holding even a small part of the
    // line would show.
    EXPECT_LT(peak.bytes(), 64u << 10) << "the line was held";
    EXPECT_EQ(r.seen, Seen::Failure);
    EXPECT_LT(r.text.size(), 1000u) << "the message shows only the start of the name";
    EXPECT_EQ(windows.read("halmoor.sdf"), kInstalled);
    EXPECT_EQ(fs::test::snapshot(windows.path()).size(), 1u);
}

// A Windows directory that cannot take the copy: the failure message, the old database whole.
void expectFailedInstallKeepsTheOld(const std::string& windows, const std::function<std::string()>& setUp) {
    TempFolder downloads;
    fs::test::DatabaseText db;
    // At least 20,000 bytes of trivia, against 40 for the installed database and 4096 for the
    // limit in FileSizeLimit, so the copy cannot fit.
    db.trivia.assign(200, std::string(100, 't'));  // larger than the old one and than a small limit
    downloads.write("download.sdf", db.bytes());
    const std::string command = downloads.file("download.sdf");
    const fs::test::ChildResult r = fs::test::runInChild(setUp, [command, windows] {
        // A failed EXPECT in the child would be lost with that process, so the checks are gathered
        // as text and sent back to the parent.
        fs::test::Checks checks;
        const Outcome run = runGradewell(command, windows);
        checks.expect(run.seen == Seen::Failure, "not the failure message: " + run.text);
        // Has to be taken in the child: a disk mounted by setUp exists in the child's mount
        // namespace, and the parent would see the bare folder beneath it.
        const auto left = fs::test::snapshot(windows);
        // oldKept starts false, so a database that has vanished fails just like one that has
        // changed. The filler is passed over because fillDisk puts it there.
        bool oldKept = false, extra = false;
        for (const auto& [name, bytes] : left) {
            if (name == "halmoor.sdf") oldKept = bytes == kInstalled;
            else if (name != ".filler") extra = true;
        }
        checks.expect(oldKept, "the installed database was not kept whole");
        checks.expect(!extra, "the failed copy left a file behind");
        return checks.report();
    });
    // The conditions could not be set up on this system, which says nothing about the upgrader, so
    // the test is skipped with the reason.
    if (!r.ran) GTEST_SKIP() << r.skipped;
    EXPECT_EQ(r.report, "");
}

TEST(FailedInstall, ReadOnlyWindowsDirectory) {
    TempFolder windows;
    windows.write("halmoor.sdf", kInstalled);
    const std::string folder = windows.path();
    expectFailedInstallKeepsTheOld(folder, [folder] {
        // Permission bits do not hold root back, so root gets a read-only mount instead. The
        // execute bit stays for other users because the folder must still be entered to read the
        // old database.
        if (!fs::test::runningAsRoot()) {
            stdfs::permissions(folder, stdfs::perms::owner_read | stdfs::perms::owner_exec);
            return std::string();
        }
        return fs::test::makeFolderReadOnly(folder);
    });
}

// An ordinary user before a folder of the administrator's, as when opening a database from a
// terminal without rights: the description says what installing takes.
TEST(FailedInstall, AFolderOfTheAdministratorsSaysItNeedsAdministratorRights) {
    TempFolder downloads, windows;
    windows.write("halmoor.sdf", kInstalled);
    downloads.write("download.sdf", "halmoor\r\nthe new edition\r\n");
    const std::string folder = windows.path(), command = downloads.file("download.sdf");
    // Once the child has become nobody it falls under the bits for others: it may list and enter
    // the folder but not write to it.
    stdfs::permissions(folder, stdfs::perms::owner_all | stdfs::perms::group_read | stdfs::perms::group_exec |
                                   stdfs::perms::others_read | stdfs::perms::others_exec);
    const fs::test::ChildResult r = fs::test::runInChild(
        [folder] {
            // The superuser becomes nobody; anyone else is already an ordinary user, kept out by
            // permissions.
            if (fs::test::runningAsRoot()) return fs::test::becomeNobody();
            stdfs::permissions(folder, stdfs::perms::owner_read | stdfs::perms::owner_exec);
            return std::string();
        },
        [command, folder] {
            fs::test::Checks checks;
            const Outcome run = runGradewell(command, folder);
            checks.expect(run.seen == Seen::Failure, "not the failure message: " + run.text);
            checks.expect(run.text.find("Permission denied. Installing a database needs administrator rights.") !=
                              std::string::npos,
                          "the description does not say what it takes: " + run.text);
            return checks.report();
        });
    if (!r.ran) GTEST_SKIP() << r.skipped;
    EXPECT_EQ(r.report, "");
    // No mount is involved here, so the parent sees the same folder as the child and can check the
    // old file itself.
    EXPECT_EQ(windows.read("halmoor.sdf"), kInstalled);
}

// A read-only disk is no matter of rights: the description gives the file layer's words alone.
TEST(FailedInstall, AReadOnlyDiskIsNoMatterOfRights) {
    TempFolder downloads, windows;
    downloads.write("download.sdf", "halmoor\r\nthe new edition\r\n");
    const std::string folder = windows.path(), command = downloads.file("download.sdf");
    const auto scenario = [command, folder] {
        fs::test::Checks checks;
        const Outcome run = runGradewell(command, folder);
        checks.expect(run.seen == Seen::Failure, "not the failure message: " + run.text);
        // The write now fails because the file system is read-only, not because a permission is
        // missing, so the word must not turn up anywhere in the message.
        checks.expect(run.text.find("administrator") == std::string::npos, "speaks of rights: " + run.text);
        return checks.report();
    };
    const fs::test::ChildResult r =
        fs::test::runInChild([folder] { return fs::test::makeFolderReadOnly(folder); }, scenario);
    if (!r.ran) GTEST_SKIP() << r.skipped;
    EXPECT_EQ(r.report, "");
}

TEST(FailedInstall, FullDisk) {
    TempFolder windows;
    const std::string folder = windows.path();
    expectFailedInstallKeepsTheOld(folder, [folder] {
        // The order matters: the mount hides whatever the folder held, so the old database is
        // written after it, and the filler comes last because it leaves no room for anything else.
        if (std::string why = fs::test::mountSmallDisk(folder, 64 << 10); !why.empty())
            return "no small disk here: " + why;
        std::ofstream(stdfs::path(folder) / "halmoor.sdf", std::ios::binary) << kInstalled;
        fs::test::fillDisk(folder);
        return std::string();
    });
}

TEST(FailedInstall, FileSizeLimit) {
    TempFolder windows;
    windows.write("halmoor.sdf", kInstalled);
    // The limit is set in the child alone. The 40 bytes installed above are well under it, while
    // the new copy runs into it partway.
    expectFailedInstallKeepsTheOld(windows.path(), [] { return fs::test::limitFileSizes(4096); });
}

}  // namespace
}  // namespace gradewell
