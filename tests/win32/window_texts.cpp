// Prints what a person reads in another program's window: the caption of the first visible
// top-level window whose caption ends with SUFFIX (blanks after it aside), then the text of each
// visible control in it, one a line, and "[picture WxH+X+Y]" (its place on the screen) for a
// static control that shows a bitmap. The installer's checks read the wizard's pages with it,
// which no X tool can.
// Usage: fs_window_texts SUFFIX   (exits 1 when no such window is shown, naming those that are)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring textOf(HWND window) {
    // WM_GETTEXT is carried across processes; GetWindowText would not ask the control.
    wchar_t buffer[4096] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, sizeof buffer / sizeof buffer[0],
                             reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &copied))
        return L"";
    return std::wstring(buffer, static_cast<std::size_t>(copied));
}

void print(const std::wstring& text) {
    // One control a line: the page texts' own line breaks become blanks.
    std::wstring line;
    for (wchar_t c : text) {
        if (c == L'\r') continue;
        line += c == L'\n' ? L' ' : c;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(), size, nullptr,
                        nullptr);
    std::printf("%s\n", utf8.c_str());
}

struct Search {
    std::wstring suffix;
    HWND found = nullptr;
    std::wstring seen;  // the captions passed over, to tell why none was found
};

BOOL CALLBACK topLevel(HWND window, LPARAM parameter) {
    Search& search = *reinterpret_cast<Search*>(parameter);
    if (!IsWindowVisible(window)) return TRUE;
    std::wstring caption = textOf(window);
    // NSIS puts a blank after the caption on its inner pages.
    while (!caption.empty() && caption.back() == L' ') caption.pop_back();
    if (caption.size() >= search.suffix.size() &&
        caption.compare(caption.size() - search.suffix.size(), search.suffix.size(), search.suffix) == 0) {
        search.found = window;
        return FALSE;
    }
    search.seen += L"'" + caption + L"' ";
    return TRUE;
}

BOOL CALLBACK control(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t kind[64] = {};
    GetClassNameW(window, kind, 64);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if (lstrcmpiW(kind, L"Static") == 0 && (style & SS_TYPEMASK) == SS_BITMAP) {
        // Where it is on the screen, so a check can take the picture from there.
        RECT box{};
        if (SendMessageW(window, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0 && GetWindowRect(window, &box))
            print(L"[picture " + std::to_wstring(box.right - box.left) + L"x" + std::to_wstring(box.bottom - box.top) +
                  L"+" + std::to_wstring(box.left) + L"+" + std::to_wstring(box.top) + L"]");
        return TRUE;
    }
    const std::wstring text = textOf(window);
    if (!text.empty()) print(text);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fs_window_texts SUFFIX\n");
        return 2;
    }
    Search search;
    search.suffix = argv[1];
    EnumWindows(topLevel, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::fprintf(stderr, "no such window; the visible ones:\n");
        std::fflush(stderr);
        print(search.seen);
        return 1;
    }
    print(textOf(search.found));
    EnumChildWindows(search.found, control, 0);
    return 0;
}
