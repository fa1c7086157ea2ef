// Drives the real fixturesaver.scr as a person would, from another process: starts it in a
// fresh folder, finds its windows and message boxes, reads their texts back with the wide
// calls, presses their buttons and keys, and checks what it wrote or opened.
//   fs_e2e SCENARIO        runs one scenario (see `scenarios` below); exit 0 when it passed
//   fs_e2e record FILE ... writes the rest of its command line to FILE (a URL handler)
#include "platform/win32/win32_headers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "database/version.h"
#include "settings/setup_window.h"
#include "settings/web_actions.h"
#include "platform/win32/command_line.h"
#include "platform/win32/gdi_text.h"
#include "startup/entry.h"
#include "startup/product_identity.h"
#include "startup/saver_instance.h"

#include "identity_values.h"

namespace {

using fs::ProductIdentity;
namespace stdfs = std::filesystem;

struct Failure {
    std::string what;
};

void check(bool ok, const std::string& what) {
    if (!ok) throw Failure{what};
}

std::wstring wide(const std::string& ansi) {
    if (ansi.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), out.data(), n);
    return out;
}

// The program's own texts are Windows-1252, whatever the system's code page.
std::wstring fromWindows1252(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string narrow(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Texts of other processes' windows: WM_GETTEXT is marshalled across processes.
std::wstring textOf(HWND hwnd) {
    const LRESULT length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string classOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof(name));
    return name;
}

std::string readFile(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ownFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return stdfs::path(path).parent_path().string();
}

void waitMs(int ms) { Sleep(static_cast<DWORD>(ms)); }

// A run of fixturesaver.scr in its own fresh folder.
class Saver {
public:
    // `below`: the program goes into these folders below the run's own.
    explicit Saver(const std::string& tag, const std::wstring& below = {}) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root_ = stdfs::path(temp) / ("fs e2e " + tag + " " + std::to_string(GetCurrentProcessId()));
        folder_ = below.empty() ? root_ : root_ / below;
        stdfs::remove_all(root_);
        stdfs::create_directories(folder_);
        const stdfs::path bin = ownFolder();
        stdfs::copy_file(bin / "fixturesaver.scr", folder_ / "fixturesaver.scr");
        if (stdfs::exists(bin / "halmoor.sdf")) stdfs::copy_file(bin / "halmoor.sdf", folder_ / "halmoor.sdf");
    }
    ~Saver() {
        for (auto& p : processes_) {
            if (WaitForSingleObject(p.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(p.hProcess, 99);
            CloseHandle(p.hProcess);
            CloseHandle(p.hThread);
        }
        std::error_code ec;
        stdfs::remove_all(root_, ec);
    }
    const stdfs::path& folder() const { return folder_; }
    const stdfs::path& root() const { return root_; }

    // Starts the program with a command text; returns the index of the run.
    std::size_t start(const std::string& commandText) { return start(wide(commandText)); }
    std::size_t start(const std::wstring& commandText) {
        const std::wstring program = (folder_ / "fixturesaver.scr").wstring();
        std::wstring commandLine = L"\"" + program + L"\" " + commandText;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        check(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             folder_.wstring().c_str(), &startup, &process) != FALSE,
              "cannot start fixturesaver.scr");
        processes_.push_back(process);
        return processes_.size() - 1;
    }
    DWORD pid(std::size_t run = 0) const { return processes_.at(run).dwProcessId; }
    bool running(std::size_t run = 0) const { return WaitForSingleObject(processes_.at(run).hProcess, 0) == WAIT_TIMEOUT; }
    // Waits for the run to end; gives its exit code, or -1 when it did not end in time.
    long waitExit(int timeoutMs, std::size_t run = 0) {
        if (WaitForSingleObject(processes_.at(run).hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(processes_.at(run).hProcess, &code);
        return static_cast<long>(code);
    }

private:
    stdfs::path root_, folder_;
    std::vector<PROCESS_INFORMATION> processes_;
};

std::vector<HWND> topLevelWindows(DWORD pid) {
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if ((s->pid == 0 || owner == s->pid) && IsWindowVisible(hwnd)) s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForWindow(DWORD pid, const std::function<bool(HWND)>& wanted, int timeoutMs) {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    do {
        for (HWND hwnd : topLevelWindows(pid))
            if (wanted(hwnd)) return hwnd;
        waitMs(50);
    } while (GetTickCount64() < until);
    return nullptr;
}

HWND waitForCaption(DWORD pid, const std::string& caption, int timeoutMs = 15000) {
    return waitForWindow(pid, [&](HWND h) { return textOf(h) == wide(caption); }, timeoutMs);
}

HWND child(HWND parent, const std::function<bool(HWND)>& wanted) {
    struct Search {
        const std::function<bool(HWND)>* wanted;
        HWND found;
    } search{&wanted, nullptr};
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if ((*s->wanted)(hwnd)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND buttonNamed(HWND parent, const std::string& caption) {
    return child(parent, [&](HWND h) { return classOf(h) == "Button" && textOf(h) == wide(caption); });
}

void press(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

void key(HWND window, UINT vk) {
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
    PostMessageA(window, WM_KEYDOWN, vk, 1 | scan);
    PostMessageA(window, WM_KEYUP, vk, 1 | scan | (3LL << 30));
}

// Which of the system's message box icons a control shows, told by its pixels: icon handles
// belong to the process that loaded them, so they are not compared.
LPCSTR iconShown(HWND control) {
    RECT r;
    GetClientRect(control, &r);
    const int w = r.right, h = r.bottom;
    if (w <= 0 || h <= 0) return nullptr;
    HDC screen = GetDC(nullptr);
    HDC shown = CreateCompatibleDC(screen), drawn = CreateCompatibleDC(screen);
    HBITMAP shownBits = CreateCompatibleBitmap(screen, w, h), drawnBits = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ oldShown = SelectObject(shown, shownBits), oldDrawn = SelectObject(drawn, drawnBits);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    BitBlt(shown, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    const COLORREF background = GetPixel(shown, w - 1, h - 1);
    LPCSTR best = nullptr;
    long bestDifference = -1;
    for (LPCSTR candidate : {IDI_HAND, IDI_EXCLAMATION, IDI_INFORMATION, IDI_QUESTION}) {
        HBRUSH b = CreateSolidBrush(background);
        RECT all{0, 0, w, h};
        FillRect(drawn, &all, b);
        DeleteObject(b);
        DrawIconEx(drawn, 0, 0, LoadIconA(nullptr, candidate), 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
        long difference = 0;
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2) {
                const COLORREF a = GetPixel(shown, x, y), c = GetPixel(drawn, x, y);
                difference += std::abs(GetRValue(a) - GetRValue(c)) + std::abs(GetGValue(a) - GetGValue(c)) +
                              std::abs(GetBValue(a) - GetBValue(c));
            }
        if (bestDifference < 0 || difference < bestDifference) {
            bestDifference = difference;
            best = candidate;
        }
    }
    SelectObject(shown, oldShown);
    SelectObject(drawn, oldDrawn);
    DeleteObject(shownBits);
    DeleteObject(drawnBits);
    DeleteDC(shown);
    DeleteDC(drawn);
    ReleaseDC(nullptr, screen);
    return best;
}

// A message box: its title, its text (the static control 0xFFFF), its icon.
struct Box {
    HWND hwnd = nullptr;
    std::wstring title, text;
    HWND icon = nullptr;
};

Box waitForBox(DWORD pid, int timeoutMs = 15000) {
    Box box;
    box.hwnd = waitForWindow(pid, [](HWND h) { return classOf(h) == "#32770"; }, timeoutMs);
    check(box.hwnd != nullptr, "no message box appeared");
    box.title = textOf(box.hwnd);
    HWND text = GetDlgItem(box.hwnd, 0xFFFF);
    check(text != nullptr, "the message box has no text control");
    box.text = textOf(text);
    HWND icon = child(box.hwnd, [](HWND h) {
        return classOf(h) == "Static" && (GetWindowLongA(h, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    });
    box.icon = icon;
    return box;
}

void expectBox(const Box& box, const std::string& title, const std::string& text, LPCSTR icon) {
    check(box.title == wide(title), "message box title: " + narrow(box.title));
    check(box.text == wide(text), "message box text: " + narrow(box.text));
    check(box.icon != nullptr, "the message box has no icon");
    // The box may not have drawn itself yet: look again for a while.
    LPCSTR shown = nullptr;
    const ULONGLONG until = GetTickCount64() + 5000;
    do {
        waitMs(100);
        shown = iconShown(box.icon);
    } while (shown != icon && GetTickCount64() < until);
    check(shown == icon, "message box icon is not the one asked for");
}

void pressOk(const Box& box) {
    HWND ok = GetDlgItem(box.hwnd, IDOK);
    check(ok != nullptr, "the message box has no OK button");
    press(ok);
}

// The command texts that end in a message box and the end of the program.
void messageScenario(const std::string& commandText, const std::string& title, const std::string& text,
                     LPCSTR icon) {
    Saver saver("message");
    saver.start(commandText);
    const Box box = waitForBox(saver.pid());
    expectBox(box, title, text, icon);
    check(GetDlgItem(box.hwnd, IDCANCEL) == nullptr && GetDlgItem(box.hwnd, IDYES) == nullptr,
          "the box has more than an OK button");
    pressOk(box);
    check(saver.waitExit(10000) == 0, "the program did not end after OK");
}

void invalidCommandLine() {
    messageScenario("-s", fs::invalidCommandLineTitle(), fs::invalidCommandLineText("-s"), IDI_EXCLAMATION);
}

// The Linux program's --help and --version are no switches of a Windows screen saver: here they
// get the box like any other command line.
void invalidHelpCommandLine() {
    for (const std::string option : {"--help", "--version"})
        messageScenario(option, fs::invalidCommandLineTitle(), fs::invalidCommandLineText(option), IDI_EXCLAMATION);
}

void invalidEmptyCommandLine() {
    messageScenario("", fs::invalidCommandLineTitle(), fs::invalidCommandLineText(""), IDI_EXCLAMATION);
}

// A command text with a pound sign and an accent is shown back as it was typed, also where the
// system's code page reads those bytes as other letters.
void invalidAccentedCommandLine() {
    Saver saver("accented");
    saver.start(std::wstring(L"/\u00A3 Caf\u00E9"));
    const Box box = waitForBox(saver.pid());
    check(box.title == fromWindows1252(fs::invalidCommandLineTitle()), "message box title: " + narrow(box.title));
    const std::wstring expected = fromWindows1252(fs::invalidCommandLineText("/\xA3 Caf\xE9"));
    check(box.text == expected, "message box text: " + narrow(box.text));
    check(box.text.find(L"\u00A3 Caf\u00E9") != std::wstring::npos, "the pound sign or the accent is lost");
    pressOk(box);
    check(saver.waitExit(10000) == 0, "the program did not end after OK");
}

void password() {
    messageScenario("/a", fs::passwordMessageTitle(), fs::passwordMessageText(), IDI_INFORMATION);
}

void preview() {
    Saver saver("preview");
    saver.start("/p 1234");
    check(saver.waitExit(10000) == 0, "the preview run did not end at once with 0");
}

bool coversScreen(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r.left == 0 && r.top == 0 && r.right == GetSystemMetrics(SM_CXSCREEN) &&
           r.bottom == GetSystemMetrics(SM_CYSCREEN);
}

void saverRun() {
    Saver saver("saver");
    saver.start("/s");
    HWND window = waitForCaption(saver.pid(), fs::SAVER_CAPTION);
    check(window != nullptr, "no saver window");
    const ULONGLONG shown = GetTickCount64();
    const LONG style = GetWindowLongA(window, GWL_STYLE), ex = GetWindowLongA(window, GWL_EXSTYLE);
    check((style & WS_POPUP) && !(style & WS_CAPTION), "the saver window has a border or title bar");
    check(ex & WS_EX_TOPMOST, "the saver window is not topmost");
    check(ex & WS_EX_TOOLWINDOW, "the saver window would have a taskbar entry");
    check(coversScreen(window), "the saver window does not cover the screen");

    // A second start while the window is up leaves at once and opens nothing.
    const std::size_t second = saver.start("/s");
    check(saver.waitExit(10000, second) == 0, "the second saver did not leave at once");
    check(topLevelWindows(saver.pid(second)).empty(), "the second saver left a window");
    int windows = 0;
    for (HWND h : topLevelWindows(0))
        if (textOf(h) == wide(fs::SAVER_CAPTION)) ++windows;
    check(windows == 1, "not exactly one saver window");

    // Before arming (3.6 s) a key does nothing.
    check(GetTickCount64() - shown < 2500, "too slow to press a key before the saver is armed");
    key(window, 'A');
    waitMs(400);
    check(saver.running(), "a key before arming ended the saver");
    // After arming a key ends it.
    while (GetTickCount64() - shown < 4600) waitMs(50);
    check(saver.running(), "the saver ended by itself");
    key(window, 'A');
    check(saver.waitExit(10000) == 0, "a key after arming did not end the saver");
}

// Pointer moves and clicks: ignored before arming; after it a click on the bare background ends
// the saver.
void saverClick() {
    Saver saver("click");
    saver.start("/s");
    HWND window = waitForCaption(saver.pid(), fs::SAVER_CAPTION);
    check(window != nullptr, "no saver window");
    const ULONGLONG shown = GetTickCount64();
    auto click = [&](int x, int y) {
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(40, 40));
    PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));
    click(5, 5);
    waitMs(400);
    check(GetTickCount64() - shown < 3000, "too slow to click before the saver is armed");
    check(saver.running(), "input before arming ended the saver");
    while (GetTickCount64() - shown < 4600) waitMs(50);
    click(5, 5);
    check(saver.waitExit(10000) == 0, "a click on the background after arming did not end the saver");
}

// The monitors as the system lists them, the primary first.
struct Monitor {
    RECT rect;
    bool primary;
};

std::vector<Monitor> monitors() {
    std::vector<Monitor> found;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR m, HDC, LPRECT, LPARAM param) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof(info);
            if (GetMonitorInfoA(m, &info))
                reinterpret_cast<std::vector<Monitor>*>(param)->push_back(
                    Monitor{info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    std::stable_partition(found.begin(), found.end(), [](const Monitor& m) { return m.primary; });
    return found;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string describe(const RECT& r) {
    return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "@" + std::to_string(r.left) +
           "," + std::to_string(r.top);
}

// Nine points spread over a rectangle of the screen, each black.
bool blackAllOver(const RECT& r) {
    HDC screen = GetDC(nullptr);
    bool black = true;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            const COLORREF c = GetPixel(screen, r.left + (r.right - r.left) * i / 4, r.top + (r.bottom - r.top) * j / 4);
            if (c != RGB(0, 0, 0)) black = false;
        }
    ReleaseDC(nullptr, screen);
    return black;
}

// Whether the pointer shows, as the X server under wine has it: wine tells a process nothing
// true of another's pointer, so a small Unix program named by FS_E2E_CURSOR_PROBE asks the
// server (tests/win32/x11_cursor_probe.cpp) and leaves its answer in a file beside itself,
// which wine shows on drive Z:.
bool pointerShows() {
    const char* probe = std::getenv("FS_E2E_CURSOR_PROBE");
    check(probe && *probe == '/', "FS_E2E_CURSOR_PROBE names no program to ask the X server for the pointer");
    const std::string answerFile = std::string(probe) + ".answer";
    std::string windowsName = "Z:" + answerFile;
    std::replace(windowsName.begin(), windowsName.end(), '/', '\\');
    DeleteFileA(windowsName.c_str());
    std::string commandLine = std::string(probe) + " " + answerFile;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    check(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &process) != FALSE,
          std::string("cannot start ") + probe);
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);
    std::string answer;
    for (int i = 0; i < 100 && answer.empty(); ++i) {
        waitMs(20);
        std::ifstream(windowsName) >> answer;
    }
    DeleteFileA(windowsName.c_str());
    check(answer == "hidden" || answer == "shown", std::string(probe) + " could not read the pointer: " + answer);
    return answer == "shown";
}

// Two monitors, one left of or above the primary: the saver on the primary, a black cover on
// the other, the pointer hidden over both; `input` on the cover does nothing before arming and
// ends the saver after it, and then no window of the program is left and the pointer is back.
void twoMonitorRun(const char* tag, const std::function<void(HWND cover, int step)>& input) {
    const std::vector<Monitor> found = monitors();
    check(found.size() == 2, "this run needs two monitors, the system lists " + std::to_string(found.size()));
    const RECT primary = found[0].rect, other = found[1].rect;
    check(found[0].primary && primary.left == 0 && primary.top == 0, "the primary monitor is not at 0,0");
    check(other.left < 0 || other.top < 0, "the other monitor is not left of or above the primary");
    check(other.right - other.left != primary.right - primary.left, "the two monitors are the same size");

    Saver saver(tag);
    saver.start("/s");
    HWND window = waitForCaption(saver.pid(), fs::SAVER_CAPTION);
    check(window != nullptr, "no saver window");
    const ULONGLONG shown = GetTickCount64();
    RECT r;
    GetWindowRect(window, &r);
    check(sameRect(r, primary), "the saver lies at " + describe(r) + ", not over the primary " + describe(primary));
    HWND cover = waitForWindow(saver.pid(), [&](HWND h) { return h != window; }, 3000);
    check(cover != nullptr, "no cover on the other monitor");
    GetWindowRect(cover, &r);
    check(sameRect(r, other), "the cover lies at " + describe(r) + ", not over " + describe(other));
    const LONG style = GetWindowLongA(cover, GWL_STYLE), ex = GetWindowLongA(cover, GWL_EXSTYLE);
    check((style & WS_POPUP) && !(style & WS_CAPTION), "the cover has a border or title bar");
    check((ex & WS_EX_TOPMOST) && (ex & WS_EX_TOOLWINDOW), "the cover is not topmost without a taskbar entry");
    check(textOf(cover).empty(), "the cover bears a caption");
    check(topLevelWindows(saver.pid()).size() == 2, "more windows than the saver and one cover");
    waitMs(300);
    check(blackAllOver(other), "the cover is not black all over");
    // The pointer goes over each monitor before arming, which ends nothing.
    SetCursorPos(other.left + (other.right - other.left) / 2, other.top + (other.bottom - other.top) / 2);
    waitMs(150);
    check(!pointerShows(), "the pointer shows over the cover");
    SetCursorPos(primary.right / 2, primary.bottom / 2);
    waitMs(150);
    check(!pointerShows(), "the pointer shows over the saver");
    // The system's word that the displays changed (here to what they were): the saver goes on
    // and the unchanged monitor keeps its cover.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(primary.right, primary.bottom), SMTO_BLOCK, 5000,
                        &answer);
    waitMs(200);
    check(saver.running() && IsWindowVisible(window), "a display change ended the saver");
    check(IsWindowVisible(cover) && topLevelWindows(saver.pid()).size() == 2, "a display change lost the cover");
    GetWindowRect(window, &r);
    check(sameRect(r, primary), "after a display change the saver lies at " + describe(r));

    input(cover, 0);
    waitMs(400);
    check(GetTickCount64() - shown < 3000, "too slow to give input before the saver is armed");
    check(saver.running(), "input on the cover before arming ended the saver");
    while (GetTickCount64() - shown < 4600) waitMs(50);
    check(saver.running(), "the saver ended by itself");
    input(cover, 1);
    check(saver.waitExit(10000) == 0, "input on the cover after arming did not end the saver");
    check(topLevelWindows(saver.pid()).empty(), "a window of the saver stayed");
    waitMs(150);
    check(pointerShows(), "the pointer did not come back");
}

void twoMonitorsKey() { twoMonitorRun("two key", [](HWND cover, int) { key(cover, 'A'); }); }

void twoMonitorsClick() {
    twoMonitorRun("two click", [](HWND cover, int) {
        PostMessageA(cover, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
        PostMessageA(cover, WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
    });
}

void twoMonitorsMove() {
    twoMonitorRun("two move", [](HWND cover, int step) {
        // Each run of moves ends somewhere new: a repeat of the last place is no movement.
        PostMessageA(cover, WM_MOUSEMOVE, 0, MAKELPARAM(100 + step * 50, 100));
        PostMessageA(cover, WM_MOUSEMOVE, 0, MAKELPARAM(130 + step * 50, 120));
    });
}

// A window of this harness, standing for another program that takes the foreground.
struct OtherProgram {
    OtherProgram()
        : window(CreateWindowExA(WS_EX_TOPMOST, "STATIC", "Halmoor e2e other program", WS_POPUP, 0, 0, 200, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)) {
        check(window != nullptr, "cannot create a window of our own");
    }
    ~OtherProgram() { DestroyWindow(window); }
    HWND window;
};

void takeForeground(HWND to) {
    ShowWindow(to, SW_SHOW);
    SetForegroundWindow(to);
    const ULONGLONG until = GetTickCount64() + 2000;
    while (GetForegroundWindow() != to && GetTickCount64() < until) waitMs(20);
    check(GetForegroundWindow() == to, "the foreground did not move");
}

// The saver's window once it has the foreground, and the time it showed.
HWND saverInFront(Saver& saver, ULONGLONG* shown) {
    HWND window = waitForCaption(saver.pid(), fs::SAVER_CAPTION);
    check(window != nullptr, "no saver window");
    *shown = GetTickCount64();
    for (ULONGLONG until = *shown + 2000; GetForegroundWindow() != window && GetTickCount64() < until;) waitMs(20);
    check(GetForegroundWindow() == window, "the saver window does not have the foreground");
    return window;
}

// Another program takes the foreground once the saver is armed, as a notification or a call
// does: the saver ends.
void saverForeground() {
    Saver saver("foreground");
    saver.start("/s");
    ULONGLONG shown = 0;
    saverInFront(saver, &shown);
    OtherProgram other;
    while (GetTickCount64() - shown < 4600) waitMs(50);
    check(saver.running(), "the saver ended by itself");
    takeForeground(other.window);
    check(saver.waitExit(10000) == 0, "losing the foreground after arming did not end the saver");
}

// A window that opens at 2.0 s covers the saver and takes the keys: the loss is kept, the saver
// ends as it arms (3.6 s) instead of staying behind the window, and the next start shows.
void saverForegroundBeforeArming() {
    ULONGLONG shown = 0;
    {
        Saver saver("foreground-early");
        saver.start("/s");
        HWND window = saverInFront(saver, &shown);
        OtherProgram other;
        while (GetTickCount64() - shown < 2000) waitMs(20);
        takeForeground(other.window);
        check(GetTickCount64() - shown < 3000, "too slow to take the foreground before the saver is armed");
        waitMs(300);
        check(saver.running(), "losing the foreground ended the saver before arming");
        takeForeground(window);  // back in front: the loss is kept all the same
        check(saver.waitExit(10000) == 0, "the saver lingered after losing the foreground before arming");
        check(GetTickCount64() - shown >= 3400, "the saver ended before it armed");
    }
    Saver next("foreground-next");
    next.start("/s");
    check(waitForCaption(next.pid(), fs::SAVER_CAPTION) != nullptr, "the next start did not show the saver");
}

const std::string SetupCaption = ProductIdentity::SCREENSAVER_NAME + " Setup";

HWND openSettings(Saver& saver) {
    const std::size_t run = saver.start("/c");
    HWND dialog = waitForCaption(saver.pid(run), SetupCaption);
    check(dialog != nullptr, "no settings dialog");
    return dialog;
}

HWND delayBox(HWND dialog) {
    HWND edit = child(dialog, [](HWND h) { return classOf(h) == "Edit"; });
    check(edit != nullptr, "the dialog has no text box");
    return edit;
}

void typeInto(HWND edit, const std::string& text) {
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide(text).c_str()));
}

// Measures nothing: the layout of the dialog's controls does not depend on text sizes.
class NoMeasurer final : public fs::TextMeasurer {
public:
    fs::SizeF measureText(const fs::Font&, const std::string&) override { return {0, 0}; }
};

// The manifest built into the .scr, read back from the file.
std::string builtManifest(const stdfs::path& program) {
    HMODULE module =
        LoadLibraryExW(program.wstring().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    check(module != nullptr, "cannot read the resources of " + program.string());
    std::string text;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {  // RT_MANIFEST
        if (HGLOBAL data = LoadResource(module, found))
            text.assign(static_cast<const char*>(LockResource(data)), SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

// At whatever DPI the system runs (the Windows stage runs this at 192, 200%): the dialog's
// client area and every native control stand where their twips put them at that DPI, inside
// the dialog and without overlapping. Windows stretches the windows of a program that does not
// declare itself DPI aware as a bitmap (blurred text), so the .scr declares per-monitor
// awareness in its manifest. Wine scales no program so, whatever its manifest says: the manifest
// is read back from the built file.
void settingsAtDpi() {
    const std::string manifest = builtManifest(stdfs::path(ownFolder()) / "fixturesaver.scr");
    check(manifest.find(">PerMonitorV2") != std::string::npos && manifest.find(">true/pm<") != std::string::npos,
          "the manifest of the .scr does not declare per-monitor DPI awareness");
    Saver saver("dpi");
    HWND dialog = openSettings(saver);
    waitMs(300);
    const int dpi = static_cast<int>(GetDpiForWindow(dialog));
    const char* wanted = std::getenv("FS_E2E_DPI");
    if (wanted) check(dpi == std::atoi(wanted), "the dialog runs at " + std::to_string(dpi) + " DPI, not " + wanted);
    auto px = [dpi](double twips) { return static_cast<long>(std::lround(twips * dpi / 1440.0)); };
    NoMeasurer measurer;
    fs::Form model("setup", measurer);
    fs::layoutSetupWindow(model);
    RECT client;
    GetClientRect(dialog, &client);
    check(std::labs(client.right - px(model.width())) <= 1 && std::labs(client.bottom - px(model.height())) <= 1,
          "the dialog's client area is " + describe(client) + " at " + std::to_string(dpi) + " DPI");
    std::vector<RECT> placed;
    int found = 0;
    for (const auto& e : model.elements()) {
        const bool edit = e->kind() == fs::ElementKind::TextBox;
        if (!edit && e->kind() != fs::ElementKind::Button) continue;
        HWND control = edit ? delayBox(dialog) : buttonNamed(dialog, e->text());
        if (!control || !IsWindowVisible(control)) continue;
        ++found;
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        const fs::RectF t = e->rectOnForm();
        const RECT expected{px(t.left), px(t.top), px(t.left + t.width), px(t.top + t.height)};
        check(std::labs(r.left - expected.left) <= 1 && std::labs(r.top - expected.top) <= 1 &&
                  std::labs(r.right - expected.right) <= 1 && std::labs(r.bottom - expected.bottom) <= 1,
              e->name() + " lies at " + describe(r) + ", not " + describe(expected));
        check(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom,
              e->name() + " reaches out of the dialog");
        for (const RECT& o : placed)
            check(r.right <= o.left || o.right <= r.left || r.bottom <= o.top || o.bottom <= r.top,
                  e->name() + " overlaps another control");
        placed.push_back(r);
    }
    check(found >= 3, "the dialog shows " + std::to_string(found) + " of its controls");
    key(delayBox(dialog), VK_ESCAPE);
    check(saver.waitExit(10000) == 0, "Escape did not close the dialog");
}

void settingsSave() {
    Saver saver("settings");
    HWND dialog = openSettings(saver);
    HWND edit = delayBox(dialog);
    check(textOf(edit) == L"7", "without a config file the delay box does not show 7");
    typeInto(edit, "12");
    HWND ok = buttonNamed(dialog, "&OK");
    check(ok != nullptr, "no OK button");
    press(ok);
    check(saver.waitExit(10000) == 0, "OK did not close the dialog and end the program");
    check(readFile(saver.folder() / ProductIdentity::CONFIG_FILE) == "12\r\n", "the config file does not hold 12");
}

void settingsRejected() {
    Saver saver("rejected");
    HWND dialog = openSettings(saver);
    typeInto(delayBox(dialog), "1");
    press(buttonNamed(dialog, "&OK"));
    const Box box = waitForBox(saver.pid());
    expectBox(box, ProductIdentity::SCREENSAVER_NAME,
              "The delay you entered was invalid. Please enter a delay between 2 and 30 seconds.", IDI_EXCLAMATION);
    pressOk(box);
    waitMs(500);
    check(saver.running() && IsWindow(dialog), "the dialog did not stay open after the warning");
    check(textOf(delayBox(dialog)) == L"1", "the text box lost the text as typed");
    check(!stdfs::exists(saver.folder() / ProductIdentity::CONFIG_FILE), "a rejected delay was written");
    // Escape leaves without writing.
    key(delayBox(dialog), VK_ESCAPE);
    check(saver.waitExit(10000) == 0, "Escape did not close the dialog");
    check(!stdfs::exists(saver.folder() / ProductIdentity::CONFIG_FILE), "Escape wrote the config file");
}

// Registers this program as the machine's handler of web addresses for the length of a test
// (in the test's own wine prefix), so what the shell is asked to open lands in `record`.
class UrlRecorder {
public:
    explicit UrlRecorder(const stdfs::path& record) : record_(record) {
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        const std::string command = "\"" + std::string(self) + "\" record \"" + record.string() + "\" %1";
        for (const char* scheme : {"https", "http"}) {
            const std::string key = std::string("Software\\Classes\\") + scheme + "\\shell\\open\\command";
            HKEY k;
            if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &k,
                                nullptr) != ERROR_SUCCESS)
                continue;
            char old[1024] = {};
            DWORD size = sizeof(old);
            if (RegQueryValueExA(k, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS)
                previous_.emplace_back(key, old);
            RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                           static_cast<DWORD>(command.size() + 1));
            RegCloseKey(k);
        }
    }
    ~UrlRecorder() {
        for (const auto& [key, value] : previous_) {
            HKEY k;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_WRITE, &k) != ERROR_SUCCESS) continue;
            RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
            RegCloseKey(k);
        }
    }
    std::string waitForAddress(int timeoutMs) const {
        const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
        while (GetTickCount64() < until) {
            if (stdfs::exists(record_)) {
                waitMs(100);
                return readFile(record_);
            }
            waitMs(50);
        }
        return "";
    }

private:
    stdfs::path record_;
    std::vector<std::pair<std::string, std::string>> previous_;
};

void upgradeCheck() {
    Saver saver("upgrade");
    const stdfs::path record = saver.folder() / "opened.txt";
    UrlRecorder recorder(record);
    const int version = fs::readDatabaseVersion(saver.folder().string());
    HWND dialog = openSettings(saver);
    HWND upgrade = buttonNamed(dialog, "Check for &upgrades (update fixture list)");
    check(upgrade != nullptr, "no upgrade button");
    press(upgrade);
    const std::string opened = recorder.waitForAddress(15000);
    const std::string expected = ProductIdentity::SITE_ROOT + "/football/upgrade.cgi?db=" + std::to_string(version) +
                                 "&ss=" + ProductIdentity::APP_VERSION + "&dn=" + ProductIdentity::devname;
    check(opened == expected, "the shell was asked to open \"" + opened + "\", not \"" + expected + "\"");
    check(saver.running(), "the dialog closed after the upgrade check");
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    check(saver.waitExit(10000) == 0, "the close button did not end the program");
}

// The user's roaming application data folder moved for the length of a test (in the test's own
// prefix): the shell's known-folder call reads it from the user's shell folders.
class AppDataFolder {
public:
    explicit AppDataFolder(const stdfs::path& folder) {
        stdfs::create_directories(folder);
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ | KEY_WRITE, &key_) != ERROR_SUCCESS) key_ = nullptr;
        check(key_ != nullptr, "cannot open the user's shell folders");
        wchar_t old[2048] = {};
        DWORD size = sizeof(old);
        DWORD type = 0;
        if (RegQueryValueExW(key_, L"AppData", nullptr, &type, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS) {
            previous_ = old;
            previousType_ = type;
        }
        set(folder.wstring(), REG_EXPAND_SZ);
    }
    ~AppDataFolder() {
        if (!key_) return;
        if (previousType_ != 0)
            set(previous_, previousType_);
        else
            RegDeleteValueW(key_, L"AppData");
        RegCloseKey(key_);
    }

private:
    static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    void set(const std::wstring& value, DWORD type) {
        RegSetValueExW(key_, L"AppData", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    HKEY key_ = nullptr;
    std::wstring previous_;
    DWORD previousType_ = 0;
};

// Whether something other than black shows within the rectangle (on a grid of points).
bool somethingShows(const RECT& r) {
    HDC screen = GetDC(nullptr);
    bool shows = false;
    for (int i = 1; i < 40 && !shows; ++i)
        for (int j = 1; j < 40 && !shows; ++j)
            if (GetPixel(screen, r.left + (r.right - r.left) * i / 40, r.top + (r.bottom - r.top) * j / 40) !=
                RGB(0, 0, 0))
                shows = true;
    ReleaseDC(nullptr, screen);
    return shows;
}

// The program and the user's own folder under names no single ANSI code page holds (Latin and
// Cyrillic letters): the settings are read from and saved to the user's file and the program
// folder's, the database is read (its edition goes into the upgrade address) and the saver
// shows its pictures without a box.
void unicodeFolders() {
    Saver saver("unicode", L"Caf\u00e9 \u041f\u043e\u043b\u044c\u0437\u043e\u0432\u0430\u0442\u0435\u043b\u044c\\Halmoor FC");
    const stdfs::path profile =
        saver.root() / L"\u041f\u043e\u043b\u044c\u0437\u043e\u0432\u0430\u0442\u0435\u043b\u044c" / L"Caf\u00e9";
    AppDataFolder appData(profile / "AppData" / "Roaming");
    const stdfs::path userFolder = profile / "AppData" / "Roaming" / FS_ID_PUBLISHER_FOLDER / FS_ID_SCREENSAVER_NAME;
    const stdfs::path userFile = userFolder / ProductIdentity::CONFIG_FILE;
    const stdfs::path programFile = saver.folder() / ProductIdentity::CONFIG_FILE;
    stdfs::create_directories(userFolder);
    std::ofstream(userFile, std::ios::binary) << "4\r\n";

    // The user's file is read, and OK saves into it.
    HWND dialog = openSettings(saver);
    check(textOf(delayBox(dialog)) == L"4", "the dialog does not show the 4 of the user's own file");
    typeInto(delayBox(dialog), "12");
    press(buttonNamed(dialog, "&OK"));
    check(saver.waitExit(10000, 0) == 0, "OK did not close the dialog and end the program");
    check(readFile(userFile) == "12\r\n", "the user's own file does not hold 12");
    check(!stdfs::exists(programFile), "the save went beside the program, not into the user's file");

    // Without one, the program folder's file is read and saved.
    stdfs::remove(userFile);
    std::ofstream(programFile, std::ios::binary) << "5\r\n";
    dialog = openSettings(saver);
    check(textOf(delayBox(dialog)) == L"5", "the dialog does not show the 5 of the program folder's file");
    typeInto(delayBox(dialog), "9");
    press(buttonNamed(dialog, "&OK"));
    check(saver.waitExit(10000, 1) == 0, "OK did not close the dialog and end the program");
    check(readFile(programFile) == "9\r\n", "the program folder's file does not hold 9");

    // Where the program folder's file cannot be written (a folder stands in its place), OK makes
    // the user's folders, whose names hold those letters, and saves there.
    stdfs::remove(programFile);
    stdfs::create_directories(programFile);
    stdfs::remove_all(profile / "AppData" / "Roaming" / FS_ID_PUBLISHER_FOLDER);
    dialog = openSettings(saver);
    typeInto(delayBox(dialog), "11");
    press(buttonNamed(dialog, "&OK"));
    check(saver.waitExit(10000, 2) == 0, "OK did not close the dialog and end the program");
    check(readFile(userFile) == "11\r\n", "the user's own file, in folders OK made, does not hold 11");
    stdfs::remove_all(programFile);

    // The database: its edition, read from the folder, goes into the upgrade address.
    const int version = fs::readDatabaseVersion(ownFolder());
    check(version > 0, "the sample database beside the harness has no edition");
    {
        UrlRecorder recorder(saver.root() / "opened.txt");
        dialog = openSettings(saver);
        press(buttonNamed(dialog, "Check for &upgrades (update fixture list)"));
        const std::string opened = recorder.waitForAddress(15000);
        const std::string expected = ProductIdentity::SITE_ROOT + "/football/upgrade.cgi?db=" +
                                     std::to_string(version) + "&ss=" + ProductIdentity::APP_VERSION +
                                     "&dn=" + ProductIdentity::devname;
        check(opened == expected, "the shell was asked to open \"" + opened + "\", not \"" + expected + "\"");
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        check(saver.waitExit(10000, 3) == 0, "the close button did not end the program");
    }

    // The saver loads the database and shows its pictures; no box says anything went wrong.
    const std::size_t run = saver.start("/s");
    HWND window = waitForCaption(saver.pid(run), fs::SAVER_CAPTION);
    check(window != nullptr, "no saver window");
    waitMs(2000);
    for (HWND h : topLevelWindows(saver.pid(run)))
        check(h == window, "the saver showed a window beside its own: \"" + narrow(textOf(h)) + "\"");
    RECT r;
    GetWindowRect(window, &r);
    check(somethingShows(r), "the saver's window is black all over: no pictures");
    waitMs(2000);  // armed after 3.6 s
    key(window, 'A');
    check(saver.waitExit(10000, run) == 0, "a key after arming did not end the saver");
}

// The dial-up installer: the dialog's install button, the question, and then either the
// could-not-find message or the installer started from a program folder whose path has blanks.
void installerLaunch() {
    Saver saver("installer");
    HWND dialog = openSettings(saver);
    HWND install = buttonNamed(dialog, "&Install Marrowfen Internet now!");
    check(install != nullptr, "no install button");
    // The dial-up panel, and its button, come up 20 s after the dialog.
    const ULONGLONG until = GetTickCount64() + 30000;
    while (!IsWindowVisible(install) && GetTickCount64() < until) waitMs(100);
    check(IsWindowVisible(install), "the dial-up panel did not come up");

    auto answerYes = [&] {
        const Box question = waitForBox(saver.pid());
        expectBox(question, fs::installerPromptTitle(), fs::installerPromptText(), IDI_QUESTION);
        HWND yes = GetDlgItem(question.hwnd, IDYES);
        check(yes != nullptr && GetDlgItem(question.hwnd, IDNO) != nullptr, "the question has no Yes and No");
        press(yes);
        waitMs(300);
    };
    press(install);
    answerYes();
    const Box missing = waitForBox(saver.pid());
    expectBox(missing, fs::installerMissingTitle(), fs::installerMissingText(), IDI_INFORMATION);
    pressOk(missing);

    // This harness stands in for the installer and leaves a mark that it ran.
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    stdfs::copy_file(self, saver.folder() / fs::INSTALLER_FILE);
    waitMs(300);
    press(install);
    answerYes();
    const stdfs::path mark = saver.folder() / "installer-ran.txt";
    const ULONGLONG started = GetTickCount64();
    while (!stdfs::exists(mark) && GetTickCount64() - started < 15000) waitMs(100);
    check(stdfs::exists(mark), "the installer did not start");
    check(waitForWindow(saver.pid(), [](HWND h) { return classOf(h) == "#32770"; }, 1000) == nullptr,
          "a message followed a started installer");
    check(saver.running() && IsWindow(dialog), "the dialog closed after the installer launch");
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    check(saver.waitExit(10000) == 0, "the close button did not end the program");
}

// Started as the installer: leaves a mark beside itself, with its command text.
int standInInstaller(const std::string& commandText) {
    std::ofstream(stdfs::path(ownFolder()) / "installer-ran.txt", std::ios::binary) << commandText;
    return 0;
}

// The URL handler: writes what follows "record FILE " on its command line, unchanged.
int record(const std::string& commandText) {
    std::string rest = commandText.substr(std::string("record ").size());
    std::string file;
    if (!rest.empty() && rest[0] == '"') {
        const auto close = rest.find('"', 1);
        file = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
    }
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    const std::string partial = file + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out << rest;
    }
    MoveFileA(partial.c_str(), file.c_str());
    return 0;
}

}  // namespace

int main() {
    // Rectangles and pixels in the desktop's own pixels, whatever the DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::string commandText =
        fs::win32::toWindows1252(fs::win32::commandText(GetCommandLineW(), fs::win32::ownModulePaths()));
    if (commandText.rfind("record ", 0) == 0) return record(commandText);
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (stdfs::path(self).filename() == fs::INSTALLER_FILE) return standInInstaller(commandText);
    const std::map<std::string, void (*)()> scenarios = {
        {"invalid-command-line", invalidCommandLine},
        {"invalid-empty-command-line", invalidEmptyCommandLine},
        {"invalid-accented-command-line", invalidAccentedCommandLine},
        {"invalid-help-command-line", invalidHelpCommandLine},
        {"password", password},
        {"preview", preview},
        {"saver", saverRun},
        {"saver-click", saverClick},
        {"two-monitors-key", twoMonitorsKey},
        {"two-monitors-click", twoMonitorsClick},
        {"two-monitors-move", twoMonitorsMove},
        {"saver-foreground", saverForeground},
        {"saver-foreground-before-arming", saverForegroundBeforeArming},
        {"settings-save", settingsSave},
        {"settings-dpi", settingsAtDpi},
        {"settings-rejected", settingsRejected},
        {"upgrade-check", upgradeCheck},
        {"installer-launch", installerLaunch},
        {"unicode-folders", unicodeFolders},
    };
    const auto it = scenarios.find(commandText);
    if (it == scenarios.end()) {
        std::fprintf(stderr, "fs_e2e: unknown scenario \"%s\"\n", commandText.c_str());
        return 2;
    }
    try {
        it->second();
    } catch (const Failure& f) {
        std::fprintf(stderr, "fs_e2e %s: FAILED: %s\n", commandText.c_str(), f.what.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fs_e2e %s: FAILED: %s\n", commandText.c_str(), e.what());
        return 1;
    }
    std::printf("fs_e2e %s: passed\n", commandText.c_str());
    return 0;
}
