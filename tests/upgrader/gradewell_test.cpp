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
#include "upgrader/text_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace Module1 {
namespace {

namespace stdfs = std::filesystem;

using test::Box;
using test::RecordedPort;

const std::string FAILURE_HEAD = "The Marrowfen Gradewell couldn't upgrade your screensaver: \r\n\r\n";

// Every byte value, CR LF pairs, lone CRs and LFs and NULs: a copy must keep them all.
std::string databaseBody() {
    std::string body = "\r\n7\r\n\r\n12\r\n\r\n1\r\n----\r\nEnd special fixtures\r\n";
    for (int i = 0; i < 256; ++i) body += static_cast<char>(i);
    return body + "\n\r\r\n";
}

std::string readBytes(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const stdfs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The name and bytes of every file in a folder, and the names of the folders in it.
std::set<std::pair<std::string, std::string>> contents(const stdfs::path& folder) {
    std::set<std::pair<std::string, std::string>> found;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        found.insert({name, entry.is_directory() ? "<folder>" : readBytes(entry.path())});
    }
    return found;
}

class GradewellTest : public ::testing::Test {
protected:
    GradewellTest() { port.windowsFolder = windows.path(); }

    // Runs the assistant on a command text and returns the boxes it showed.
    const std::vector<Box>& run(const std::string& command) {
        port.command = command;
        entryRoutine(port);
        return port.boxes;
    }
    std::string downloaded(const std::string& name, const std::string& bytes) const {
        downloads.write(name, bytes);
        return downloads.file(name);
    }
    stdfs::path windowsPath() const { return stdfs::path(windows.path()); }

    fs::test::TempFolder downloads;
    fs::test::TempFolder windows;
    RecordedPort port;
};

void expectRefusal(const std::vector<Box>& boxes) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, 64);
    EXPECT_EQ(boxes[0].title, "Couldn't upgrade!");
    EXPECT_EQ(boxes[0].text, "The Marrowfen Gradewell couldn't upgrade your screensaver.");
}

void expectSuccess(const std::vector<Box>& boxes) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, 64);
    EXPECT_EQ(boxes[0].title, "Screensaver upgraded!");
    EXPECT_EQ(boxes[0].text, "Your screensaver has been upgraded!");
}

// Checks the failure box and returns its description.
std::string failureDescription(const std::vector<Box>& boxes) {
    if (boxes.size() != 1u) {
        ADD_FAILURE() << "expected one box, got " << boxes.size();
        return {};
    }
    EXPECT_EQ(boxes[0].style, 16);
    EXPECT_EQ(boxes[0].title, "Screensaver upgrade");
    const std::string& text = boxes[0].text;
    EXPECT_EQ(text.substr(0, FAILURE_HEAD.size()), FAILURE_HEAD);
    const std::string description = text.size() > FAILURE_HEAD.size() ? text.substr(FAILURE_HEAD.size()) : "";
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(description.find_first_of("\r\n"), std::string::npos) << "not one line: " << description;
    return description;
}

std::string systemWords(std::errc code) { return std::make_error_code(code).message(); }

TEST_F(GradewellTest, WithoutCommandTextRefusesAndAsksNothing) {
    expectRefusal(run(""));
    EXPECT_TRUE(port.sizesAsked.empty());
    EXPECT_TRUE(contents(windowsPath()).empty());
}

TEST_F(GradewellTest, InstallsAWholeCopyOverAnOlderDatabase) {
    const std::string bytes = "halmoor\r\n" + databaseBody();
    const std::string source = downloaded("upgrade.sdf", bytes);
    writeBytes(windowsPath() / "halmoor.sdf", "halmoor\r\nan older and much longer database " + std::string(4000, 'x'));

    expectSuccess(run(source));

    // Nothing but the destination is written: no temporary file stays behind.
    const decltype(contents(windowsPath())) expected{{"halmoor.sdf", bytes}};
    EXPECT_EQ(contents(windowsPath()), expected);
    EXPECT_EQ(downloads.read("upgrade.sdf"), bytes);
}

TEST_F(GradewellTest, NamesTheCopyAfterTheWholeFirstLine) {
    struct Case {
        std::string file;
        std::string installedAs;
    };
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
        fs::test::TempFolder folder;
        port.windowsFolder = folder.path();
        port.boxes.clear();
        expectSuccess(run(downloaded("new.sdf", c.file)));
        const decltype(contents(folder.path())) expected{{c.installedAs, c.file}};
        EXPECT_EQ(contents(folder.path()), expected);
    }
}

TEST_F(GradewellTest, RefusesAShortNameThatLeavesTheWindowsDirectory) {
    const std::string names[] = {"..\\halmoor", "../halmoor", "C:halmoor", "sub/halmoor", "halmoor:stream", "\\", ":"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        port.boxes.clear();
        const std::string source = downloaded("new.sdf", name + "\r\nrest\r\n");
        expectRefusal(run(source));
        EXPECT_TRUE(contents(windowsPath()).empty());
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
    const std::string bytes = "halmoor\n7\n\n12\n";
    const std::string source = downloaded("unix.sdf", bytes);
    const auto boxes = run(source);
    EXPECT_FALSE(stdfs::exists(windowsPath() / "halmoor.sdf"));
#ifdef _WIN32
    // The whole file is the name, and Windows takes no line ends in a file name.
    failureDescription(boxes);
    EXPECT_TRUE(contents(windowsPath()).empty());
#else
    // Here a line end is an ordinary byte of a file name: the whole file names the copy.
    expectSuccess(boxes);
    const decltype(contents(windowsPath())) expected{{bytes + ".sdf", bytes}};
    EXPECT_EQ(contents(windowsPath()), expected);
#endif
}

TEST_F(GradewellTest, AShortNameWithANulByteIsNotAFileName) {
    // The system would end the name at the NUL and overwrite "halm" instead.
    writeBytes(windowsPath() / "halm", "someone else's file");
    const std::string source = downloaded("new.sdf", std::string("halm\0oor\r\n", 10) + databaseBody());

    const std::string description = failureDescription(run(source));
    EXPECT_NE(description.find("NUL"), std::string::npos) << description;
    const decltype(contents(windowsPath())) untouched{{"halm", "someone else's file"}};
    EXPECT_EQ(contents(windowsPath()), untouched);
}

TEST_F(GradewellTest, AFailedCopyLeavesTheInstalledDatabaseWhole) {
    const std::string old = "halmoor\r\nthe installed database\r\n";
    writeBytes(windowsPath() / "halmoor.sdf", old);
    // A folder where the new copy is first written: the copy fails, for root as for anyone.
    stdfs::create_directory(windowsPath() / "halmoor.sdf.upgrading");
    writeBytes(windowsPath() / "halmoor.sdf.upgrading" / "kept", "k");

    const std::string description = failureDescription(run(downloaded("new.sdf", "halmoor\r\n" + databaseBody())));
    EXPECT_NE(description.find("halmoor.sdf"), std::string::npos) << description;
    const decltype(contents(windowsPath())) untouched{{"halmoor.sdf", old}, {"halmoor.sdf.upgrading", "<folder>"}};
    EXPECT_EQ(contents(windowsPath()), untouched);
    EXPECT_EQ(readBytes(windowsPath() / "halmoor.sdf.upgrading" / "kept"), "k");
}

TEST_F(GradewellTest, ADestinationThatCannotBeReplacedLeavesNoTemporaryFile) {
    stdfs::create_directory(windowsPath() / "halmoor.sdf");
    writeBytes(windowsPath() / "halmoor.sdf" / "inside", "i");

    failureDescription(run(downloaded("new.sdf", "halmoor\r\n" + databaseBody())));
    const decltype(contents(windowsPath())) untouched{{"halmoor.sdf", "<folder>"}};
    EXPECT_EQ(contents(windowsPath()), untouched);
    EXPECT_EQ(readBytes(windowsPath() / "halmoor.sdf" / "inside"), "i");
}

TEST_F(GradewellTest, AWindowsDirectoryThatIsNotThereGivesTheFailure) {
    port.windowsFolder = (windowsPath() / "gone").string();
    const std::string description = failureDescription(run(downloaded("new.sdf", "halmoor\r\n")));
    EXPECT_NE(description.find(systemWords(std::errc::no_such_file_or_directory)), std::string::npos) << description;
    EXPECT_TRUE(contents(windowsPath()).empty());
}

TEST_F(GradewellTest, InstallingTheInstalledDatabaseKeepsIt) {
    const std::string bytes = "halmoor\r\n" + databaseBody();
    writeBytes(windowsPath() / "halmoor.sdf", bytes);
    expectSuccess(run((windowsPath() / "halmoor.sdf").string()));
    const decltype(contents(windowsPath())) same{{"halmoor.sdf", bytes}};
    EXPECT_EQ(contents(windowsPath()), same);
}

TEST_F(GradewellTest, ATemporaryNameThatIsTheDownloadItselfIsNotRemoved) {
    // Opening a left-over temporary copy: the copy onto itself fails, and the file stays.
    const std::string bytes = "halmoor\r\n" + databaseBody();
    writeBytes(windowsPath() / "halmoor.sdf.upgrading", bytes);
    failureDescription(run((windowsPath() / "halmoor.sdf.upgrading").string()));
    EXPECT_FALSE(stdfs::exists(windowsPath() / "halmoor.sdf"));
    EXPECT_EQ(readBytes(windowsPath() / "halmoor.sdf.upgrading"), bytes);
}

TEST_F(GradewellTest, TheDownloadsNameIsTheSystemsTextAndTheShortNameIsWindows1252) {
    // 0x80 is the euro sign in Windows-1252, the database's code page.
    const std::string euro = "\x80uro";
#ifdef _WIN32
    // The command text comes from the UTF-16 command line: "télécharge Загрузки 下载.sdf", letters
    // no single ANSI code page holds.
    const std::string download = "t\xC3\xA9l\xC3\xA9" "charge \xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7"
                                 "\xD0\xBA\xD0\xB8 \xE4\xB8\x8B\xE8\xBD\xBD.sdf";
    EXPECT_EQ(pathFromText(download).wstring(), L"t\u00e9l\u00e9charge \u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0438 \u4e0b\u8f7d.sdf");
#else
    const std::string download = "t\x80l\x80" "charg\x80.sdf";
#endif
    writeBytes(stdfs::path(downloads.path()) / pathFromText(download), euro + "\r\n" + databaseBody());
    expectSuccess(run(downloads.path() + static_cast<char>(stdfs::path::preferred_separator) + download));
    std::vector<stdfs::path> installed;
    for (const auto& entry : stdfs::directory_iterator(windowsPath())) installed.push_back(entry.path().filename());
    ASSERT_EQ(installed.size(), 1u);
#ifdef _WIN32
    // Whatever the system's ANSI code page is.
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
        EXPECT_EQ(port.sizesAsked, std::vector<unsigned>{256});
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
    port.windowsFolder = windows.path() + std::string(300, 'x');
    EXPECT_NE(failureDescription(run(source)).find("Windows directory is longer than 255 characters"),
              std::string::npos);
    const decltype(contents(downloads.path())) onlyTheDownload{{"new.sdf", "halmoor\r\n"}};
    EXPECT_EQ(contents(downloads.path()), onlyTheDownload);
    EXPECT_TRUE(contents(windowsPath()).empty());
}

TEST(ArgumentText, DropsTheProgramsNameAndTheBlanksAfterIt) {
    struct Case {
        std::string commandLine;
        std::string text;
    };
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
}  // namespace Module1
