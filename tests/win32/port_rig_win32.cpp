// The port's conformance rig over the real Win32 adapter: input goes in as the window messages
// the system posts for a person's keys and mouse, and what the windows show is read back from
// the system (styles, client rectangles, texts, the cursor set, the message box on the screen).
#include "port_rig.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win32/form_window.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_platform.h"

namespace fs::test {
namespace {

using win32::FormWindow;
using win32::pixelsToTwips;
using win32::twipsToPixels;
using win32::Win32Platform;

// What a person's press of a key posts: its virtual key, scan code in the message's bits 16-23.
LPARAM keyBits(UINT virtualKey, bool up) {
    LPARAM bits = 1 | static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC) << 16);
    if (up) bits |= static_cast<LPARAM>(3u << 30);  // the key was down and is released
    return bits;
}

// The system's cursors, read back by the handle the window set.
struct SystemCursor {
    Pointer pointer;
    LPCSTR id;
};
const SystemCursor systemCursors[] = {
    {Pointer::Arrow, IDC_ARROW},       {Pointer::Cross, IDC_CROSS},         {Pointer::IBeam, IDC_IBEAM},
    {Pointer::SizeAll, IDC_SIZEALL},   {Pointer::SizeNESW, IDC_SIZENESW},   {Pointer::SizeNS, IDC_SIZENS},
    {Pointer::SizeNWSE, IDC_SIZENWSE}, {Pointer::SizeWE, IDC_SIZEWE},       {Pointer::UpArrow, IDC_UPARROW},
    {Pointer::Wait, IDC_WAIT},         {Pointer::NoDrop, IDC_NO},           {Pointer::ArrowWait, IDC_APPSTARTING},
    {Pointer::ArrowQuestion, IDC_HELP}, {Pointer::Hand, IDC_HAND},
};

// The buttons MessageBoxW puts in its box, by the identifiers the system gives them.
int buttonId(BoxAnswer answer) {
    switch (answer) {
    case BoxAnswer::Ok: return IDOK;
    case BoxAnswer::Cancel: return IDCANCEL;
    case BoxAnswer::Abort: return IDABORT;
    case BoxAnswer::Retry: return IDRETRY;
    case BoxAnswer::Ignore: return IDIGNORE;
    case BoxAnswer::Yes: return IDYES;
    case BoxAnswer::No: return IDNO;
    }
    return 0;
}

std::string utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// A visible message box of the thread: the system's dialog class.
struct BoxSearch {
    HWND found = nullptr;
};

BOOL CALLBACK findBox(HWND hwnd, LPARAM param) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (std::wstring(name) != L"#32770" || !IsWindowVisible(hwnd)) return TRUE;
    reinterpret_cast<BoxSearch*>(param)->found = hwnd;
    return FALSE;
}

class Win32Rig final : public PortRig {
public:
    std::string name() const override { return "win32"; }
    Platform& platform() override { return platform_; }
    void pump(int ms) override { platform_.pumpFor(ms); }

    bool pressKey(Form& form, Key key, char typed) override {
        const HWND window = platform_.windowOf(form);
        if (!window) return false;
        UINT virtualKey = VK_RETURN;
        if (key == Key::Escape) virtualKey = VK_ESCAPE;
        if (key == Key::Other) {
            const SHORT scan = VkKeyScanW(static_cast<unsigned char>(typed));
            if (scan == -1 || (scan & 0xFF00)) return false;  // needs a modifier this rig does not hold
            virtualKey = static_cast<UINT>(scan & 0xFF);
        }
        // Keys go to the window with the focus; the message loop makes the character of the
        // key-down, as it does for a person's press.
        HWND focus = GetFocus();
        if (!focus || (focus != window && !IsChild(window, focus))) focus = window;
        PostMessageW(focus, WM_KEYDOWN, virtualKey, keyBits(virtualKey, false));
        platform_.pumpFor(30);
        if (IsWindow(focus)) PostMessageW(focus, WM_KEYUP, virtualKey, keyBits(virtualKey, true));
        platform_.pumpFor(30);
        return true;
    }

    bool clickAt(Form& form, PointF twips) override {
        POINT at{};
        const HWND target = targetAt(form, twips, at);
        if (!target) return false;
        const LPARAM where = MAKELPARAM(at.x, at.y);
        PostMessageW(target, WM_MOUSEMOVE, 0, where);
        PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, where);
        platform_.pumpFor(30);
        if (IsWindow(target)) PostMessageW(target, WM_LBUTTONUP, 0, where);
        platform_.pumpFor(30);
        return true;
    }

    bool movePointer(Form& form, PointF twips) override {
        POINT at{};
        const HWND target = targetAt(form, twips, at);
        if (!target) return false;
        PostMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        platform_.pumpFor(30);
        return true;
    }

    std::optional<NativeWindow> window(const Form& form) override {
        NativeWindow shown;
        const HWND hwnd = platform_.windowOf(form);
        if (!hwnd || !IsWindow(hwnd)) return shown;  // no window shows for it
        const LONG style = GetWindowLongW(hwnd, GWL_STYLE), ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
        shown.visible = IsWindowVisible(hwnd) != FALSE;
        shown.frameless = !(style & WS_CAPTION) && !(style & WS_THICKFRAME);
        shown.onTop = (ex & WS_EX_TOPMOST) != 0;
        // The taskbar lists an unowned window unless it is a tool window, and any app window.
        shown.inTaskbar = (ex & WS_EX_APPWINDOW) || (!(ex & WS_EX_TOOLWINDOW) && !GetWindow(hwnd, GW_OWNER));
        shown.active = GetActiveWindow() == hwnd;
        RECT client{};
        GetClientRect(hwnd, &client);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        const int dpi = platform_.layoutDpi();
        shown.area = RectF{pixelsToTwips(origin.x, dpi), pixelsToTwips(origin.y, dpi), pixelsToTwips(client.right, dpi),
                           pixelsToTwips(client.bottom, dpi)};
        const int length = GetWindowTextLengthW(hwnd);
        std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
        caption.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, caption.data(), length + 1)));
        shown.caption = win32::toWindows1252(caption);
        return shown;
    }

    // The layout the window hands to DrawTextW for the label: DT_WORDBREAK or not.
    std::optional<bool> drawnWrapping(const Element& label) override {
        if (!platform_.formWindow(label.form())) return std::nullopt;
        return FormWindow::layoutOf(label).wordWrap;
    }

    // The cursor the window sets as the system asks it, with the pointer at the point.
    std::optional<Pointer> shownPointer(Form& form, PointF twips) override {
        POINT at{};
        const HWND target = targetAt(form, twips, at);
        if (!target) return std::nullopt;
        POINT screen = at;
        ClientToScreen(target, &screen);
        if (!SetCursorPos(screen.x, screen.y)) return std::nullopt;
        POINT now{};
        if (!GetCursorPos(&now) || now.x != screen.x || now.y != screen.y) return std::nullopt;
        SetCursor(nullptr);
        SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        const HCURSOR set = GetCursor();
        for (const SystemCursor& c : systemCursors)
            if (set && set == LoadCursorA(nullptr, c.id)) return c.pointer;
        return std::nullopt;
    }

    std::optional<std::string> drawnText(const Element& label) override {
        FormWindow* window = platform_.formWindow(label.form());
        if (!window) return std::nullopt;
        HDC dc = GetDC(window->hwnd());
        const win32::DrawnText drawn =
            win32::drawnCharacters(dc, platform_.fonts(), label.font(), window->dpi(), label.text());
        ReleaseDC(window->hwnd(), dc);
        return utf8(drawn.characters);
    }

    // A helper thread watches this thread's windows for the box and presses its button, as a
    // person would, once it shows; the box is modal, so this thread is inside MessageBoxW then.
    std::optional<AnsweredBox> showAndAnswerBox(const std::string& text, MessageBoxStyle style,
                                                BoxAnswer press) override {
        const DWORD thread = GetCurrentThreadId();
        std::atomic<bool> done{false};
        std::atomic<HWND> owner{nullptr};
        std::atomic<bool> seen{false};
        std::thread presser([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!done && std::chrono::steady_clock::now() < until) {
                BoxSearch search;
                EnumThreadWindows(thread, findBox, reinterpret_cast<LPARAM>(&search));
                if (search.found) {
                    owner = GetWindow(search.found, GW_OWNER);
                    seen = true;
                    if (HWND button = GetDlgItem(search.found, buttonId(press))) PostMessageW(button, BM_CLICK, 0, 0);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        const BoxAnswer answer = platform_.messageBox(text, "Conformance", style);
        done = true;
        presser.join();
        if (!seen) return AnsweredBox{answer, nullptr};
        const Form* ownedBy = nullptr;
        for (const Form* f : platform_.openForms())
            if (owner.load() && platform_.windowOf(*f) == owner.load()) ownedBy = f;
        return AnsweredBox{answer, ownedBy};
    }

private:
    // The window a person's pointer at a point of the form reaches (the control there, else the
    // form's own window) and the point in that window's client pixels.
    HWND targetAt(const Form& form, PointF twips, POINT& at) const {
        FormWindow* window = platform_.formWindow(form);
        if (!window || !IsWindow(window->hwnd())) return nullptr;
        const HWND hwnd = window->hwnd();
        at = POINT{twipsToPixels(twips.x, window->dpi()), twipsToPixels(twips.y, window->dpi())};
        HWND child = ChildWindowFromPointEx(hwnd, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
        if (!child || child == hwnd) return hwnd;
        MapWindowPoints(hwnd, child, &at, 1);
        return child;
    }

    Win32Platform platform_;
};

}  // namespace

std::unique_ptr<PortRig> makePortRig() { return std::make_unique<Win32Rig>(); }

}  // namespace fs::test
