// The yardstick for the Windows saver under wine: a bare full-screen Win32 window, black, that
// every 7 s draws one random line in a random size (12 to 26 points, bold or not) of Verdana or
// Arial at a random place, repainting only the old and the new line; it ends on a key. With
// --messages FILE the line is one of the file's messages (one a line, each line break within a
// message written as the four characters \r\n), picked at random: the saver's own messages, so
// the yardstick draws the same texts as the saver. Built with the same mingw flags as the saver
// (bench/wine_vs_baseline.sh runs it).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr UINT_PTR kLine = 1;
std::wstring text;
RECT shown{0, 0, 0, 0};
HFONT font = nullptr;
std::vector<std::wstring> messages;

std::wstring wide(const std::string& utf8) {
    std::wstring w(utf8.size(), L'\0');
    w.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), static_cast<int>(w.size()))));
    return w;
}

void readMessages(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) std::exit(2);
    std::string all;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) all.append(buffer, n);
    std::fclose(file);
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        for (std::size_t at; (at = line.find("\\r\\n")) != std::string::npos;) line.replace(at, 4, "\r\n");
        if (!line.empty()) messages.push_back(wide(line));
        start = end + 1;
    }
    if (messages.empty()) std::exit(2);
}

void nextLine(HWND hwnd) {
    static const char* const words[] = {"Halmoor", "FC", "vs", "Rovers", "Saturday", "15:00", "derby",
                                        "the", "moor", "home", "game", "League", "Cup", "pies"};
    text.clear();
    if (!messages.empty()) {
        text = messages[static_cast<std::size_t>(std::rand()) % messages.size()];
    } else {
        for (int i = 0, n = 4 + std::rand() % 10; i < n; ++i) text += wide(words[std::rand() % 14]) + L" ";
    }
    if (font) DeleteObject(font);
    HDC dc = GetDC(hwnd);
    const int points = 12 + std::rand() % 15;
    font = CreateFontA(-MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0,
                       std::rand() % 2 ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                       std::rand() % 10 >= 4 ? "Verdana" : "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    RECT size{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &size, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    RECT client;
    GetClientRect(hwnd, &client);
    InvalidateRect(hwnd, &shown, FALSE);
    const int left = std::rand() % (client.right - size.right > 0 ? client.right - size.right : 1);
    const int top = client.bottom * 3 / 4 + std::rand() % (client.bottom / 8 + 1);
    shown = RECT{left, top, left + size.right, top + size.bottom};
    InvalidateRect(hwnd, &shown, FALSE);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        nextLine(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        if (font && !text.empty()) {
            HGDIOBJ old = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 255, 0));
            RECT r = shown;
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_NOPREFIX);
            SelectObject(dc, old);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    const std::string arguments = commandLine ? commandLine : "";
    const bool textFirst = arguments.find("--text-first") != std::string::npos;
    // The file is the last argument, unquoted: the benchmark gives it a path without blanks.
    if (const std::size_t at = arguments.find("--messages "); at != std::string::npos)
        readMessages(arguments.substr(at + 11));
    std::srand(GetTickCount());
    WNDCLASSA wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "BaselineWindow";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "Baseline Window", WS_POPUP, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                instance, nullptr);
    ShowCursor(FALSE);
    if (textFirst) nextLine(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    SetTimer(hwnd, kLine, 7000, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
