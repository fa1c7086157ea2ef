#include "startup/settings_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#ifdef _WIN32
#include <windows.h>
#endif

#include "startup/file_access.h"
#include "startup/paths.h"
#include "startup/product_identity.h"
#include "startup/temporary_names.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"
#ifdef FS_TEST_ISOLATION
#include "reliability/isolation.h"
#endif

namespace fs {
namespace {

std::vector<std::string> allItems(const std::string& bytes) {
    std::istringstream in(bytes);
    std::vector<std::string> items;
    while (auto item = readItem(in)) items.push_back(*item);
    return items;
}

TEST(ReadItem, SplitsAtCommasAndEveryKindOfLineEnd) {
    struct Case {
        const char* bytes;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"/s\r\n/c\r\n", {"/s", "/c"}},
        {"/s,/c", {"/s", "/c"}},
        {"/s\r/c\n/x", {"/s", "/c", "/x"}},
        {"   /s   ,  /c  ", {"/s", "/c"}},
        {"\"a, b \",c", {"a, b ", "c"}},
        {"\"quoted\" tail ignored,next", {"quoted", "next"}},
        {"\"unterminated", {"unterminated"}},
        {"\r\n/c\r\n", {"", "/c"}},
        {"a,,b", {"a", "", "b"}},
        {"10,20\r\n", {"10", "20"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(allItems(c.bytes), c.items) << "bytes: " << c.bytes;
}

TEST(ReadItem, FailsOnlyWhenNothingButTheEndIsLeft) {
    std::istringstream in("x\r\n");
    EXPECT_EQ(readItem(in), "x");
    EXPECT_FALSE(readItem(in).has_value());
}

class SettingsFiles : public ::testing::Test {
protected:
    SaverSettings defaults() {
        SaverSettings s;
        s.screensaverSwitch = "/s";
        s.configSwitch = "/c";
        return s;
    }
    test::TempFolder folder;
};

TEST_F(SettingsFiles, ArgsFileOnOneLineOrTwoGivesTheSameSwitches) {
    for (const char* bytes : {"/q,/w\r\n", "/q\r\n/w\r\n"}) {
        folder.write(ProductIdentity::ARGS_FILE, bytes);
        SaverSettings s = defaults();
        EXPECT_TRUE(readArgsFile(folder.path(), s));
        EXPECT_EQ(s.screensaverSwitch, "/q");
        EXPECT_EQ(s.configSwitch, "/w");
    }
}

TEST_F(SettingsFiles, ArgsFileWithOneItemKeepsTheSecondDefault) {
    folder.write(ProductIdentity::ARGS_FILE, "/q\r\n");
    SaverSettings s = defaults();
    EXPECT_FALSE(readArgsFile(folder.path(), s));
    EXPECT_EQ(s.screensaverSwitch, "/q");
    EXPECT_EQ(s.configSwitch, "/c");
}

TEST_F(SettingsFiles, MissingOrEmptyArgsFileKeepsBothDefaults) {
    SaverSettings s = defaults();
    EXPECT_FALSE(readArgsFile(folder.path(), s));
    folder.write(ProductIdentity::ARGS_FILE, "");
    EXPECT_FALSE(readArgsFile(folder.path(), s));
    EXPECT_EQ(s.screensaverSwitch, "/s");
    EXPECT_EQ(s.configSwitch, "/c");
}

TEST_F(SettingsFiles, ConfigFileDelayReading) {
    struct Case {
        const char* bytes;  // nullptr: no file
        bool ok;
        const char* delay;
    };
    const Case cases[] = {
        {nullptr, false, "7"}, {"", false, "7"},       {"\r\n", true, ""},
        {"12\r\n", true, "12"}, {"5,9\r\n", true, "5"}, {" 10s \r\nrest", true, "10s"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder.file(ProductIdentity::CONFIG_FILE));
        if (c.bytes) folder.write(ProductIdentity::CONFIG_FILE, c.bytes);
        SaverSettings s;
        s.delaySeconds = "unset";
        EXPECT_EQ(readConfigFile(folder.path(), s), c.ok) << (c.bytes ? c.bytes : "(no file)");
        EXPECT_EQ(s.delaySeconds, c.delay) << (c.bytes ? c.bytes : "(no file)");
    }
}

TEST_F(SettingsFiles, WriteConfigFileWritesTheTextAndCrLfOnly) {
    ASSERT_TRUE(writeConfigFile(folder.path(), "12"));
    EXPECT_EQ(folder.read(ProductIdentity::CONFIG_FILE), "12\r\n");
    ASSERT_TRUE(writeConfigFile(folder.path(), ""));
    EXPECT_EQ(folder.read(ProductIdentity::CONFIG_FILE), "\r\n");
    ASSERT_TRUE(writeConfigFile(folder.path(), " 10s"));
    EXPECT_EQ(folder.read(ProductIdentity::CONFIG_FILE), " 10s\r\n");
    // Nothing but the config file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(SettingsFiles, FailedWriteKeepsThePreviousSetting) {
    ASSERT_TRUE(writeConfigFile(folder.path(), "9"));
    // A folder the program may not write to: the write fails and the old file stays whole.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool wrote = writeConfigFile(folder.path(), "25");
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    if (wrote) GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(folder.read(ProductIdentity::CONFIG_FILE), "9\r\n");
    SaverSettings s;
    EXPECT_TRUE(readConfigFile(folder.path(), s));
    EXPECT_EQ(s.delaySeconds, "9");
}

TEST_F(SettingsFiles, WriteThatCannotWriteItsNewFileKeepsThePreviousSetting) {
    ASSERT_TRUE(writeConfigFile(folder.path(), "9"));
    {
        // The new file cannot grow, for root as for anyone.
        test::NoFileGrowth limit;
        if (!limit.active()) GTEST_SKIP() << "no file-size limits here";
        EXPECT_FALSE(writeConfigFile(folder.path(), "25"));
    }
    EXPECT_EQ(folder.read(ProductIdentity::CONFIG_FILE), "9\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "the new file stayed";
}

TEST_F(SettingsFiles, WriteNeverGoesThroughWhatIsPlantedUnderItsTemporaryName) {
    ASSERT_TRUE(writeConfigFile(folder.path(), "9"));
    test::TempFolder elsewhere;
    elsewhere.write("victim", "someone else's file");
    // The first two names the write draws are taken by a link (on Windows, where only an
    // administrator makes links, by a file of someone else's that its owner holds open, so no
    // clean-up takes it) and a folder.
    const std::string first = ".~" + std::string(16, '1'), second = ".~" + std::string(16, '2');
#ifdef _WIN32
    folder.write(first, "someone else's file");
    HANDLE held = CreateFileA(folder.file(first).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
#else
    std::filesystem::create_symlink(elsewhere.file("victim"), folder.file(first));
#endif
    std::filesystem::create_directory(folder.file(second));
    int drawn = 0;
    setTemporaryNameBytes([&](std::size_t count) { return std::string(count, static_cast<char>(++drawn)); });
    const bool wrote = writeConfigFile(folder.path(), "25");
    setTemporaryNameBytes(nullptr);
    EXPECT_TRUE(wrote);
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(folder.read(ProductIdentity::CONFIG_FILE), "25\r\n");
    EXPECT_EQ(elsewhere.read("victim"), "someone else's file");
#ifdef _WIN32
    EXPECT_EQ(folder.read(first), "someone else's file");
    CloseHandle(held);
#else
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(folder.file(first))));
#endif
    EXPECT_TRUE(std::filesystem::is_directory(folder.file(second)));
}

TEST(TemporaryNames, EachNameIsFreshAndIsTakenForALeftoverOfItsFile) {
    // Without a test's own bytes: the run's generator.
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        const std::string name = temporaryNameFor(ProductIdentity::CONFIG_FILE);
        EXPECT_TRUE(isTemporaryFor(name, ProductIdentity::CONFIG_FILE)) << name;
        EXPECT_FALSE(isTemporaryFor(name, "a_much_longer_file_name_than_that.ini")) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 200u) << "a name came twice";
    // A short file name still gets eight digits.
    EXPECT_EQ(temporaryNameFor("a").size(), 10u);
}

TEST_F(SettingsFiles, ALeftoverOfAKilledWriteGoesWithTheNextWrite) {
    const std::string leftover = ".~" + std::string(16, 'a');
    std::vector<std::string> notOurs = {".~" + std::string(15, 'a'), ".~" + std::string(16, 'g'),
                                        "~" + std::string(17, 'a')};
#ifndef _WIN32
    // Windows names ignore case: there this would be the leftover itself.
    notOurs.push_back(".~" + std::string(16, 'A'));
#endif
    folder.write(leftover, "2");
    for (const std::string& name : notOurs) folder.write(name, "kept");
    ASSERT_TRUE(writeConfigFile(folder.path(), "12"));
    EXPECT_FALSE(folder.exists(leftover));
    for (const std::string& name : notOurs) EXPECT_EQ(folder.read(name), "kept") << name;
}

#ifdef _WIN32
TEST_F(SettingsFiles, ANameNoUtf8SpellsBesideTheFileNeitherStopsTheWriteNorIsRemoved) {
    // Windows lets a name hold a surrogate without its partner; as text it reads as U+FFFD.
    const std::wstring odd = std::filesystem::path(folder.path()).wstring() + L"\\.~" + std::wstring(1, L'\xD800') +
                             std::wstring(15, L'a');
    HANDLE made = CreateFileW(odd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE) GTEST_SKIP() << "this file system takes no such name";
    CloseHandle(made);
    EXPECT_TRUE(writeConfigFile(folder.path(), "12"));
    EXPECT_EQ(folder.read(ProductIdentity::CONFIG_FILE), "12\r\n");
    EXPECT_NE(GetFileAttributesW(odd.c_str()), INVALID_FILE_ATTRIBUTES) << "a name that is no leftover was removed";
}
#endif

TEST_F(SettingsFiles, WriteIntoAMissingFolderFails) {
    EXPECT_FALSE(writeConfigFile(folder.file("no-such-folder"), "7"));
}

// ---- Where the settings are read and saved: the user's own file, else the one beside the program.

void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A program folder and a user's settings folder inside one temporary folder. The user's folder
// lies in a folder of its own ("home"), so it can be made unwritable before it exists.
struct Places {
    test::TempFolder root;
    std::string program = root.file("program");
    std::string home = root.file("home");
    std::string user = home + "/" + "halmoor-fc-screensaver";
    Places() {
        std::filesystem::create_directory(program);
        std::filesystem::create_directory(home);
    }
};

TEST(SettingsReadOrder, TheUsersArgumentsFileElseTheOneBesideTheProgramElseTheDefaults) {
    struct Case {
        const char* program;  // arguments file beside the program; nullptr: none
        const char* user;     // the user's own; nullptr: none
        const char* saverSwitch;
        const char* configSwitch;
        bool read;
    };
    const Case cases[] = {
        {nullptr, nullptr, "/s", "/c", false},
        {"/x,/y", nullptr, "/x", "/y", true},
        {"/x,/y", "/q,/w", "/q", "/w", true},
        {nullptr, "/q,/w", "/q", "/w", true},
        // The user's file is read alone: its missing second item keeps the default, never the program's.
        {"/x,/y", "/q", "/q", "/c", false},
    };
    for (const Case& c : cases) {
        Places places;
        if (c.program) put(fileInFolder(places.program, ProductIdentity::ARGS_FILE), c.program);
        if (c.user) {
            std::filesystem::create_directory(places.user);
            put(fileInFolder(places.user, ProductIdentity::ARGS_FILE), c.user);
        }
        SaverSettings s;
        s.screensaverSwitch = "/s";
        s.configSwitch = "/c";
        const std::string label = std::string(c.program ? c.program : "-") + " / " + (c.user ? c.user : "-");
        EXPECT_EQ(readArgsFile(SettingsFolders{places.program, places.user}, s), c.read) << label;
        EXPECT_EQ(s.screensaverSwitch, c.saverSwitch) << label;
        EXPECT_EQ(s.configSwitch, c.configSwitch) << label;
    }
}

#ifndef _WIN32
// A FIFO put in the user's folder in place of the config file stands for the user's file, but
// asking whether it can be opened never waits for a writer, and it reads as no settings at all.
TEST(SettingsReadOrder, AFifoInTheUsersFolderIsTheUsersFileAndNeverMakesTheStartWait) {
    Places places;
    put(fileInFolder(places.program, ProductIdentity::CONFIG_FILE), "9\r\n");
    std::filesystem::create_directory(places.user);
    ASSERT_EQ(mkfifo(fileInFolder(places.user, ProductIdentity::CONFIG_FILE).c_str(), 0600), 0);
    const SettingsFolders folders{places.program, places.user};
    EXPECT_EQ(folderToRead(folders, ProductIdentity::CONFIG_FILE), places.user);
    SaverSettings s;
    s.delaySeconds = "unset";
    EXPECT_FALSE(readConfigFile(folders, s));
    EXPECT_EQ(s.delaySeconds, "7");
}
#endif

struct SaveCase {
    const char* name;
    const char* program;  // config file beside the program before; nullptr: none
    const char* user;     // the user's config file before; nullptr: none
    bool programWritable;
    bool userWritable;
    bool userFolderKnown;
    const char* delayRead;     // what the start-up reads
    bool saved;                // OK wrote a file ("12"); otherwise the could-not-write box
    const char* programAfter;  // the file beside the program afterwards; nullptr: none
    const char* userAfter;     // the user's file afterwards; nullptr: none
};

const SaveCase kSaveCases[] = {
    {"a writable program folder behaves as ever", nullptr, nullptr, true, true, true, "7", true, "12\r\n", nullptr},
    {"the administrator's default beside a writable program", "9\r\n", nullptr, true, true, true, "9", true,
     "12\r\n", nullptr},
    {"program folder not writable: the user's file takes the save", "9\r\n", nullptr, false, true, true, "9", true,
     "9\r\n", "12\r\n"},
    {"program folder not writable and no file yet", nullptr, nullptr, false, true, true, "7", true, nullptr, "12\r\n"},
    {"neither folder writable: nothing is written", "9\r\n", nullptr, false, false, true, "9", false, "9\r\n",
     nullptr},
    {"user folder not writable: the program's file takes the save", "9\r\n", nullptr, true, false, true, "9", true,
     "12\r\n", nullptr},
    {"an existing user file is read and saved", "9\r\n", "15\r\n", true, true, true, "15", true, "9\r\n",
     "12\r\n"},
    {"an empty user file still stands for the user", "9\r\n", "", true, true, true, "7", true, "9\r\n", "12\r\n"},
    // The program's file would stay hidden behind the user's, so it is not written either.
    {"an existing user file in a folder not writable", "9\r\n", "15\r\n", true, false, true, "15", false, "9\r\n",
     "15\r\n"},
    {"no user folder on this platform and a program folder not writable", "9\r\n", nullptr, false, true, false, "9",
     false, "9\r\n", nullptr},
};

std::string fileOrNone(const std::string& path) {
    if (!std::filesystem::exists(path)) return "(none)";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(SettingsSave, IntoTheFileThatWasReadElseTheUsersWhenTheProgramFolderCannotBeWritten) {
    for (const SaveCase& c : kSaveCases) {
        SCOPED_TRACE(c.name);
        Places places;
        const std::string programFile = fileInFolder(places.program, ProductIdentity::CONFIG_FILE);
        const std::string userFile = fileInFolder(places.user, ProductIdentity::CONFIG_FILE);
        if (c.program) put(programFile, c.program);
        if (c.user) {
            std::filesystem::create_directory(places.user);
            put(userFile, c.user);
        }
        std::vector<std::string> readOnly;
        if (!c.programWritable) readOnly.push_back(places.program);
        if (!c.userWritable) readOnly.push_back(places.home);
        const SettingsFolders folders{places.program, c.userFolderKnown ? places.user : std::string()};

        const auto scenario = [&] {
            std::string report;  // one failed check a line
            const auto expect = [&report](bool ok, const std::string& what) {
                if (!ok) report += what + "\n";
            };
            SaverSettings s;
            readConfigFile(folders, s);
            expect(s.delaySeconds == c.delayRead, "read the delay \"" + s.delaySeconds + "\"");
            const bool saved = saveConfigFile(folders, "12");
            expect(saved == c.saved, saved ? "saved" : "did not save");
            expect(fileOrNone(programFile) == (c.programAfter ? c.programAfter : "(none)"),
                          "beside the program: " + fileOrNone(programFile));
            expect(fileOrNone(userFile) == (c.userAfter ? c.userAfter : "(none)"),
                          "the user's: " + fileOrNone(userFile));
            // The next start reads what was saved, or what was there before.
            SaverSettings next;
            readConfigFile(folders, next);
            expect(next.delaySeconds == (c.saved ? "12" : c.delayRead), "read next \"" + next.delaySeconds + "\"");
            // Nothing else is left in either folder.
            std::size_t files = 0;
            for (const std::string& folder : {places.program, places.user})
                if (std::filesystem::is_directory(folder)) files += static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
            expect(files == (c.programAfter ? 1u : 0u) + (c.userAfter ? 1u : 0u),
                          std::to_string(files) + " files in the two folders");
            return report;
        };
        if (readOnly.empty()) {
            EXPECT_EQ(scenario(), "");
            continue;
        }
#ifdef FS_TEST_ISOLATION
        // Read-only mounts in a child process of its own: unlike permissions they hold for the
        // superuser too.
        const auto setUp = [&] {
            for (const std::string& folder : readOnly)
                if (std::string why = test::makeFolderReadOnly(folder); !why.empty()) return why;
            return std::string();
        };
        const test::ChildResult result = test::runInChild(setUp, scenario);
        if (!result.ran) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << result.skipped << "\n";
            continue;
        }
        EXPECT_EQ(result.report, "");
#else
        std::cout << "[ SKIPPED  ] " << c.name << ": read-only folders are made with Linux mounts\n";
#endif
    }
}

#ifndef _WIN32
TEST(SettingsSave, AUserFolderItMakesIsTheUsersAlone) {
    Places places;
    // A regular file where the program folder's new file must go makes the program folder fail.
    std::filesystem::remove(places.program);
    put(places.program, "not a folder");
    ASSERT_TRUE(saveConfigFile(SettingsFolders{places.program, places.user}, "12"));
    EXPECT_EQ(std::filesystem::status(places.user).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

// Under umask 000 (a service, a careless profile) every folder the save makes is the user's
// alone, the missing parents too; a folder that was there keeps its own mode.
TEST(SettingsSave, EveryFolderItMakesIsTheUsersAloneWhateverTheUmask) {
    Places places;
    std::filesystem::remove(places.program);
    put(places.program, "not a folder");
    std::filesystem::permissions(places.home, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::group_exec);
    const std::string config = places.home + "/.config", user = config + "/halmoor-fc-screensaver";
    const mode_t before = ::umask(0);
    const bool saved = saveConfigFile(SettingsFolders{places.program, user}, "12");
    ::umask(before);
    ASSERT_TRUE(saved);
    const auto mode = [](const std::string& path) {
        return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
    };
    EXPECT_EQ(mode(config), std::filesystem::perms::owner_all);
    EXPECT_EQ(mode(user), std::filesystem::perms::owner_all);
    EXPECT_EQ(mode(places.home), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                     std::filesystem::perms::group_exec);
}
#endif

}  // namespace
}  // namespace fs
