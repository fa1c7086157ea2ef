// The Win32 services: command text, program folder, windows by caption, program start,
// regional date order, text measuring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "database/dates.h"
#include "platform/win32/command_line.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_platform.h"
#include "startup/paths.h"
#include "support/locale_forms.h"

namespace fs::win32 {
namespace {

// The saver installed where its folder and its name hold blanks, as the table's lines name it.
const std::vector<std::wstring> kInstalled = {L"C:\\Windows\\Halmoor FC Screensaver.scr",
                                              L"C:\\WINDOWS\\HALMOO~1.SCR"};
const std::vector<std::wstring> kInProgramFiles = {L"C:\\Program Files\\Halmoor FC\\halmoor.scr",
                                                   L"C:\\PROGRA~1\\HALMOO~1\\halmoor.scr"};

TEST(CommandText, DropsTheProgramsOwnNameHoweverWindowsWroteIt) {
    const struct {
        const wchar_t* commandLine;
        const std::vector<std::wstring>& own;
        const wchar_t* expected;
    } cases[] = {
        // quoted
        {L"\"C:\\Windows\\Halmoor FC Screensaver.scr\" /s", kInstalled, L"/s"},
        {L"\"C:\\a b\\fixturesaver.scr\"/s", kInstalled, L"/s"},
        {L"\"C:\\Program Files\\Halmoor\\fixturesaver.scr\"", kInstalled, L""},
        {L"\"unclosed name /s", kInstalled, L""},
        // unquoted, the long name with blanks: the whole of it, not up to its first blank
        {L"C:\\Windows\\Halmoor FC Screensaver.scr /s", kInstalled, L"/s"},
        {L"C:\\Windows\\Halmoor FC Screensaver.scr", kInstalled, L""},
        {L"C:\\Windows\\Halmoor FC Screensaver.scr   /c:1234", kInstalled, L"/c:1234"},
        {L"C:\\Windows\\Halmoor FC Screensaver.scr\t/p 1234", kInstalled, L"/p 1234"},
        {L"C:/Windows/Halmoor FC Screensaver.scr /s", kInstalled, L"/s"},
        // the 8.3 alias
        {L"C:\\WINDOWS\\HALMOO~1.SCR /s", kInstalled, L"/s"},
        {L"C:\\PROGRA~1\\HALMOO~1\\halmoor.scr /s", kInProgramFiles, L"/s"},
        // another case
        {L"c:\\windows\\HALMOOR FC SCREENSAVER.SCR /s", kInstalled, L"/s"},
        {L"C:\\Windows\\halmoo~1.scr /a", kInstalled, L"/a"},
        // a relative name, found on the search path or in the current folder
        {L"Halmoor FC Screensaver.scr /s", kInstalled, L"/s"},
        {L".\\Halmoor FC Screensaver.scr /s", kInstalled, L"/s"},
        {L"Windows\\Halmoor FC Screensaver.scr /s", kInstalled, L"/s"},
        {L"HALMOO~1.SCR /s", kInstalled, L"/s"},
        {L"halmoor.scr /s", kInProgramFiles, L"/s"},
        // a folder with blanks
        {L"C:\\Program Files\\Halmoor FC\\halmoor.scr /s", kInProgramFiles, L"/s"},
        {L"C:\\Program Files\\Halmoor FC\\halmoor.scr /c C:\\Program Files", kInProgramFiles, L"/c C:\\Program Files"},
        // blanks and quotes of the arguments stay as given
        {L"  C:\\Windows\\Halmoor FC Screensaver.scr  \"/s\"  trailing  ", kInstalled, L"\"/s\"  trailing  "},
        // a name that is not the program's own ends at its first blank, as before
        {L"C:\\Windows\\Other Saver.scr /s", kInstalled, L"Saver.scr /s"},
        {L"fixturesaver.scr /s", kInstalled, L"/s"},
        {L"Halmoor FC Screensaver.scrx /s", kInstalled, L"FC Screensaver.scrx /s"},
        {L"", kInstalled, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toWindows1252(commandText(c.commandLine, c.own)), toWindows1252(c.expected))
            << toWindows1252(c.commandLine);
}

// The program's own paths come from the module: its long path first, each naming this file.
TEST(CommandText, TheOwnPathsNameThisProgram) {
    const std::vector<std::wstring> own = ownModulePaths();
    ASSERT_FALSE(own.empty());
    wchar_t module[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, module, MAX_PATH), 0u);
    EXPECT_EQ(own.front(), module);
    for (const std::wstring& path : own) EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(commandText(own.back() + L" /c", own), L"/c");
}

// Rectangles as left, top, width, height, for comparing whole lists.
std::vector<std::vector<double>> sides(const std::vector<RectF>& rects) {
    std::vector<std::vector<double>> out;
    for (const RectF& r : rects) out.push_back({r.left, r.top, r.width, r.height});
    return out;
}

TEST(MonitorsInTwips, ThePrimaryComesFirstAndEveryRectangleIsReadAtTheDesktopDpi) {
    const SizeF screen{19200, 10800};
    // Left of the primary, the primary, right of it and higher up; in pixels.
    const std::vector<MonitorArea> three = {
        {RECT{-1280, 0, 0, 1024}, false}, {RECT{0, 0, 1920, 1080}, true}, {RECT{1920, -200, 3840, 1000}, false}};
    using Sides = std::vector<std::vector<double>>;
    EXPECT_EQ(sides(monitorsInTwips(three, 96, screen)),
              (Sides{{0, 0, 28800, 16200}, {-19200, 0, 19200, 15360}, {28800, -3000, 28800, 18000}}));
    EXPECT_EQ(sides(monitorsInTwips(three, 144, screen))[2], (std::vector<double>{19200, -2000, 19200, 12000}));
    // No primary listed (the call failed): the primary screen's size stands in, the rest follow.
    EXPECT_EQ(sides(monitorsInTwips({{RECT{1920, 0, 3840, 1080}, false}}, 96, screen)),
              (Sides{{0, 0, 19200, 10800}, {28800, 0, 28800, 16200}}));
    EXPECT_EQ(sides(monitorsInTwips({}, 96, screen)), (Sides{{0, 0, 19200, 10800}}));
}

class Services : public ::testing::Test {
protected:
    Win32Platform platform;
};

TEST_F(Services, ProgramFolderIsTheRunningProgramsFolderWithoutATrailingSeparator) {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    ASSERT_GT(n, 0u);
    const std::string folder = platform.programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\');
    EXPECT_EQ(std::string(path).rfind(folder + "\\", 0), 0u) << path;
    // Files beside the program are addressed with the system's separator.
    EXPECT_EQ(fileInFolder(folder, "halmoor.sdf"), folder + "\\halmoor.sdf");
}

TEST_F(Services, UserSettingsFolderIsThePublishersFolderInTheRoamingApplicationData) {
    // The shell sets APPDATA to the roaming folder for every process it starts.
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    EXPECT_EQ(platform.userSettingsFolder(), std::string(appData) + "\\Marrowfen\\Halmoor FC Screensaver");
}

TEST_F(Services, FindsATopLevelWindowByItsExactCaption) {
    HWND window = CreateWindowExA(0, "STATIC", "Halmoor adapter test window", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(platform.topLevelWindowExists("Halmoor adapter test window"));
    EXPECT_FALSE(platform.topLevelWindowExists("Halmoor adapter test"));
    EXPECT_FALSE(platform.topLevelWindowExists("Halmoor adapter test window "));
    DestroyWindow(window);
    EXPECT_FALSE(platform.topLevelWindowExists("Halmoor adapter test window"));
}

TEST_F(Services, TheInstanceLockIsAMutexOfTheSession) {
    // Held by someone else (here a handle of the test's own, as another process would hold it).
    HANDLE other = CreateMutexA(nullptr, FALSE, "Local\\halmoor-adapter-test-lock");
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(platform.takeInstanceLock("halmoor-adapter-test-lock"));
    CloseHandle(other);
    EXPECT_TRUE(platform.takeInstanceLock("halmoor-adapter-test-lock"));
    EXPECT_TRUE(platform.takeInstanceLock("halmoor-adapter-test-lock")) << "held already";
    // The platform keeps it: the name now exists for anyone else.
    HANDLE again = CreateMutexA(nullptr, FALSE, "Local\\halmoor-adapter-test-lock");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    if (again) CloseHandle(again);
}

class ProgramStart : public Services {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder = std::filesystem::path(temp) / ("fs start test " + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(folder / "a b");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
};

TEST_F(ProgramStart, StartsAProgramWhosePathHasBlanksAndGivesItsId) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    const auto installer = folder / "a b" / "setup marrowfen.exe";
    std::filesystem::copy_file(std::filesystem::path(system) / "hostname.exe", installer);
    EXPECT_GT(platform.startProgram(installer.string()).process, 0);
}

TEST_F(ProgramStart, AMissingProgramGivesZeroEvenWhenAPrefixOfItsPathIsAProgram) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    // A command line split at its blanks would start "a.exe" here.
    std::filesystem::copy_file(std::filesystem::path(system) / "hostname.exe", folder / "a.exe");
    EXPECT_EQ(platform.startProgram((folder / "a b" / "missing.exe").string()).process, 0);
    EXPECT_EQ(platform.startProgram((folder / "a").string() + " b\\missing.exe").process, 0);
    EXPECT_FALSE(platform.startProgram((folder / "a b" / "missing.exe").string()).declined);
}

std::wstring wideOf(const std::string& utf8) {
    std::wstring w(utf8.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w.data(), static_cast<int>(w.size()));
    w.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
    return w;
}

// The user's short date and time formats as Windows keeps them (each locale's default, set as a
// person would in the regional settings): the date and kick-off lines written in them read.
TEST_F(Services, TheUsersShortDateAndTimeFormatsRead) {
    wchar_t date[96] = {}, time[96] = {};
    ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, date, 96), 0);
    ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTTIME, time, 96), 0);
    for (const test::LocaleForm& l : test::kWindowsLocaleForms) {
        SCOPED_TRACE(l.locale);
        ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, wideOf(l.datePattern).c_str()));
        ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTTIME, wideOf(l.timePattern).c_str()));
        EXPECT_EQ(readDate(l.dateText, platform.shortDateForm()), l.date) << l.dateText;
        EXPECT_EQ(readTimeOfDay(l.timeText, platform.shortTimeForm()), l.seconds) << l.timeText;
    }
    // A pattern in characters the code page lacks keeps its order.
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, L"yyyy'\x5E74'M'\x6708'd'\x65E5'"));
    EXPECT_EQ(platform.shortDateForm().order, DateOrder::YMD);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, date);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTTIME, time);
}

TEST_F(Services, ScreenSizeIsThePrimaryScreenInTwips) {
    const SizeF s = platform.screenSizeTwips();
    const int dpi = platform.layoutDpi();
    EXPECT_DOUBLE_EQ(s.width, GetSystemMetrics(SM_CXSCREEN) * 1440.0 / dpi);
    EXPECT_DOUBLE_EQ(s.height, GetSystemMetrics(SM_CYSCREEN) * 1440.0 / dpi);
}

TEST_F(Services, MonitorsStartWithThePrimaryScreen) {
    const std::vector<RectF> monitors = platform.monitorsTwips();
    ASSERT_EQ(monitors.size(), static_cast<std::size_t>(GetSystemMetrics(SM_CMONITORS)));
    const SizeF screen = platform.screenSizeTwips();
    EXPECT_DOUBLE_EQ(monitors[0].left, 0);
    EXPECT_DOUBLE_EQ(monitors[0].top, 0);
    EXPECT_DOUBLE_EQ(monitors[0].width, screen.width);
    EXPECT_DOUBLE_EQ(monitors[0].height, screen.height);
}

TEST_F(Services, MeasuredTextGrowsWithItsTextSizeAndWeight) {
    const Font verdana{"Verdana", 12, false, false};
    const Font bold{"Verdana", 12, true, false};
    const Font big{"Verdana", 24, false, false};
    const SizeF one = platform.measureText(verdana, "Halmoor FC");
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);
    EXPECT_GT(platform.measureText(bold, "Halmoor FC").width, one.width);
    EXPECT_NEAR(platform.measureText(big, "Halmoor FC").width / one.width, 2.0, 0.25);
    // Lines are measured separately: two lines are as wide as the wider and twice as high.
    const SizeF two = platform.measureText(verdana, "Halmoor FC\r\nHalmoor");
    EXPECT_DOUBLE_EQ(two.width, one.width);
    EXPECT_NEAR(two.height, 2 * one.height, 1e-9);
    // A label shows "&" as it stands, so it takes room.
    EXPECT_GT(platform.measureText(verdana, "a&b").width, platform.measureText(verdana, "ab").width);
    // An empty label still has the height of a line.
    EXPECT_EQ(platform.measureText(verdana, "").width, 0);
    EXPECT_DOUBLE_EQ(platform.measureText(verdana, "").height, one.height);
}

TEST(SymbolFonts, SymbolFacesDrawTheirOwnCodesAndWingdingsHasUnicodeStandIns) {
    // Every symbol face, Wingdings 2 among them, draws a byte as its own glyph (U+F000 + the
    // code); a text face draws it as the Windows-1252 letter.
    EXPECT_EQ(textForFont(Font{"Wingdings 2", 12, false, false}, "\x50\xA3"), L"\xF050\xF0A3");
    EXPECT_EQ(textForFont(Font{"wingdings", 12, false, false}, "("), L"\xF028");
    EXPECT_EQ(textForFont(Font{"Verdana", 12, false, false}, "\x50\xA3"), L"P\u00A3");
    EXPECT_EQ(symbolFallback("Wingdings", 40), L"\u260E");
    EXPECT_EQ(symbolFallback("Wingdings", 159), L"\u2022");
    EXPECT_EQ(symbolFallback("Wingdings", 58), L"\u2328");
    EXPECT_TRUE(symbolFallback("Verdana", 40).empty());
}

TEST(Twips, ConvertWithTheDpi) {
    EXPECT_EQ(twipsToPixels(1440, 96), 96);
    EXPECT_EQ(twipsToPixels(15, 96), 1);
    EXPECT_EQ(twipsToPixels(1440, 144), 144);
    EXPECT_EQ(twipsToPixels(7.4, 96), 0);
    EXPECT_DOUBLE_EQ(pixelsToTwips(96, 96), 1440);
    EXPECT_DOUBLE_EQ(pixelsToTwips(3, 144), 30);
}

}  // namespace
}  // namespace fs::win32
