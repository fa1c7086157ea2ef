// Odd settings files and delay entries, and what a person sees for each: which mode a switch
// starts, the delay the dialog shows, whether OK takes an entry, and what a failed write
// leaves. The files are never lost: a failed write keeps the previous setting whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "app/program.h"
#include "allocation_counter.h"
#include "isolation.h"
#include "saver_start.h"
#include "row_name.h"
#include "platform/sim/sim_platform.h"
#include "settings/setup_window.h"
#include "startup/entry.h"
#include "startup/file_access.h"
#include "startup/paths.h"
#include "startup/product_identity.h"
#include "startup/temporary_names.h"
#include "support/program_on_sim.h"
#include "support/temp_folder.h"

namespace fs {
namespace {

namespace stdfs = std::filesystem;
using test::ProgramOnSim;
using test::TempFolder;
using ID = ProductIdentity;

// ---- The arguments file: which mode each command line starts.

struct Modes {
    std::string slashS;  // what "/s" starts: "saver", "settings" or the box's title
    std::string slashC;
    std::string empty;   // what an empty command line starts
};

// Calls the entry routine on a simulated platform with callbacks that only note which mode was
// chosen. A message box in the event log replaces that note, so a refused command line comes back
// as "box: " and the title. "nothing" means that neither happened.
std::string started(const std::string& folder, const std::string& command) {
    sim::SimConfig config;
    config.folder = folder;
    sim::SimPlatform platform(config);
    SaverSettings settings;
    std::string mode = "nothing";
    entryRoutine(platform, settings, command,
                 ModeStartups{[&] { mode = "saver"; }, [&] { mode = "settings"; }});
    for (const auto& e : platform.events())
        if (e["kind"].asString() == "messagebox") mode = "box: " + e["title"].asString();
    return mode;
}

// Each command line gets its own platform and settings, so one start cannot influence the next.
// The order of the three values is that of the fields of Modes.
Modes modesFor(const std::string& folder) {
    return {started(folder, "/s"), started(folder, "/c"), started(folder, "")};
}

// The prefix must stay the one that started() puts before a box's title, or no refused command
// line would match.
const std::string kInvalid = "box: " + ID::SCREENSAVER_NAME + " error!";
// Expected both without a usable file and with one that names "/s" and "/c" in that order. It
// copies kInvalid, so it has to be defined after it.
const Modes kDefaults{"saver", "settings", kInvalid};

// `name` ends up in the gtest test name through RowName, so it must be unique and made of letters,
// digits or underscores. `input` describes the case in words, and `make` puts it into an empty
// folder.
struct ArgsRow {
    const char* name;
    const char* input;
    std::function<void(TempFolder&)> make;
    Modes modes;
};

// The bytes are captured by copy because the returned function runs much later, when the test
// calls `make`.
std::function<void(TempFolder&)> argsFile(const std::string& bytes) {
    return [bytes](TempFolder& t) { t.write(ID::ARGS_FILE, bytes); };
}

// The first item replaces the saver's switch and the second the settings switch. With "/x" alone,
// "/s" is refused while "/c" still opens the settings. In Blanks the spaces around "/s" do no
// harm, but the tab before "/c" spoils that switch. For the limit, "/x\r\n/y" is 6 bytes, so 4090
// blanks make 4096, which still counts, and one more blank brings the defaults back.
const ArgsRow kArgsRows[] = {
    {"Missing", "no arguments file", [](TempFolder&) {}, kDefaults},
    {"Empty", "0 bytes", argsFile(""), kDefaults},
    {"TwoLines", "\"/s\" and \"/c\" on two lines", argsFile("/s\r\n/c\r\n"), kDefaults},
    {"OneLineWithComma", "\"/s,/c\"", argsFile("/s,/c"), kDefaults},
    {"Quoted", "\"\\\"/s\\\", \\\"/c\\\"\"", argsFile("\"/s\", \"/c\"\r\n"), kDefaults},
    {"LfOnly", "lines end in LF alone", argsFile("/s\n/c\n"), kDefaults},
    {"CrOnly", "lines end in a lone CR", argsFile("/s\r/c\r"), kDefaults},
    {"Blanks", "blanks around the switches", argsFile("   /s   \r\n\t/c\r\n"), {"saver", kInvalid, kInvalid}},
    {"OneItem", "only \"/x\": the settings switch keeps \"/c\"", argsFile("/x\r\n"), {kInvalid, "settings", kInvalid}},
    {"EmptyFirstLine", "an empty first line: an empty command line starts the saver", argsFile("\r\n/c\r\n"),
     {kInvalid, "settings", "saver"}},
    {"SwappedSwitches", "\"/c\" then \"/s\"", argsFile("/c\r\n/s\r\n"), {"settings", "saver", kInvalid}},
    {"Capitals", "\"/S\" and \"/C\": never equal to a lower-cased command line", argsFile("/S\r\n/C\r\n"),
     {kInvalid, kInvalid, kInvalid}},
    {"Binary", "4 KiB of bytes without separators: one unusable switch",
     argsFile(std::string(4096, '\x9c')), {kInvalid, "settings", kInvalid}},
    {"AMillionLines", "a million lines: only the first two count", [](TempFolder& t) {
         std::ofstream out(t.file(ID::ARGS_FILE), std::ios::binary);
         out << "/s\r\n/c\r\n";
         for (int i = 0; i < 1000000; ++i) out << "/x\r\n";
     },
     kDefaults},
    {"FolderInstead", "a folder named like the file",
     [](TempFolder& t) { stdfs::create_directory(t.file(ID::ARGS_FILE)); }, kDefaults},
    {"ReadFails", "the file cannot be read (a link to a file whose reading fails)",
     [](TempFolder& t) { stdfs::create_symlink("/proc/self/mem", t.file(ID::ARGS_FILE)); }, kDefaults},
    {"Fifo", "a FIFO nobody writes to", [](TempFolder& t) { ::mkfifo(t.file(ID::ARGS_FILE).c_str(), 0644); },
     kDefaults},
    {"LinkToDevZero", "a link to /dev/zero",
     [](TempFolder& t) { stdfs::create_symlink("/dev/zero", t.file(ID::ARGS_FILE)); }, kDefaults},
    {"AtTheLimit", "4096 bytes: \"/x\", \"/y\" and blanks", argsFile("/x\r\n/y" + std::string(4096 - 6, ' ')),
     {kInvalid, kInvalid, kInvalid}},
    {"PastTheLimit", "4097 bytes: read as no file", argsFile("/x\r\n/y" + std::string(4097 - 6, ' ')), kDefaults},
};

// gtest finds this by argument-dependent lookup. Without it a failure would print the row as raw
// bytes.
void PrintTo(const ArgsRow& row, std::ostream* os) { *os << row.name; }

class OddArgumentsFile : public ::testing::TestWithParam<ArgsRow> {};

// Ends the test program if reading blocks (a FIFO), instead of letting it wait for ever.
class Deadline {
public:
    // SIGALRM ends the process by default. A process has a single alarm, so a second Deadline
    // alive at the same time would replace this one.
    Deadline() { alarm(60); }
    // Cancels the alarm, which would otherwise go off during a later test.
    ~Deadline() { alarm(0); }
};

TEST_P(OddArgumentsFile, StartsTheModesItNames) {
    TempFolder temp;
    GetParam().make(temp);
    // Taken after `make` and before any start, so a file that a start adds, changes or removes
    // shows up in the comparison at the end.
    const auto before = test::snapshot(temp.path());
    const Deadline deadline;
    const Modes seen = modesFor(temp.path());
    EXPECT_EQ(seen.slashS, GetParam().modes.slashS);
    EXPECT_EQ(seen.slashC, GetParam().modes.slashC);
    EXPECT_EQ(seen.empty, GetParam().modes.empty);
    EXPECT_EQ(test::snapshot(temp.path()), before) << "the arguments file is only ever read";
}

// RowName turns a row into the last part of the test name, as in
// Rows/OddArgumentsFile.StartsTheModesItNames/Fifo.
INSTANTIATE_TEST_SUITE_P(Rows, OddArgumentsFile, ::testing::ValuesIn(kArgsRows),
                         test::RowName());

// ---- The config file: the delay the settings dialog shows.

std::string delayShown(const std::string& folder) {
    sim::SimConfig config;
    config.folder = folder;
    sim::SimPlatform platform(config);
    SaverSettings settings;
    // The platform and the settings are declared before the dialog, so they are destroyed after
    // it.
    const std::unique_ptr<SetupWindow> dialog = startSettingsMode(platform, settings);
    return dialog->form().element("Text1").text();
}

// The time between the saver's second and third messages, in simulated milliseconds.
std::int64_t messageGap(const std::string& folder) {
    sim::SimConfig config;
    config.folder = folder;
    ProgramOnSim run(config);
    run.start("/s");
    // Long enough for the slowest row: with a delay of 12 seconds and the second message at 3000
    // ms, the third is due at 15000 ms.
    run.runUntil(20000);
    const std::vector<std::int64_t> times = run.times("message");
    // The first gap does not follow the delay: with the default of 7 seconds the first two
    // messages come at 1500 and 3000 ms. The second gap does. With fewer than three messages the
    // result is -1, which no row expects, so the test fails instead of reading past the end.
    return times.size() >= 3 ? times[2] - times[1] : -1;
}

// The text shown and the pace are separate expectations because an unusable delay is still shown
// as it stands: "soon" appears in the box while the saver keeps to 7000 ms.
struct ConfigRow {
    const char* name;
    const char* input;
    std::function<void(TempFolder&)> make;
    std::string shown;     // in the settings dialog's delay box
    std::int64_t gap;      // between two messages of the saver, in milliseconds
};

std::function<void(TempFolder&)> configFile(const std::string& bytes) {
    return [bytes](TempFolder& t) { t.write(ID::CONFIG_FILE, bytes); };
}

// An unquoted comma ends the item, so "12,5" shows 12 and gives 12000 ms, while the quoted "7,5"
// is shown whole. "66" would be 66000 ms, more than 65535, so the pace is the default although the
// box shows 66. "11\r\n" is 4 bytes, so 4092 blanks reach the limit of 4096 and one more makes the
// file count as missing.
const ConfigRow kConfigRows[] = {
    {"Missing", "no config file", [](TempFolder&) {}, "7", 7000},
    {"Empty", "0 bytes", configFile(""), "7", 7000},
    {"CrLfOnly", "CR LF alone: an empty delay", configFile("\r\n"), "", 7000},
    {"TwoNumbers", "\"12,5\"", configFile("12,5\r\n"), "12", 12000},
    {"Quoted", "\"\\\"10\\\"\"", configFile("\"10\"\r\n"), "10", 10000},
    {"QuotedComma", "\"\\\"7,5\\\"\"", configFile("\"7,5\"\r\n"), "7,5", 7000},
    {"Blanks", "\"  9  \"", configFile("  9  \r\n"), "9", 9000},
    {"NoLineEnd", "\"8\" without a line end", configFile("8"), "8", 8000},
    {"LfOnly", "\"8\" LF \"9\"", configFile("8\n9\n"), "8", 8000},
    {"Letters", "\"soon\"", configFile("soon\r\n"), "soon", 7000},
    {"Binary", "bytes that are no text", configFile(std::string("\x01\x02\xff\xfe", 4)), std::string("\x01\x02\xff\xfe", 4), 7000},
    {"AMillionLines", "a million lines: far past the limit, read as no file", [](TempFolder& t) {
         std::ofstream out(t.file(ID::CONFIG_FILE), std::ios::binary);
         // Only the first line says 11, so a reader that took just the start of the file would
         // show 11. The expected 7 means that the whole file of 3,000,001 bytes is turned down.
         for (int i = 0; i < 1000000; ++i) out << (i == 0 ? "11" : "3") << "\r\n";
     },
     "7", 7000},
    {"AtTheLimit", "\"11\" and blanks, 4096 bytes", configFile("11\r\n" + std::string(4096 - 4, ' ')), "11", 11000},
    {"PastTheLimit", "\"11\" and blanks, 4097 bytes: read as no file", configFile("11\r\n" + std::string(4097 - 4, ' ')),
     "7", 7000},
    {"Fifo", "a FIFO nobody writes to", [](TempFolder& t) { ::mkfifo(t.file(ID::CONFIG_FILE).c_str(), 0644); },
     "7", 7000},
    {"LinkToDevZero", "a link to /dev/zero",
     [](TempFolder& t) { stdfs::create_symlink("/dev/zero", t.file(ID::CONFIG_FILE)); }, "7", 7000},
    {"FolderInstead", "a folder named like the file",
     [](TempFolder& t) { stdfs::create_directory(t.file(ID::CONFIG_FILE)); }, "7", 7000},
    {"ReadFails", "the file cannot be read",
     [](TempFolder& t) { stdfs::create_symlink("/proc/self/mem", t.file(ID::CONFIG_FILE)); }, "7", 7000},
    {"TwoAndAHalf", "\"2.5\"", configFile("2.5\r\n"), "2.5", 2500},
    {"TooLongAnInterval", "\"66\": more than 65535 ms", configFile("66\r\n"), "66", 7000},
    {"Zero", "\"0\"", configFile("0\r\n"), "0", 7000},
    {"Negative", "\"-5\"", configFile("-5\r\n"), "-5", 7000},
};

// Prints the name alone, since some rows hold bytes that are no text.
void PrintTo(const ConfigRow& row, std::ostream* os) { *os << row.name; }

// gtest registers the rows as the suite Rows/OddConfigFile, so the plain tests below can use the
// same name without mixing two fixtures in one suite.
class OddConfigFile : public ::testing::TestWithParam<ConfigRow> {};

TEST_P(OddConfigFile, TheDialogShowsItsDelayAndTheSaverKeepsItsPace) {
    TempFolder temp;
    GetParam().make(temp);
    const auto before = test::snapshot(temp.path());
    // Covers both readings of the file, by the dialog and by the saver.
    const Deadline deadline;
    EXPECT_EQ(delayShown(temp.path()), GetParam().shown);
    EXPECT_EQ(messageGap(temp.path()), GetParam().gap);
    EXPECT_EQ(test::snapshot(temp.path()), before) << "neither mode writes the file on its own";
}

INSTANTIATE_TEST_SUITE_P(Rows, OddConfigFile, ::testing::ValuesIn(kConfigRows),
                         test::RowName());

TEST(OddConfigFile, A200MegabyteSingleLineGivesTheDefaultDelayAndIsNeverHeld) {
    TempFolder temp;
    // The file must be complete before `peak` exists: writeLargeFile holds a chunk of one
    // mebibyte, which alone would exceed the bound checked below.
    test::writeLargeFile(temp.file(ID::CONFIG_FILE), "", '9', 200u << 20, "");
    test::AllocationPeak peak;
    SaverSettings settings;
    EXPECT_FALSE(readConfigFile(temp.path(), settings));
    EXPECT_EQ(settings.delaySeconds, "7");
    // 64 KiB leaves room for reading up to the limit of 4096 bytes, yet is 3200 times smaller than
    // the line of 209,715,200 bytes.
    EXPECT_LT(peak.bytes(), 64u << 10) << "the line was held";
}

TEST(OddConfigFile, AFileNobodyMayReadGivesTheDefaultDelay) {
    if (test::runningAsRoot()) GTEST_SKIP() << "root reads any file; ReadFails covers a file that cannot be read";
    TempFolder temp;
    temp.write(ID::CONFIG_FILE, "12\r\n");
    stdfs::permissions(temp.file(ID::CONFIG_FILE), stdfs::perms::none);
    // The file holds 12, so a 7 here can only be the default.
    EXPECT_EQ(delayShown(temp.path()), "7");
}

// ---- The delay typed into the dialog: taken (and written as typed) or refused.

struct OkResult {
    bool open = true;                // the dialog stays open after OK
    std::vector<std::string> boxes;  // titles of the boxes shown
};

// Types `entry` into the delay box of a dialog on `folder` and presses OK.
OkResult pressOk(const std::string& folder, const std::string& entry) {
    sim::SimConfig config;
    config.folder = folder;
    sim::SimPlatform platform(config);
    SaverSettings settings;
    const std::unique_ptr<SetupWindow> dialog = startSettingsMode(platform, settings);
    // Replaces the text that the dialog loaded from the config file.
    dialog->form().element("Text1").setText(entry);
    dialog->onOk();
    OkResult r;
    // The dialog object is still owned here after it closes, so its form can be asked.
    r.open = dialog->form().isOpen();
    // Keeps every title in order, so that a second, unexpected box makes the comparison with a
    // single title fail.
    for (const auto& e : platform.events())
        if (e["kind"].asString() == "messagebox") r.boxes.push_back(e["title"].asString());
    return r;
}

struct EntryRow {
    const char* name;
    std::string entry;
    bool taken;
};

// The top is 30, and entries are judged after rounding to a double. Doubles near 30 lie about
// 3.6e-15 apart, so 30.000000000000004 becomes the next one above 30 and is refused, while
// 30.0000000000000001 becomes exactly 30 and is taken. 1e400 is beyond the largest double, about
// 1.8e308, and 1e-400 is below the smallest. "\x01" and "7" are separate literals because a
// hexadecimal escape would swallow the 7.
const EntryRow kEntryRows[] = {
    {"Empty", "", false},
    {"Letters", "seven", false},
    {"TooLargeForADouble", "1e400", false},
    {"TooLargeNegative", "-1e400", false},
    {"TooSmallToTell", "1e-400", false},
    {"HugeHexadecimal", "&H" + std::string(300, 'F'), false},
    {"RadixWithoutDigits", "&H", false},
    {"DecimalComma", "7,5", true},  // reads as 7, the rest ignored
    {"JustAboveTheTop", "30.000000000000004", false},
    {"RoundsToTheTop", "30.0000000000000001", true},
    {"TenThousandLeadingZeros", std::string(10000, '0') + "7", true},
    {"NumberThenAMegabyteOfText", "7" + std::string(1 << 20, 'x'), true},
    {"ControlCharacters", std::string("\x01" "7", 2), false},
    {"BlanksInside", "1 \t5", true},
};

// Prints the name and not the entry, which can be a megabyte long.
void PrintTo(const EntryRow& row, std::ostream* os) { *os << row.name; }

class DelayEntry : public ::testing::TestWithParam<EntryRow> {};

TEST_P(DelayEntry, IsTakenAsTypedOrRefusedWithTheWarning) {
    TempFolder temp;
    // No entry of the table is "9", so an untouched file can be told from a rewritten one.
    temp.write(ID::CONFIG_FILE, "9\r\n");
    const OkResult r = pressOk(temp.path(), GetParam().entry);
    if (GetParam().taken) {
        EXPECT_TRUE(r.boxes.empty());
        EXPECT_FALSE(r.open);
        // The text is kept, not the number read from it: "30.0000000000000001" must not turn into
        // "30".
        EXPECT_EQ(temp.read(ID::CONFIG_FILE), GetParam().entry + "\r\n");
    } else {
        EXPECT_EQ(r.boxes, std::vector<std::string>{invalidDelayTitle()});
        EXPECT_TRUE(r.open);
        EXPECT_EQ(temp.read(ID::CONFIG_FILE), "9\r\n") << "a refused entry writes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DelayEntry, ::testing::ValuesIn(kEntryRows),
                         test::RowName());

// ---- A write that fails: the could-not-write box, the dialog closes, the old file stays.

// Runs OK with a good entry in `folder` after `setUp` (in a child process) and checks what a
// failed write must leave.
void expectFailedWriteKeepsTheSetting(const std::string& folder, const std::function<std::string()>& setUp) {
    const std::string config = fileInFolder(folder, ID::CONFIG_FILE);
    // The scenario gathers its results as text because a gtest failure recorded in the child would
    // not reach the parent.
    const test::ChildResult r = test::runInChild(setUp, [folder, config] {
        test::Checks checks;
        std::vector<std::string> before;
        // Listed after `setUp` has run, since a mount made there can change what the folder shows.
        for (const auto& e : stdfs::directory_iterator(folder)) before.push_back(e.path().filename().string());
        const OkResult ok = pressOk(folder, "20");
        checks.expect(ok.boxes == std::vector<std::string>{couldNotWriteTitle()}, "no could-not-write box");
        checks.expect(!ok.open, "the dialog stayed open");
        // Reads the bytes directly, not through the settings code, so that a changed line end is
        // noticed too.
        std::ifstream in(config, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        checks.expect(kept == "9\r\n", "the previous setting was not kept: \"" + kept + "\"");
        std::vector<std::string> after;
        for (const auto& e : stdfs::directory_iterator(folder)) after.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order, so both lists are sorted before they are
        // compared.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        // Catches a temporary file that was created before the write failed and then not removed.
        checks.expect(after == before, "the failed write left a file behind");
        return checks.report();
    });
    // GTEST_SKIP returns from this function only, not from the test that called it, so the call
    // should stay the last statement of a test.
    if (!r.ran) GTEST_SKIP() << r.skipped;
    EXPECT_EQ(r.report, "");
}

TEST(FailedConfigWrite, ReadOnlyProgramFolder) {
    TempFolder temp;
    // Written before `setUp` runs, because afterwards the folder takes no new files.
    temp.write(ID::CONFIG_FILE, "9\r\n");
    const std::string folder = temp.path();
    expectFailedWriteKeepsTheSetting(folder, [folder] {
        // Permissions stop anyone but root; for root a read-only mount does.
        if (!test::runningAsRoot()) {
            // Without the write permission no entry can be created, renamed or removed in the
            // folder. Read and execute remain, so the scenario can still list it and open the old
            // file.
            stdfs::permissions(folder, stdfs::perms::owner_read | stdfs::perms::owner_exec);
            return std::string();
        }
        return test::makeFolderReadOnly(folder);
    });
}

TEST(FailedConfigWrite, FullDisk) {
    TempFolder temp;
    const std::string folder = temp.path();
    expectFailedWriteKeepsTheSetting(folder, [folder] {
        // The mount hides whatever the folder held, so the config file is written after it, and
        // before the disk is filled. The size is 65536 bytes.
        if (std::string why = test::mountSmallDisk(folder, 64 << 10); !why.empty()) return "no small disk here: " + why;
        // The unnamed stream is closed at the end of this statement, so the three bytes are on the
        // disk before fillDisk takes the rest.
        std::ofstream(fileInFolder(folder, ID::CONFIG_FILE), std::ios::binary) << "9\r\n";
        test::fillDisk(folder);
        return std::string();
    });
}

TEST(FailedConfigWrite, FileSizeLimit) {
    TempFolder temp;
    temp.write(ID::CONFIG_FILE, "9\r\n");
    // With a limit of 0 an empty file can still be created, and the first byte written to it
    // fails. This reaches the case where a new file exists but stays empty.
    expectFailedWriteKeepsTheSetting(temp.path(), [] { return test::limitFileSizes(0); });
}

// ---- A link planted where the new config file is written.

TEST(HostileConfigWrite, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThroughAndTheFileIsReadableByAll) {
    TempFolder temp, elsewhere;
    temp.write(ID::CONFIG_FILE, "9\r\n");
    elsewhere.write("victim", "a file outside the program folder");
    // At the name older versions wrote, and at the first name this write draws.
    const std::string drawn = ".~" + std::string(16, '5');
    stdfs::create_symlink(elsewhere.file("victim"), temp.file("." + ID::CONFIG_FILE + ".new"));
    stdfs::create_symlink(elsewhere.file("victim"), temp.file(drawn));
    int draws = 0;
    // The first draw gives the bytes for the name already taken by a link, and later draws give
    // another, so a second try finds a free name. The function is set before the child starts, so
    // the child has it too.
    setTemporaryNameBytes([&](std::size_t count) { return std::string(count, ++draws == 1 ? '\5' : '\6'); });
    const std::string folder = temp.path();
    // No condition has to be made here. The child is used because the umask belongs to the whole
    // process and would affect later tests.
    const test::ChildResult r = test::runInChild([] { return std::string(); }, [folder] {
        test::Checks checks;
        // Under this mask a file created with 0666 ends up as 0600, so the expected 0644 is
        // reached only if the mode is set explicitly.
        umask(077);
        const OkResult ok = pressOk(folder, "20");
        checks.expect(ok.boxes.empty() && !ok.open, "the entry was not taken");
        struct stat info {};
        // The mask 07777 drops the file type but keeps the set-id and sticky bits, so a mode with
        // any of these set fails as well.
        checks.expect(::stat(fileInFolder(folder, ID::CONFIG_FILE).c_str(), &info) == 0 && (info.st_mode & 07777) == 0644,
                      "the config file is not readable by every user");
        return checks.report();
    });
    // Comes before the assertions because ASSERT_TRUE can leave the test early, and the function
    // refers to the local `draws`.
    setTemporaryNameBytes(nullptr);
    ASSERT_TRUE(r.ran) << r.skipped;
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(temp.read(ID::CONFIG_FILE), "20\r\n");
    EXPECT_EQ(elsewhere.read("victim"), "a file outside the program folder");
    EXPECT_TRUE(stdfs::is_symlink(stdfs::symlink_status(temp.file("." + ID::CONFIG_FILE + ".new"))));
    // The planted link must still be there: a taken name is passed over, neither removed nor
    // reused.
    EXPECT_TRUE(stdfs::is_symlink(stdfs::symlink_status(temp.file(drawn))));
    // Had the link itself been moved into place, the config file would now be a link to the
    // victim.
    EXPECT_FALSE(stdfs::is_symlink(stdfs::symlink_status(temp.file(ID::CONFIG_FILE))));
}

TEST(FailedConfigWrite, FolderInPlaceOfTheFile) {
    TempFolder temp;
    stdfs::create_directory(temp.file(ID::CONFIG_FILE));
    // A file inside shows whether the folder was emptied or replaced.
    temp.write(ID::CONFIG_FILE + "/kept", "9");
    // Needs no child: the obstacle is part of the folder itself and also holds for root.
    const OkResult ok = pressOk(temp.path(), "20");
    EXPECT_EQ(ok.boxes, std::vector<std::string>{couldNotWriteTitle()});
    EXPECT_FALSE(ok.open);
    EXPECT_EQ(temp.read(ID::CONFIG_FILE + "/kept"), "9") << "the folder and what it holds stay";
}

}  // namespace
}  // namespace fs
