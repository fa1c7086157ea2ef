#include "startup/settings_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "startup/file_access.h"
#include "startup/identity.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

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

TEST_F(SettingsFiles, WriteIntoAMissingFolderFails) {
    EXPECT_FALSE(writeConfigFile(folder.file("no-such-folder"), "7"));
}

}  // namespace
}  // namespace fs
