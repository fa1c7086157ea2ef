// The yardstick for the Windows saver under wine: a bare full-screen Win32 window, black, that
// every 7 s draws one random line in a random size (12 to 26 points, bold or not) of Verdana or
// Arial at a random place, repainting only the old and the new line; it ends on a key. Built
// with the same mingw flags as the saver (bench/wine_vs_baseline.sh runs it).
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr UINT_PTR kLine = 1;
std::string text;
RECT shown{0, 0, 0, 0};
HFONT font = nullptr;

void nextLine(HWND hwnd) {
    static const char* const words[] = {"Halmoor", "FC", "vs", "Rovers", "Saturday", "15:00", "derby",
                                        "the", "moor", "home", "game", "League", "Cup", "pies"};
    text.clear();
    for (int i = 0, n = 4 + std::rand() % 10; i < n; ++i) text += std::string(words[std::rand() % 14]) + " ";
    if (font) DeleteObject(font);
    HDC dc = GetDC(hwnd);
    const int points = 12 + std::rand() % 15;
    font = CreateFontA(-MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0,
                       std::rand() % 2 ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                       std::rand() % 10 >= 4 ? "Verdana" : "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    RECT size{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &size, DT_CALCRECT | DT_NOPREFIX);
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
            DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_NOPREFIX);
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
    const bool textFirst = commandLine && std::string(commandLine).find("--text-first") != std::string::npos;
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
