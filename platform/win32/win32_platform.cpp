#include "platform/win32/win32_platform.h"

#include <commctrl.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/unicode.h"
#include "platform/win32/dpi.h"
#include "platform/win32/form_window.h"
#include "platform/win32/paths.h"
#include "platform/win32_encoding.h"

#include "identity_values.h"

namespace fs::win32 {

Modifiers modifiersHeld() {
    return Modifiers{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

Key keyOfVirtualKey(WPARAM virtualKey) {
    if (virtualKey == VK_RETURN) return Key::Return;
    if (virtualKey == VK_ESCAPE) return Key::Escape;
    return Key::Other;
}

MouseButtons buttonsOfMouseFlags(WPARAM flags) {
    return MouseButtons{(flags & MK_LBUTTON) != 0, (flags & MK_RBUTTON) != 0, (flags & MK_MBUTTON) != 0};
}

Win32Platform::Win32Platform() {
    // The libraries loaded at their first use come from the system folder only, never from
    // beside the program.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    FormWindow::registerClass();
}

// The shell's calls may hand over to its extensions, which are COM objects: the thread joins
// COM before the first of them (and COM's library loads then, not at the start).
void Win32Platform::readyCom() {
    if (comTried_) return;
    comTried_ = true;
    comReady_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

Win32Platform::~Win32Platform() {
    for (auto& w : windows_) w->close();
    // The end's quit message, where nothing took it, would end the next loop on this thread
    // (a box shown by a later platform, as the tests make one after another).
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    if (measuringDc_) DeleteDC(measuringDc_);
    if (comReady_) CoUninitialize();
}

int Win32Platform::layoutDpi() const {
    if (!layoutDpi_) layoutDpi_ = primaryMonitorDpi();
    return layoutDpi_;
}

void Win32Platform::forgetDisplay() {
    layoutDpi_ = 0;
    screenPixels_ = SIZE{0, 0};
    // A DC compatible with the display as it was.
    if (measuringDc_) DeleteDC(measuringDc_);
    measuringDc_ = nullptr;
}

void Win32Platform::flushRepaints() {
    for (const auto& w : windows_)
        if (!w->closed()) w->flushRepaint();
}

SizeF Win32Platform::screenSizeTwips() {
    const int dpi = layoutDpi();
    if (screenPixels_.cx <= 0 || screenPixels_.cy <= 0)
        screenPixels_ = SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return SizeF{pixelsToTwips(screenPixels_.cx, dpi), pixelsToTwips(screenPixels_.cy, dpi)};
}

std::vector<RectF> monitorsInTwips(const std::vector<MonitorArea>& monitors, int dpi, SizeF primaryScreen) {
    std::vector<RectF> twips;
    auto add = [&](const RECT& r) {
        twips.push_back(RectF{pixelsToTwips(r.left, dpi), pixelsToTwips(r.top, dpi), pixelsToTwips(r.right - r.left, dpi),
                              pixelsToTwips(r.bottom - r.top, dpi)});
    };
    for (const MonitorArea& m : monitors)
        if (m.primary && twips.empty()) add(m.rect);
    if (twips.empty()) twips.push_back(RectF{0, 0, primaryScreen.width, primaryScreen.height});
    bool primarySeen = false;
    for (const MonitorArea& m : monitors) {
        if (m.primary && !primarySeen) {
            primarySeen = true;
            continue;
        }
        add(m.rect);
    }
    return twips;
}

// Desktop coordinates are physical pixels; in twips they are read at the layout DPI, as the
// screen's size is.
std::vector<RectF> Win32Platform::monitorsTwips() {
    std::vector<MonitorArea> found;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM param) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof(info);
            if (!GetMonitorInfoA(monitor, &info)) return TRUE;
            reinterpret_cast<std::vector<MonitorArea>*>(param)->push_back(
                MonitorArea{info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return monitorsInTwips(found, layoutDpi(), screenSizeTwips());
}

SizeF Win32Platform::measureText(const Font& font, const std::string& text) {
    const int dpi = layoutDpi();
    // A memory DC of the display measures as the screen's own DC does.
    if (!measuringDc_) measuringDc_ = CreateCompatibleDC(nullptr);
    const SIZE size = measureTextPixels(measuringDc_, fonts_, font, dpi, text);
    return SizeF{pixelsToTwips(size.cx, dpi), pixelsToTwips(size.cy, dpi)};
}

BoxAnswer Win32Platform::showMessageBox(const Form* owner, const std::string& text, const std::string& title,
                                        MessageBoxStyle style) {
    // The box's own loop paints the windows: what changed before it shows first.
    flushRepaints();
    // Owned by the form in front, so the box stays above it and blocks it.
    const int code = MessageBoxW(owner ? windowOf(*owner) : nullptr, fromWindows1252(text).c_str(),
                                 fromWindows1252(title).c_str(), win32MessageBoxFlags(style));
    // No button of the box answered where the program ended while it showed: the end took the
    // box down with its owner.
    const std::optional<BoxAnswer> answer = boxAnswerOfWin32Code(code);
    if (!answer || !offers(style.buttons, *answer)) return answerThatGoesNoFurther(style.buttons);
    return *answer;
}

HWND Win32Platform::frontWindow() const {
    const Form* front = frontForm();
    return front ? windowOf(*front) : nullptr;
}

void Win32Platform::shellOpen(const Form* owner, const std::string& address) {
    const std::wstring folder = widePath(programFolder());
    readyCom();
    ShellExecuteW(owner ? windowOf(*owner) : nullptr, L"open", fromWindows1252(address).c_str(), L"", folder.c_str(),
                  SW_SHOWNORMAL);
}

ProgramStart Win32Platform::startProgram(const std::string& path) {
    // Started by the shell, as Explorer starts a program: one that asks for elevation (an
    // installer) gets the consent prompt, where CreateProcess fails with
    // ERROR_ELEVATION_REQUIRED. The path is the file, whole, and there are no parameters, so
    // blanks in it never split it. The shell's own error boxes are left out: the caller tells.
    // The window in front owns the prompt, so it comes up in front of the dialog, not behind.
    const std::wstring file = widePath(path);
    const std::wstring folder = widePath(programFolder());
    readyCom();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = frontWindow();
    info.lpFile = file.c_str();
    info.lpParameters = nullptr;
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info) || !info.hProcess) {
        // ERROR_CANCELLED: the consent prompt was shown and the user said no.
        return ProgramStart{0, GetLastError() == ERROR_CANCELLED};
    }
    const DWORD id = GetProcessId(info.hProcess);
    CloseHandle(info.hProcess);
    return ProgramStart{static_cast<std::int64_t>(id), false};
}

void Win32Platform::showCursor(bool show) { ShowCursor(show ? TRUE : FALSE); }

bool Win32Platform::topLevelWindowExists(const std::string& caption) {
    return FindWindowW(nullptr, fromWindows1252(caption).c_str()) != nullptr;
}

bool Win32Platform::takeInstanceLock(const std::string& name) {
    if (std::find(instanceLocks_.begin(), instanceLocks_.end(), name) != instanceLocks_.end()) return true;
    // Local\: one saver for each session (each has a desktop of its own). The handle is never
    // closed: the mutex lives as long as this process.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, ("Local\\" + name).c_str());
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    if (mutex) instanceLocks_.push_back(name);
    return true;
}

LocalDateTime Win32Platform::now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return LocalDateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

namespace {

// One of the user's locale settings as UTF-8, the decoder's text; empty when it cannot be read.
std::string userLocaleText(LCTYPE type) {
    wchar_t buffer[96] = {};  // LOCALE_SSHORTDATE and LOCALE_SSHORTTIME hold at most 80 characters
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, static_cast<int>(std::size(buffer)));
    if (n <= 1) return {};
    return utf8OfUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(n - 1)));
}

}  // namespace

ShortDateForm Win32Platform::shortDateForm() {
    const std::string pattern = userLocaleText(LOCALE_SSHORTDATE);
    if (!pattern.empty()) return shortDateFormOfPattern(pattern);
    // The older setting: 0 month-day-year, 1 day-month-year, 2 year-month-day.
    const std::string order = userLocaleText(LOCALE_IDATE);
    if (order == "1") return DateOrder::DMY;
    if (order == "2") return DateOrder::YMD;
    return DateOrder::MDY;
}

ShortTimeForm Win32Platform::shortTimeForm() { return shortTimeFormOfPattern(userLocaleText(LOCALE_SSHORTTIME)); }

std::string Win32Platform::programFolder() {
    const std::wstring path = modulePath();
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::string(".") : pathText(path.substr(0, slash));
}

std::string Win32Platform::userSettingsFolder() {
    PWSTR wide = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &wide)) && wide && *wide)
        folder = pathText(wide) + "\\" FS_ID_PUBLISHER_FOLDER "\\" FS_ID_SCREENSAVER_NAME;
    CoTaskMemFree(wide);
    return folder;
}

SizeF Win32Platform::imageSizeTwips(const std::string& image) {
    // Images are drawn for 96 DPI: 15 twips a pixel, scaled with the screen like everything else.
    const SIZE s = images_.size(image);
    return SizeF{s.cx * 15.0, s.cy * 15.0};
}

FormWindow* Win32Platform::formWindow(const Form& form) const {
    for (const auto& w : windows_)
        if (&w->form() == &form && !w->closed()) return w.get();
    return nullptr;
}

HWND Win32Platform::windowOf(const Form& form) const {
    const FormWindow* w = formWindow(form);
    return w ? w->hwnd() : nullptr;
}

FormWindow* Win32Platform::windowFor(HWND hwnd) const {
    for (const auto& w : windows_) {
        if (w->closed()) continue;
        if (w->hwnd() == hwnd || IsChild(w->hwnd(), hwnd)) return w.get();
    }
    return nullptr;
}

void Win32Platform::openWindow(Form& form) {
    windows_.push_back(std::make_unique<FormWindow>(*this, form));
    windows_.back()->show();
}

void Win32Platform::closeWindow(Form& form) {
    for (auto& w : windows_)
        if (&w->form() == &form) w->close();
}

void Win32Platform::formGone(Form& form) {
    forgetForm(form);
    for (auto& w : windows_)
        if (&w->form() == &form) w->close();
}

void Win32Platform::refitWindow(Form& form) {
    if (FormWindow* w = formWindow(form)) w->place();
}

// The loops leave once the message in hand is handled; nothing of the program runs after it:
// the windows go now, their timers with them, and the quit ends a box or a move loop that
// may be running underneath. What was drawn is flushed, and ShowCursor has taken effect
// already (it counts at the call), so the pointer stands as the program left it.
void Win32Platform::endLoop() {
    GdiFlush();
    for (auto& w : windows_) w->close();
    PostQuitMessage(0);
}

void Win32Platform::monitorsReported(HWND from) {
    forgetDisplay();
    if (monitorsPending_) return;
    monitorsPending_ = true;
    // Behind the reports the system is sending now: it comes back once they are all handled.
    PostMessageW(from, FormWindow::MonitorsSettled, 0, 0);
}

void Win32Platform::monitorsSettled() {
    if (!monitorsPending_) return;
    monitorsPending_ = false;
    monitorsChanged();
}

void Win32Platform::monitorsChangedNow() {
    forgetDisplay();
    monitorsPending_ = false;
    monitorsChanged();
}

void Win32Platform::reapClosed() {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const auto& w) { return w->closed(); }),
                   windows_.end());
}

// Keys reach the form before the control that has the focus: the key-down first, then, once
// translated, the character. The control then gets them as usual, unless the form closed.
bool Win32Platform::deliver(MSG& msg) {
    FormWindow* window = windowFor(msg.hwnd);
    if (window) {
        Form& form = window->form();
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            form.deliverKey(keyOfVirtualKey(msg.wParam), modifiersHeld(), 0);
        } else if (msg.message == WM_CHAR) {
            // A Unicode window's characters are UTF-16; the form's are Windows-1252 codes.
            const std::string code = toWindows1252(std::wstring(1, static_cast<wchar_t>(msg.wParam)));
            if (!code.empty()) form.deliverKeyPress(static_cast<unsigned char>(code[0]));
        }
        if (window->closed() || !form.isOpen()) {
            flushRepaints();
            return true;
        }
        if (window->hasControls() && IsDialogMessageW(window->hwnd(), &msg)) {
            flushRepaints();
            return true;
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    // What the message changed on any window is marked once, as one region a window.
    flushRepaints();
    return true;
}

int Win32Platform::runMessageLoop() {
    MSG msg;
    // What changed before the loop (the entry routine) shows in its first paint.
    flushRepaints();
    while (!ended() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        deliver(msg);
        reapClosed();
    }
    reapClosed();
    return 0;
}

void Win32Platform::pumpFor(int ms) {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(std::max(0, ms));
    MSG msg;
    while (!ended()) {
        flushRepaints();
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;  // the end is what ended() tells
            deliver(msg);
            reapClosed();
        }
        const ULONGLONG tick = GetTickCount64();
        if (tick >= until) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - tick), QS_ALLINPUT);
    }
}

}  // namespace fs::win32
