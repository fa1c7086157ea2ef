// The DPI of windows and monitors, and what depends on it. The per-monitor calls arrived in
// Windows 10 1607 (user32) and 8.1 (shcore); a static import of one the system lacks stops the
// program from loading at all, so they are found at run time, with a fallback for each.
#pragma once

#include "platform/win32/win32_headers.h"

namespace fs::win32 {

// The calls, each nullptr where the system lacks it.
struct DpiCalls {
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    UINT(WINAPI* getDpiForSystem)() = nullptr;
    HRESULT(WINAPI* getDpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    BOOL(WINAPI* systemParametersInfoForDpi)(UINT, UINT, void*, UINT, UINT) = nullptr;
    BOOL(WINAPI* enableNonClientDpiScaling)(HWND) = nullptr;
};

// The calls as this system has them (looked up once).
DpiCalls systemDpiCalls();
// The calls the adapter uses: the system's, or those given for a test (nullptr: the system's).
const DpiCalls& dpiCalls();
void useDpiCalls(const DpiCalls* calls);

// The system DPI: the DPI at sign-in, which stays until the user signs out.
int systemDpi();
// The DPI of a monitor; the system DPI where the system cannot tell.
int monitorDpi(HMONITOR monitor);
// The DPI of the primary monitor, where every form of the program is laid out.
int primaryMonitorDpi();
// The DPI a window is drawn at: its monitor's.
int windowDpi(HWND hwnd);

// Lets the title bar and borders of a window being created follow its DPI where the process
// is aware of the monitors' DPIs in the first, older way (Windows 10 1607); later systems do so
// by themselves. Call on WM_NCCREATE.
void scaleNonClientArea(HWND hwnd);

// The outer rectangle of a client rectangle for a window drawn at `dpi`.
void adjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);

// The system's message font (the platform's dialog font) at `dpi`.
LOGFONTW messageFont(int dpi);

// A pixel length at one DPI at another.
int scaleToDpi(int pixels, int from, int to);

}  // namespace fs::win32
