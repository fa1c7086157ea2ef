// The desktop's database handler: when Gradewell runs through pkexec, and what the user is told
// when the administrator's rights are not given.
#include "upgrader/elevation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/recorded_gradewell_port.h"
#include "upgrader/gradewell.h"

namespace gradewell {
namespace {

// Checks openDatabase against a port that only records, so no process starts and no window opens.
// For each table row a test fills in a new port, calls openDatabase, and compares the runs and
// boxes the port kept with the row. The port's status and standard error stand for what the run
// gave back, and from these openDatabase decides whether a box of its own is due. The last tests
// pass plain text to openStandardOptionAnswer and downloadReaderOf, which need no port.
struct GradewellRun {
    std::string commandText;
    bool asAdministrator;
    // Lets a test compare a whole vector of runs at once, which checks the number of runs as well
    // as both fields.
    bool operator==(const GradewellRun& o) const { return commandText == o.commandText && asAdministrator == o.asAdministrator; }
};

// The fields up to standardError are set before the call, and the two vectors are read after it.
// The defaults describe an install folder the user may not write and a run that succeeds without a
// word.
class RecordedElevationPort final : public ElevationPort {
public:
    std::string command;
    std::string folder = "/home/ann";
    bool writable = false;
    int status = 0;  // what the run returns
    std::string standardError;  // what the run writes there
    std::vector<GradewellRun> runs;
    std::vector<test::Box> boxes;

    std::string commandText() override { return command; }
    std::string workingFolder() override { return folder; }
    bool installFolderWritable() override { return writable; }
    int runGradewell(const std::string& commandText, bool asAdministrator, std::string& errors) override {
        runs.push_back({commandText, asAdministrator});
        // Assigned, not appended: whatever the caller's string held is replaced by this run's
        // output.
        errors = standardError;
        return status;
    }
    void messageBox(const std::string& text, const std::string& title, int style) override {
        boxes.push_back({text, title, style});
    }
};

TEST(OpenDatabase, AsksForTheAdministratorsRightsOnlyWhereTheyAreNeededAndTellsWhenTheyAreNotGiven) {
    const std::string file = "/home/ann/Downloads/new club.sdf";
    const struct {
        const char* name;
        std::string command;
        bool writable;
        int status;
        bool asAdministrator;
        const char* description;  // nullptr: no box of its own (Gradewell showed how it went)
    } cases[] = {
        {"an administrator's folder: through pkexec", file, false, 0, true, nullptr},
        {"a folder the user may write: as before", file, true, 0, false, nullptr},
        {"no file: Gradewell refuses by itself", "", false, 0, false, nullptr},
        {"the password prompt dismissed", file, false, PKEXEC_DISMISSED, true,
         "Installing a database needs administrator rights, and the password was not given. Nothing was changed."},
        {"the rights not granted", file, false, PKEXEC_NOT_AUTHORISED, true,
         "Installing a database needs administrator rights, and they were not granted. Nothing was changed."},
        {"no pkexec", file, false, RUN_NOT_STARTED, true,
         "Installing a database needs administrator rights, and pkexec, which asks for them, could not be started. "
         "Nothing was changed."},
        {"Gradewell killed", file, false, RUN_CRASHED, true, "Gradewell ended before it had finished."},
        {"Gradewell failing as this user", file, true, 3, false, "Gradewell ended before it had finished (exit status 3)."},
        {"Gradewell's own failure, its box shown", file, false, 1, true, nullptr},
        // Only pkexec speaks in 126 and 127; Gradewell run directly does not.
        {"126 from Gradewell itself", file, true, PKEXEC_DISMISSED, false,
         "Gradewell ended before it had finished (exit status 126)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedElevationPort port;
        port.command = c.command;
        port.writable = c.writable;
        port.status = c.status;
        const int status = openDatabase(port);
        // One run is expected in every row, even with no file. The path is absolute already, so it
        // must arrive unchanged. An unwritable folder alone does not ask for the administrator:
        // the row with the empty command has one and still runs as the user.
        EXPECT_EQ(port.runs, (std::vector<GradewellRun>{{c.command, c.asAdministrator}}));
        // Without a description the status passes through as it came: a plain 1 stays 1 and brings
        // no second box.
        if (!c.description) {
            EXPECT_TRUE(port.boxes.empty());
            EXPECT_EQ(status, c.status);
            continue;
        }
        // An assertion, since the lines below index the first box and must not run on an empty
        // list.
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].title, failureTitle());
        EXPECT_EQ(port.boxes[0].text, failureText(c.description));
        EXPECT_EQ(port.boxes[0].style, MessageStyle::Stop);
        // Where openDatabase shows its own box, only a status other than 0 is demanded, so the
        // caller can tell the failure; the exact number is left open.
        EXPECT_NE(status, 0);
    }
}

TEST(OpenDatabase, GivesGradewellAnAbsolutePathSincePkexecStartsItInRootsHome) {
    // A relative command is joined to the working folder with one separator: "x.sdf" in "/"
    // becomes "/x.sdf", not "//x.sdf". The lone bytes E9 and FF are not valid UTF-8, so a detour
    // through an encoding would change or reject them.
    const struct {
        const char* name;
        std::string command, folder, expected;
    } cases[] = {
        {"relative", "new club.sdf", "/home/ann/Downloads", "/home/ann/Downloads/new club.sdf"},
        {"relative with a folder", "Downloads/x.sdf", "/home/ann", "/home/ann/Downloads/x.sdf"},
        {"from the root folder", "x.sdf", "/", "/x.sdf"},
        {"absolute stays", "/tmp/x.sdf", "/home/ann", "/tmp/x.sdf"},
        {"bytes of no encoding stay bytes", "caf\xE9.sdf", "/home/\xFF", "/home/\xFF/caf\xE9.sdf"},
        {"no working folder: as given", "x.sdf", "", "x.sdf"},
        {"no file stays none", "", "/home/ann", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedElevationPort port;
        port.command = c.command;
        port.folder = c.folder;
        openDatabase(port);
        // The file with no path still leads to one run, so this holds for the empty command too.
        ASSERT_EQ(port.runs.size(), 1u);
        EXPECT_EQ(port.runs[0].commandText, c.expected);
    }
}

// Root's Gradewell may reach no display (Wayland, an X server that lets only the user in): it
// writes its box on standard error, and the box the user sees agrees with what was installed.
TEST(OpenDatabase, ShowsTheBoxGradewellCouldNotShowAndKeepsItsStatus) {
    // Stands before the box in the output, so the title has to be found on a later line, not just
    // at the start.
    const std::string qtWarning = "qt.qpa.xcb: could not connect to display :0\n";
    // Holds a blank line itself. The blank line after the title is therefore the only one that
    // divides; the text runs on to the end, less the final line end.
    const std::string shownFailure = "The Marrowfen Gradewell couldn't upgrade your screensaver: \n\nCould not read "
                                     "\"/x\": it is not a regular file.";
    const struct {
        const char* name;
        int status;
        std::string standardError;
        const char* title;  // nullptr: no box here
        std::string text;
        // Follows the title, not the status: both rows with status 1 show a box, one with Stop and
        // one with Information.
        int style;
    } cases[] = {
        {"installed, no display", 0, qtWarning + successTitle() + "\n\n" + successText() + "\n", "Screensaver upgraded!",
         successText(), MessageStyle::Information},
        {"failed, no display", 1, qtWarning + failureTitle() + "\n\n" + shownFailure + "\n", "Screensaver upgrade",
         shownFailure, MessageStyle::Stop},
        {"refused, no display", 1, refusalTitle() + "\n\n" + refusalText() + "\n", "Couldn't upgrade!", refusalText(),
         MessageStyle::Information},
        {"installed, box shown by Gradewell", 0, qtWarning, nullptr, "", 0},
        {"a title inside a line is no box", 0, "x" + successTitle() + "\n\n" + successText() + "\n", nullptr, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedElevationPort port;
        port.command = "/x";
        port.status = c.status;
        port.standardError = c.standardError;
        // Showing the box must not alter the status, whether it is 0 or 1.
        EXPECT_EQ(openDatabase(port), c.status);
        if (!c.title) {
            EXPECT_TRUE(port.boxes.empty());
            continue;
        }
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].title, c.title);
        EXPECT_EQ(port.boxes[0].text, c.text);
        EXPECT_EQ(port.boxes[0].style, c.style);
    }
}

TEST(OpenDatabase, AnswersHelpAndVersionAndNothingElse) {
    const std::optional<std::string> help = openStandardOptionAnswer("--help");
    ASSERT_TRUE(help);
    // rfind with position 0 can match only at the start, so this asks whether the answer begins
    // with the line.
    EXPECT_EQ(help->rfind("Usage: gradewell-open FILE\n", 0), 0u) << *help;
    const std::optional<std::string> version = openStandardOptionAnswer("--version");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->rfind("gradewell-open (the Marrowfen Gradewell) ", 0), 0u) << *version;
    // The first line end is also the last character, so the answer is exactly one line.
    EXPECT_EQ(version->find('\n'), version->size() - 1);
    // The option must be the whole text; with anything before or after it, the text is taken as a
    // file's path.
    for (const char* path : {"--help x", "x --version", "-h", ""}) EXPECT_FALSE(openStandardOptionAnswer(path)) << path;
}

// What pkexec's PKEXEC_UID makes of Gradewell's reading rights.
TEST(InvokingUser, PkexecsUserIdIsReadAsAWholeDecimalNumber) {
    // Three outcomes: a user's number, nothing for zero, and UNKNOWN_USER for all other text.
    // Wrapping would be harmful: 4294967296 cut to 32 bits is 0, which reads as root's own run,
    // and 18446744073709551617 cut to 64 bits is 1, another user's number. Leading zeros count
    // towards the ten digits, so "0001000" is read and "00000001000" is not.
    const struct {
        const char* text;
        std::optional<unsigned> reader;  // nothing: root's own run, which needs no other rights
    } cases[] = {
        {"1000", 1000u},
        {"0001000", 1000u},
        {"1", 1u},
        {"4294967294", 4294967294u},
        {"0", std::nullopt},
        {"0000000000", std::nullopt},
        {"", UNKNOWN_USER},
        {"+1000", UNKNOWN_USER},
        {"-1", UNKNOWN_USER},
        {" 1000", UNKNOWN_USER},
        {"1000 ", UNKNOWN_USER},
        {"1000x", UNKNOWN_USER},
        {"0x3e8", UNKNOWN_USER},
        {"4294967295", UNKNOWN_USER},  // (uid_t)-1: "no change" to the system's calls
        {"4294967296", UNKNOWN_USER},  // past 32 bits
        {"9999999999", UNKNOWN_USER},
        {"00000001000", UNKNOWN_USER},  // more than ten digits
        {"18446744073709551617", UNKNOWN_USER},  // past what a 64-bit reading holds
    };
    // The quote marks in the message make blanks and the empty text visible when a row fails.
    for (const auto& c : cases) EXPECT_EQ(downloadReaderOf(c.text), c.reader) << '"' << c.text << '"';
}

}  // namespace
}  // namespace gradewell
