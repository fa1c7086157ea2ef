/*
 * Finds the DPI of windows and monitors and scales sizes to it, preferring the newer Windows calls
 * and using older ones where a call is absent or fails. The functions here reach the newer calls
 * through dpiCalls, so a table set by useDpiCalls takes effect at the next call. The DPI lookups
 * fall back in a chain, from window to monitor to system, and end at 96.
 */
#include "platform/win32/dpi.h"

namespace fs::win32 {

namespace {

constexpr int EffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

template <typename Function>
Function find(HMODULE module, const char* name) {
    if (!module) return nullptr;
    // The casts go through a plain function pointer, as GetProcAddress's result must.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Only the pointer is kept, so the caller's table must outlive its use here, until another or
// nullptr is set.
const DpiCalls* given = nullptr;

// Zero stands for no answer, which lets callers test the result and go on to their fallback.
int valid(UINT dpi) { return dpi > 0 ? static_cast<int>(dpi) : 0; }

}  // namespace

DpiCalls systemDpiCalls() {
    DpiCalls calls;
    HMODULE user32 = GetModuleHandleA("user32.dll");
    calls.getDpiForWindow = find<decltype(calls.getDpiForWindow)>(user32, "GetDpiForWindow");
    calls.getDpiForSystem = find<decltype(calls.getDpiForSystem)>(user32, "GetDpiForSystem");
    calls.adjustWindowRectExForDpi = find<decltype(calls.adjustWindowRectExForDpi)>(user32, "AdjustWindowRectExForDpi");
    calls.systemParametersInfoForDpi =
        find<decltype(calls.systemParametersInfoForDpi)>(user32, "SystemParametersInfoForDpi");
    calls.enableNonClientDpiScaling =
        find<decltype(calls.enableNonClientDpiScaling)>(user32, "EnableNonClientDpiScaling");
    // From the system folder only, never from beside the program.
    HMODULE shcore = LoadLibraryExA("shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The library is not freed, because the pointer found in it is called later.
    calls.getDpiForMonitor = find<decltype(calls.getDpiForMonitor)>(shcore, "GetDpiForMonitor");
    return calls;
}

const DpiCalls& dpiCalls() {
    // Filled on the first call, even when a given table is in use.
    static const DpiCalls system = systemDpiCalls();
    return given ? *given : system;
}

void useDpiCalls(const DpiCalls* calls) { given = calls; }

int systemDpi() {
    const DpiCalls& calls = dpiCalls();
    if (calls.getDpiForSystem)
        if (const int dpi = valid(calls.getDpiForSystem())) return dpi;
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int monitorDpi(HMONITOR monitor) {
    const DpiCalls& calls = dpiCalls();
    UINT x = 0, y = 0;
    // Only x is read, as Windows reports the same value for both axes.
    if (monitor && calls.getDpiForMonitor && SUCCEEDED(calls.getDpiForMonitor(monitor, EffectiveDpi, &x, &y)))
        if (const int dpi = valid(x)) return dpi;
    return systemDpi();
}

int primaryMonitorDpi() { return monitorDpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY)); }

int windowDpi(HWND hwnd) {
    const DpiCalls& calls = dpiCalls();
    if (hwnd && calls.getDpiForWindow)
        if (const int dpi = valid(calls.getDpiForWindow(hwnd))) return dpi;
    // With no window the null monitor leads on to the system DPI.
    return monitorDpi(hwnd ? MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST) : nullptr);
}

void scaleNonClientArea(HWND hwnd) {
    if (const auto enable = dpiCalls().enableNonClientDpiScaling) enable(hwnd);
}

void adjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    const DpiCalls& calls = dpiCalls();
    // The rectangle is changed in place, so success must return here, or the borders would be
    // added twice.
    if (calls.adjustWindowRectExForDpi &&
        calls.adjustWindowRectExForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        return;
    // Before the per-monitor calls the title bar and borders keep their system-DPI size.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

// MulDiv rounds to the nearest and keeps the sign: 12 from 96 to 144 gives 18, and -12 gives -18.
// With no valid starting DPI the length is returned unchanged.
int scaleToDpi(int pixels, int from, int to) { return from > 0 ? MulDiv(pixels, to, from) : pixels; }

LOGFONTW messageFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    // Windows goes by this size to know the structure's version, so it must be set before either
    // call.
    metrics.cbSize = sizeof(metrics);
    const DpiCalls& calls = dpiCalls();
    if (calls.systemParametersInfoForDpi &&
        calls.systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, static_cast<UINT>(dpi)))
        return metrics.lfMessageFont;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        // Given at the system DPI.
        metrics.lfMessageFont.lfHeight = scaleToDpi(metrics.lfMessageFont.lfHeight, systemDpi(), dpi);
        return metrics.lfMessageFont;
    }
    LOGFONTW fallback{};
    // A negative height asks for the character height without internal leading; at 96 DPI 9 pt is
    // 9 * 96 / 72 = 12 pixels.
    fallback.lfHeight = -scaleToDpi(12, 96, dpi);  // 9 pt
    fallback.lfWeight = FW_NORMAL;
    fallback.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(fallback.lfFaceName, L"Segoe UI", LF_FACESIZE);
    return fallback;
}

}  // namespace fs::win32
