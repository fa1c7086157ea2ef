/*
 * Runs entryRoutine on real files in two temporary folders, one for downloads and one that the
 * port reports as the Windows directory. After a run, a test checks the box shown and mostly
 * compares the folder's whole contents, so a stray temporary file or a lost byte is noticed. The
 * port keeps its boxes from run to run, so a test that runs the assistant again empties them
 * first. Other tests call single functions for device names, long paths, options and the command
 * line directly. Those for Windows path and device rules are built there only.
 */
#include "tests/support/recorded_gradewell_port.h"
#include "upgrader/gradewell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "support/temp_folder.h"
#include "upgrader/file_layer.h"
#include "upgrader/text_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace gradewell {
namespace {

namespace stdfs = std::filesystem;

using test::Box;
using test::RecordedPort;

// Ends with the blank line that parts the fixed words from the description, so what follows it is
// the description alone.
const std::string FAILURE_HEAD = "The Marrowfen Gradewell couldn't upgrade your screensaver: \r\n\r\n";

// Every byte value, CR LF pairs, lone CRs and LFs and NULs: a copy must keep them all.
std::string databaseBody() {
    std::string body = "\r\n7\r\n\r\n12\r\n\r\n1\r\n----\r\nEnd special fixtures\r\n";
    // The counter is an int because a char cannot reach 256, and the loop would not end. The
    // values include 0x1A, which a stream in text mode on Windows takes for the end of the file.
    for (int i = 0; i < 256; ++i) body += static_cast<char>(i);
    return body + "\n\r\r\n";
}

std::string readBytes(const stdfs::path& path) {
    // Binary, since text mode on Windows would turn CR LF into LF and hide a damaged copy. A file
    // that cannot be opened reads as empty text, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const stdfs::path& path, const std::string& bytes) {
    // The stream closes when the function returns, so the bytes are on hand before the assistant
    // opens the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The name and bytes of every file in a folder, and the names of the folders in it.
std::set<std::pair<std::string, std::string>> contents(const stdfs::path& folder) {
    // A set, because the order in which a folder's entries are listed is not fixed.
    std::set<std::pair<std::string, std::string>> found;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Folders are not entered. A test that plants a file in one has to read that file
        // separately.
        found.insert({name, entry.is_directory() ? "<folder>" : readBytes(entry.path())});
    }
    return found;
}

class GradewellTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the folder's path is already there to hand
    // to the port.
    GradewellTest() { port.windowsFolder = windows.path(); }

    // Runs the assistant on a command text and returns the boxes it showed.
    const std::vector<Box>& run(const std::string& command) {
        port.command = command;
        entryRoutine(port);
        // A reference to the port's own list, not a copy: clearing the list or running again
        // changes what the caller sees through it.
        return port.boxes;
    }
    std::string downloaded(const std::string& name, const std::string& bytes) const {
        downloads.write(name, bytes);
        // Returns the full path, which is what the command text has to hold, so the call can stand
        // inside run.
        return downloads.file(name);
    }
    stdfs::path windowsPath() const { return stdfs::path(windows.path()); }

    fs::test::TempFolder downloads;
    fs::test::TempFolder windows;
    RecordedPort port;
};

void expectRefusal(const std::vector<Box>& boxes) {
    // An assertion ends only this helper, which keeps the indexing below from an empty list; the
    // calling test goes on.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, 64);
    EXPECT_EQ(boxes[0].title, "Couldn't upgrade!");
    EXPECT_EQ(boxes[0].text, "The Marrowfen Gradewell couldn't upgrade your screensaver.");
}

// A success has the same style as a refusal, so the title and text are what tell the two apart.
void expectSuccess(const std::vector<Box>& boxes) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, 64);
    EXPECT_EQ(boxes[0].title, "Screensaver upgraded!");
    EXPECT_EQ(boxes[0].text, "Your screensaver has been upgraded!");
}

// Checks the failure box and returns its description.
std::string failureDescription(const std::vector<Box>& boxes) {
    // The assertion macros need a function that returns void. This one returns text, so it reports
    // the failure and leaves by hand.
    if (boxes.size() != 1u) {
        ADD_FAILURE() << "expected one box, got " << boxes.size();
        return {};
    }
    EXPECT_EQ(boxes[0].style, 16);
    EXPECT_EQ(boxes[0].title, "Screensaver upgrade");
    const std::string& text = boxes[0].text;
    EXPECT_EQ(text.substr(0, FAILURE_HEAD.size()), FAILURE_HEAD);
    // substr throws when its start lies past the end, so a text shorter than the head has to be
    // caught first. It then gives an empty description, which the next check reports.
    const std::string description = text.size() > FAILURE_HEAD.size() ? text.substr(FAILURE_HEAD.size()) : "";
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(description.find_first_of("\r\n"), std::string::npos) << "not one line: " << description;
    return description;
}

// Takes the words from the standard library at run time, so the tests hold no wording that differs
// between platforms.
std::string systemWords(std::errc code) { return std::make_error_code(code).message(); }

TEST_F(GradewellTest, WithoutCommandTextRefusesAndAsksNothing) {
    expectRefusal(run(""));
    // No size asked means that the refusal came before the Windows directory was looked up.
    EXPECT_TRUE(port.sizesAsked.empty());
    EXPECT_TRUE(contents(windowsPath()).empty());
}

TEST_F(GradewellTest, InstallsAWholeCopyOverAnOlderDatabase) {
    const std::string bytes = "halmoor\r\n" + databaseBody();
    const std::string source = downloaded("upgrade.sdf", bytes);
    // The old file is over 4000 bytes and the new one a few hundred, so a copy written over it
    // without cutting it short would leave a tail of x.
    writeBytes(windowsPath() / "halmoor.sdf", "halmoor\r\nan older and much longer database " + std::string(4000, 'x'));

    expectSuccess(run(source));

    // Nothing but the destination is written: no temporary file stays behind.
    const decltype(contents(windowsPath())) expected{{"halmoor.sdf", bytes}};
    EXPECT_EQ(contents(windowsPath()), expected);
    // The download is copied, not moved: it must still be there with the same bytes.
    EXPECT_EQ(downloads.read("upgrade.sdf"), bytes);
}

TEST_F(GradewellTest, NamesTheCopyAfterTheWholeFirstLine) {
    struct Case {
        std::string file;
        std::string installedAs;
    };
    // The name is all that stands before the first CR, and the extension is added to it whatever
    // it holds: "halmoor.v2" becomes "halmoor.v2.sdf", with its own dot left alone. The name line
    // stays part of the installed file.
    const Case cases[] = {
        {"halmoor\r\n2\r\n", "halmoor.sdf"},
        {"halmoor\r2\r", "halmoor.sdf"},          // a lone CR ends the line too
        {"halmoor", "halmoor.sdf"},               // no CR at all: the whole file is the line
        {"\r\nhalmoor\r\n", ".sdf"},              // an empty first line is an empty name
        {"halmoor  \r\n", "halmoor  .sdf"},       // blanks are kept, before the extension
        {"  hal moor\r\n", "  hal moor.sdf"},
        {"halmoor.v2\r\n", "halmoor.v2.sdf"},
        {"halmoor,1 'new\r\n", "halmoor,1 'new.sdf"},  // commas and quote marks belong to the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installedAs);
        // A new folder for each row, since the copies of earlier rows would otherwise make the
        // exact comparison fail.
        fs::test::TempFolder folder;
        port.windowsFolder = folder.path();
        port.boxes.clear();
        expectSuccess(run(downloaded("new.sdf", c.file)));
        const decltype(contents(folder.path())) expected{{c.installedAs, c.file}};
        EXPECT_EQ(contents(folder.path()), expected);
    }
}

TEST_F(GradewellTest, RefusesAShortNameThatLeavesTheWindowsDirectory) {
    // A backslash, slash or colon anywhere in the name is enough, on every platform. On Windows
    // "C:halmoor" would mean a file in drive C's current folder, and "halmoor:stream" a second
    // stream of the file "halmoor". These names get the refusal box, not the failure with a
    // description.
    const std::string names[] = {"..\\halmoor", "../halmoor", "C:halmoor", "sub/halmoor", "halmoor:stream", "\\", ":"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        port.boxes.clear();
        const std::string source = downloaded("new.sdf", name + "\r\nrest\r\n");
        expectRefusal(run(source));
        EXPECT_TRUE(contents(windowsPath()).empty());
        // The download must stay as it was, with nothing written beside it.
        const decltype(contents(downloads.path())) onlyTheDownload{{"new.sdf", name + "\r\nrest\r\n"}};
        EXPECT_EQ(contents(downloads.path()), onlyTheDownload);
    }
}

TEST_F(GradewellTest, AFileThatCannotBeReadGivesTheFailureAndCopiesNothing) {
    const std::string existing = downloaded("new.sdf", "halmoor\r\n");
    downloaded("empty.sdf", "");
    stdfs::create_directory(stdfs::path(downloads.path()) / "folder.sdf");
    struct Case {
        std::string command;
        std::string saying;  // what the description must hold
    };
    // The description puts the path in quote marks. When the command has quote marks of its own
    // they are taken as part of the name, so two stand on either side in the text.
    const Case cases[] = {
        {downloads.file("missing.sdf"), systemWords(std::errc::no_such_file_or_directory)},
        {"\"" + existing + "\"", "\"\"" + existing + "\"\""},  // quotes are part of the path
        {downloads.file("empty.sdf"), "empty"},
        {downloads.file("folder.sdf"), systemWords(std::errc::is_a_directory)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        port.boxes.clear();
        const std::string description = failureDescription(run(c.command));
        EXPECT_NE(description.find(c.saying), std::string::npos) << description;
        EXPECT_TRUE(contents(windowsPath()).empty());
    }
}

TEST_F(GradewellTest, AFileWithLfLineEndsIsNeverInstalledUnderItsShortName) {
    // The whole file is the name, and a line end is no character of a file name.
    const std::string bytes = "halmoor\n7\n\n12\n";
    const std::string description = failureDescription(run(downloaded("unix.sdf", bytes)));
    EXPECT_NE(description.find("control character"), std::string::npos) << description;
    EXPECT_TRUE(contents(windowsPath()).empty());
}

TEST_F(GradewellTest, AShortNameWithAControlCharacterIsNotAFileName) {
    // Both ends of the low range and the DEL character. CR is not among them because it would end
    // the name, and NUL is tested apart since it has its own words.
    for (const char c : {'\x01', '\t', '\n', '\x1b', '\x1f', '\x7f'}) {
        SCOPED_TRACE(static_cast<int>(c));
        port.boxes.clear();
        const std::string description =
            failureDescription(run(downloaded("new.sdf", "hal" + std::string(1, c) + "moor\r\n" + databaseBody())));
        EXPECT_NE(description.find("control character"), std::string::npos) << description;
        EXPECT_TRUE(contents(windowsPath()).empty());
    }
    // The first byte that is no control character is a name as any other.
    port.boxes.clear();
    // The blank (0x20) comes right after 0x1f and the tilde (0x7e) right before 0x7f, so both
    // edges of the allowed range are tried in one name.
    expectSuccess(run(downloaded("new.sdf", "hal moor~\r\n")));
}

TEST(ReservedDeviceNames, AreTheDevicesWhateverTheCaseAndWhatFollowsTheFirstDot) {
    // Only the part before the first dot counts, and blanks after it are ignored. The bytes C2 B9
    // and C2 B3 are the superscript one and three in UTF-8, which Windows accepts as port digits.
    for (const char* name : {"CON", "prn", "Aux", "nul", "COM1", "com9", "COM0", "lpt1", "LPT9", "aux.backup",
                             "NUL.tar", "AUX ", "COM\xC2\xB9", "lpt\xC2\xB3"})
        EXPECT_TRUE(isReservedDeviceName(name)) << name;
    // COM and LPT need exactly one digit, so "COM" and "COM10" are ordinary names. A blank in
    // front counts, and ".aux" has nothing before its first dot.
    for (const char* name : {"halmoor", "auxiliary", "CONSOLE", "COM", "COM10", "LPT", "com1x", "xaux", " AUX",
                             "COM\xC2\xB4", "", ".aux"})
        EXPECT_FALSE(isReservedDeviceName(name)) << name;
}

#ifdef _WIN32
// Windows opens the device for such a name and refuses the write as if rights were missing; the
// user is told the name is not valid instead.
TEST_F(GradewellTest, AShortNameThatIsADeviceIsNotAValidFileName) {
    // The added extension does not help: "AUX.sdf" still has a device's name before its first dot,
    // and so does "Nul.old.sdf".
    for (const char* name : {"AUX", "com1", "Nul.old"}) {
        SCOPED_TRACE(name);
        port.boxes.clear();
        const std::string description =
            failureDescription(run(downloaded("new.sdf", std::string(name) + "\r\n" + databaseBody())));
        EXPECT_NE(description.find("is not a valid file name"), std::string::npos) << description;
        EXPECT_EQ(description.find("administrator"), std::string::npos) << description;
        EXPECT_TRUE(contents(windowsPath()).empty());
    }
}
#endif

#ifdef _WIN32
TEST(ExtendedLengthPath, IsTheWholePathInTheFormThatTakesAnyLength) {
    // Windows takes a path in the extended form as it stands, so slashes, "." and ".." must be
    // worked out before the prefix goes on: "Downloads/../new.sdf" loses both pieces. A share's
    // two leading backslashes give way to the UNC form. Paths that already carry a prefix, devices
    // and the empty path come back unchanged.
    const struct {
        const wchar_t* path;
        const wchar_t* extended;
    } cases[] = {
        {L"C:\\Users\\Ann\\Downloads\\new.sdf", L"\\\\?\\C:\\Users\\Ann\\Downloads\\new.sdf"},
        {L"C:/Users/Ann/Downloads/../new.sdf", L"\\\\?\\C:\\Users\\Ann\\new.sdf"},
        {L"C:\\a\\.\\b\\\\new.sdf", L"\\\\?\\C:\\a\\b\\new.sdf"},
        {L"\\\\server\\share\\new.sdf", L"\\\\?\\UNC\\server\\share\\new.sdf"},
        {L"\\\\?\\C:\\already\\new.sdf", L"\\\\?\\C:\\already\\new.sdf"},
        {L"\\\\.\\COM1", L"\\\\.\\COM1"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(extendedLengthPath(c.path), c.extended) << textFromWide(c.path);
    // A relative path is made whole against the current folder.
    wchar_t current[MAX_PATH] = {};
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
    // The path operator adds a separator only where none is present, so this also holds when the
    // current folder is a drive's root.
    EXPECT_EQ(extendedLengthPath(L"new.sdf"), L"\\\\?\\" + (stdfs::path(current) / L"new.sdf").wstring());
}

// A download whose path is 260 characters or longer (deep in a Downloads folder) is opened in
// the extended-length form; the path is given in its ordinary form, with a relative piece in it.
TEST_F(GradewellTest, ADownloadWithAPathOfMoreThan260CharactersInstalls) {
    // The test needs the extended form itself to create folders this deep. The same path is built
    // up in its ordinary form in text, which is what the assistant is given.
    std::wstring folder = L"\\\\?\\" + stdfs::absolute(stdfs::path(downloads.path())).wstring();
    std::string text = downloads.path();
    for (int i = 0; i < 6; ++i) {
        // Each part has 45 characters, 46 with its separator, so six of them make 276 and pass 260
        // whatever the temporary folder's own path is.
        const std::string part = "a rather long folder name for the downloads " + std::to_string(i);
        // Widening char by char is right only because the part is plain ASCII.
        folder += L"\\" + std::wstring(part.begin(), part.end());
        text += "\\" + part;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    const std::string bytes = "deep\r\n" + databaseBody();
    HANDLE out = CreateFileW((folder + L"\\new.sdf").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // The file was opened without sharing, so the assistant could not open it until this handle is
    // closed.
    CloseHandle(out);
    // Steps out of the last folder and back into it. The path names the same file, but works in
    // the extended form only once the ".." has been resolved.
    const std::string path = text + "\\..\\" + "a rather long folder name for the downloads 5\\new.sdf";
    ASSERT_GE(path.size(), 300u);
    expectSuccess(run(path));
    const decltype(contents(windowsPath())) installed{{"deep.sdf", bytes}};
    EXPECT_EQ(contents(windowsPath()), installed);
}
#endif

TEST_F(GradewellTest, TheLongestShortNameFitsAndOneMoreIsRefusedUnread) {
    // With the four characters of ".sdf", a name of 251 comes to 255, the longest that common file
    // systems take.
    const std::string longest(LONGEST_SHORT_NAME, 'h');
    const std::string bytes = longest + "\r\n" + databaseBody();
    expectSuccess(run(downloaded("new.sdf", bytes)));
    const decltype(contents(windowsPath())) installed{{longest + ".sdf", bytes}};
    EXPECT_EQ(contents(windowsPath()), installed);

    // One character too many is refused whether a line end or the end of the file follows, and so
    // is a line that goes on far beyond the limit.
    for (const std::string& tooLong : {longest + "h\r\n", longest + "h", std::string(100000, 'h')}) {
        port.boxes.clear();
        const std::string description = failureDescription(run(downloaded("long.sdf", tooLong)));
        EXPECT_NE(description.find("longer than 251 characters"), std::string::npos) << description;
        // The copy installed above must survive each failed run unchanged.
        EXPECT_EQ(contents(windowsPath()), installed);
    }
    // A separator within what was read is refused, however long the line goes on.
    port.boxes.clear();
    expectRefusal(run(downloaded("long.sdf", "hal/moor" + std::string(100000, 'h'))));
}

TEST_F(GradewellTest, AShortNameWithANulByteIsNotAFileName) {
    // The system would end the name at the NUL and overwrite "halm" instead.
    writeBytes(windowsPath() / "halm", "someone else's file");
    // The length is given because the text would otherwise be taken to end at the NUL: four
    // letters, the NUL, three letters, CR and LF make 10.
    const std::string source = downloaded("new.sdf", std::string("halm\0oor\r\n", 10) + databaseBody());

    const std::string description = failureDescription(run(source));
    EXPECT_NE(description.find("NUL"), std::string::npos) << description;
    // The planted file has no extension because a name cut at the NUL would lose ".sdf" as well.
    const decltype(contents(windowsPath())) untouched{{"halm", "someone else's file"}};
    EXPECT_EQ(contents(windowsPath()), untouched);
}

// Names come from a chosen sequence, so that a test can plant files under them.
class PlantedNames {
public:
    explicit PlantedNames(std::vector<std::string> digits) {
        // The lambda keeps its own list and position, so it depends on nothing in this object.
        // Once the list is used up, each further call gives a name made of f alone.
        setTemporaryDigits([digits, next = std::size_t{0}]() mutable {
            return next < digits.size() ? digits[next++] : std::string(TEMPORARY_RANDOM_DIGITS, 'f');
        });
    }
    // The sequence is set for the whole program, so it has to be taken away before other tests
    // run.
    ~PlantedNames() { setTemporaryDigits(nullptr); }
    // A copy's destructor would take the sequence away while the first object still counted on it.
    PlantedNames(const PlantedNames&) = delete;
    PlantedNames& operator=(const PlantedNames&) = delete;
};

TEST_F(GradewellTest, AFileOrFolderAlreadyUnderTheTemporaryNameIsNeverWrittenThrough) {
    const std::string first = TEMPORARY_PREFIX + std::string(TEMPORARY_RANDOM_DIGITS, '1');
    const std::string second = TEMPORARY_PREFIX + std::string(TEMPORARY_RANDOM_DIGITS, '2');
    writeBytes(windowsPath() / first, "someone else's file");
    stdfs::create_directory(windowsPath() / second);
    writeBytes(windowsPath() / second / "kept", "k");
    // Held in a named variable so that it lasts until the run is over; a temporary would be gone
    // before the next statement.
    const PlantedNames names({std::string(TEMPORARY_RANDOM_DIGITS, '1'), std::string(TEMPORARY_RANDOM_DIGITS, '2')});

    const std::string bytes = "halmoor\r\n" + databaseBody();
    expectSuccess(run(downloaded("new.sdf", bytes)));
    // The copy went to a third name; a file under the first was a leftover of this program's
    // pattern that nobody writes, so the success removed it; the folder is not ours to remove.
    const decltype(contents(windowsPath())) after{{"halmoor.sdf", bytes}, {second, "<folder>"}};
    EXPECT_EQ(contents(windowsPath()), after);
    // The folder's own entry says nothing of what is inside, so the file in it is checked by
    // itself.
    EXPECT_EQ(readBytes(windowsPath() / second / "kept"), "k");
}

TEST_F(GradewellTest, LeftoversOfKilledRunsGoWithTheNextSuccessOnly) {
    const std::string leftover = TEMPORARY_PREFIX + "0123456789abcdef";
    // Each differs from a leftover in one respect: capital digits, too few digits, one digit too
    // many, or another prefix. Only the exact prefix with sixteen lower-case hexadecimal digits
    // may be removed.
    const std::string lookalikes[] = {
#ifndef _WIN32
        TEMPORARY_PREFIX + "0123456789ABCDEF",  // on Windows the same name as the leftover's
#endif
        TEMPORARY_PREFIX + "0123", TEMPORARY_PREFIX + "0123456789abcdef0", ".gradewell.0123456789abcdef"};
    writeBytes(windowsPath() / leftover, "halmoor\r\nhalf a cop");
    for (const std::string& name : lookalikes) writeBytes(windowsPath() / name, "not ours");
    // Taken after the planting, so that the failed run can be compared with the folder as a whole.
    const auto before = contents(windowsPath());

    failureDescription(run(downloaded("empty.sdf", "")));
    EXPECT_EQ(contents(windowsPath()), before) << "a failed run removes nothing";

    port.boxes.clear();
    expectSuccess(run(downloaded("new.sdf", "halmoor\r\n")));
    EXPECT_FALSE(stdfs::exists(windowsPath() / leftover));
    for (const std::string& name : lookalikes) EXPECT_EQ(readBytes(windowsPath() / name), "not ours") << name;
}

TEST_F(GradewellTest, ADestinationThatCannotBeReplacedLeavesNoTemporaryFile) {
    // A folder holds the destination's name, so the copy cannot take it. The comparison below then
    // shows that the folder stayed and that no temporary copy remains beside it.
    stdfs::create_directory(windowsPath() / "halmoor.sdf");
    writeBytes(windowsPath() / "halmoor.sdf" / "inside", "i");

    failureDescription(run(downloaded("new.sdf", "halmoor\r\n" + databaseBody())));
    const decltype(contents(windowsPath())) untouched{{"halmoor.sdf", "<folder>"}};
    EXPECT_EQ(contents(windowsPath()), untouched);
    EXPECT_EQ(readBytes(windowsPath() / "halmoor.sdf" / "inside"), "i");
}

TEST_F(GradewellTest, AWindowsDirectoryThatIsNotThereGivesTheFailure) {
    // The download itself is good, so the missing folder is the only cause of the failure, and the
    // assistant must not create it.
    port.windowsFolder = (windowsPath() / "gone").string();
    const std::string description = failureDescription(run(downloaded("new.sdf", "halmoor\r\n")));
    EXPECT_NE(description.find(systemWords(std::errc::no_such_file_or_directory)), std::string::npos) << description;
    EXPECT_TRUE(contents(windowsPath()).empty());
}

TEST_F(GradewellTest, InstallingTheInstalledDatabaseKeepsIt) {
    const std::string bytes = "halmoor\r\n" + databaseBody();
    writeBytes(windowsPath() / "halmoor.sdf", bytes);
    // Source and destination are one file here. Opening the destination for writing first would
    // empty it before it had been read.
    expectSuccess(run((windowsPath() / "halmoor.sdf").string()));
    const decltype(contents(windowsPath())) same{{"halmoor.sdf", bytes}};
    EXPECT_EQ(contents(windowsPath()), same);
}

TEST_F(GradewellTest, ALeftoverOpenedAsTheDownloadIsInstalledAndKept) {
    // Someone opens a temporary copy that a killed run left: it is installed, and the removal of
    // leftovers after the success spares it, since it is the download.
    const std::string bytes = "halmoor\r\n" + databaseBody();
    const std::string leftover = TEMPORARY_PREFIX + "00112233445566ff";
    writeBytes(windowsPath() / leftover, bytes);
    expectSuccess(run((windowsPath() / leftover).string()));
    const decltype(contents(windowsPath())) both{{"halmoor.sdf", bytes}, {leftover, bytes}};
    EXPECT_EQ(contents(windowsPath()), both);
}

TEST_F(GradewellTest, NamesWithCodePageCharactersAreTheSystemsOwn) {
    // 0x80 is the euro sign in Windows-1252: a short name is read in the system's code page.
    const std::string euro = "\x80uro";
#ifdef _WIN32
    // The path comes from the wide command line, so any character of it is kept, not only those
    // of the code page.
    const std::wstring wideName = L"t\u00e9l\u00e9charg\u00e9 \u043e\u0431\u043d\u043e\u0432\u043b\u0435\u043d\u0438\u0435 \u66f4\u65b0.sdf";
    const stdfs::path source = stdfs::path(downloads.path()) / stdfs::path(wideName);
    const std::string command = downloads.path() + "\\" + textFromWide(wideName);
#else
    // The literal is split because c is a hexadecimal digit: written in one piece, the escape
    // before it would take the c in as well.
    const stdfs::path source = stdfs::path(downloads.path()) / "t\x80l\x80" "charg\x80.sdf";
    const std::string command = source.string();
#endif
    writeBytes(source, euro + "\r\n" + databaseBody());
    expectSuccess(run(command));
    // Keeps paths, not narrow strings, so that the Windows branch can compare the wide name
    // without a conversion.
    std::vector<stdfs::path> installed;
    for (const auto& entry : stdfs::directory_iterator(windowsPath())) installed.push_back(entry.path().filename());
    ASSERT_EQ(installed.size(), 1u);
#ifdef _WIN32
    // In another code page the byte 0x80 is a different character or none, so the name can be
    // checked only under 1252. The success and the single file have been checked by then.
    if (GetACP() != 1252) GTEST_SKIP() << "the system's code page is not Windows-1252";
    EXPECT_EQ(installed[0].wstring(), L"\u20acuro.sdf");
#else
    EXPECT_EQ(installed[0].string(), euro + ".sdf");
#endif
}

TEST(WindowsDirectory, TakesWhatTheSystemWroteIntoA256CharacterBuffer) {
    struct Case {
        std::optional<std::string> system;
        std::string folder;
        std::string failure;  // a word the description must hold, or empty
    };
    // With the closing NUL, 255 characters fill the buffer of 256 exactly; one more no longer
    // fits.
    const std::string longest(255, 'w');
    const Case cases[] = {
        {std::string("C:\\WINDOWS"), "C:\\WINDOWS", ""},
        {std::string("C:\\"), "C:\\", ""},
        {longest, longest, ""},
        {longest + "w", "", "longer than 255 characters"},
        {std::string(4000, 'w'), "", "longer than 255 characters"},
        {std::nullopt, "", "could not be found"},
    };
    for (const Case& c : cases) {
        RecordedPort port;
        port.windowsFolder = c.system;
        const TextResult result = windowsDirectory(port);
        // One question with one size, even when the answer is too long: there is no second try
        // with a larger buffer.
        EXPECT_EQ(port.sizesAsked, std::vector<unsigned>{256});
        // A failed lookup must leave the text empty, so that no shortened path can be taken for a
        // folder.
        EXPECT_EQ(result.text, c.folder);
        if (c.failure.empty()) {
            EXPECT_TRUE(result.ok()) << result.failure;
        } else {
            EXPECT_NE(result.failure.find(c.failure), std::string::npos) << result.failure;
        }
    }
}

TEST_F(GradewellTest, AMissingOrTooLongWindowsDirectoryIsNamedInTheFailure) {
    const std::string source = downloaded("new.sdf", "halmoor\r\n");
    port.windowsFolder = std::nullopt;
    EXPECT_NE(failureDescription(run(source)).find("Windows directory could not be found"), std::string::npos);

    port.boxes.clear();
    // The 300 added characters pass the limit however short the temporary folder's path is.
    port.windowsFolder = windows.path() + std::string(300, 'x');
    EXPECT_NE(failureDescription(run(source)).find("Windows directory is longer than 255 characters"),
              std::string::npos);
    const decltype(contents(downloads.path())) onlyTheDownload{{"new.sdf", "halmoor\r\n"}};
    // Without a folder to go to, the copy must not end up beside the download either.
    EXPECT_EQ(contents(downloads.path()), onlyTheDownload);
    EXPECT_TRUE(contents(windowsPath()).empty());
}

TEST(StandardOptions, HelpAndVersionAloneAreAnswered) {
    const std::optional<std::string> help = standardOptionAnswer("--help");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->rfind("Usage: Gradewell FILE\n", 0), 0u) << *help;
    EXPECT_NE(help->find("--version"), std::string::npos);
    EXPECT_EQ(help->find('\r'), std::string::npos) << "a terminal's lines end with LF alone";
    const std::optional<std::string> version = standardOptionAnswer("--version");
    ASSERT_TRUE(version);
    // Only the start is compared; what follows it on the line is left open.
    EXPECT_EQ(version->rfind("Gradewell (the Marrowfen Gradewell) ", 0), 0u) << *version;
    EXPECT_EQ(version->find('\n'), version->size() - 1) << "one line";
}

// Any other command text is the name of a database, even one that looks like an option.
TEST(StandardOptions, EveryOtherCommandTextNamesADatabase) {
    // The match is exact in case, length and blanks, so "--HELP" and "--versions" can still be
    // opened as files.
    for (const char* command : {"", "--HELP", "--help ", " --help", "--help x", "-h", "--versions", "/?", "a.sdf"})
        EXPECT_FALSE(standardOptionAnswer(command)) << command;
}

TEST(ArgumentText, DropsTheProgramsNameAndTheBlanksAfterIt) {
    struct Case {
        std::string commandLine;
        std::string text;
    };
    // A name that starts with a quote mark ends at the next one, and any other at the first blank
    // or tab. Blanks and tabs after it are dropped, and the rest is kept as it is, with its own
    // quote marks and trailing blanks. After a closing quote mark no blank is needed. If that mark
    // is missing, the whole line is the program's name and the text is empty.
    const Case cases[] = {
        {"Gradewell.exe C:\\new.sdf", "C:\\new.sdf"},
        {"Gradewell.exe\tC:\\new.sdf", "C:\\new.sdf"},
        {"Gradewell.exe \t C:\\new.sdf", "C:\\new.sdf"},
        {"\"C:\\Program Files\\Halmoor\\Gradewell.exe\"  C:\\My Downloads\\new.sdf  ",
         "C:\\My Downloads\\new.sdf  "},
        {"\"C:\\Program Files\\Gradewell.exe\" \"C:\\new.sdf\"", "\"C:\\new.sdf\""},
        {"\"Gradewell.exe\"C:\\new.sdf", "C:\\new.sdf"},
        {"Gradewell.exe", ""},
        {"Gradewell.exe   ", ""},
        {"\"C:\\Program Files\\Gradewell.exe\"", ""},
        {"\"C:\\Program Files\\Gradewell.exe", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(argumentText(c.commandLine), c.text) << c.commandLine;
}

}  // namespace
}  // namespace gradewell
