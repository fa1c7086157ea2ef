// Takes the saver's screen at fixed moments of a run with a fixed seed and a stopped clock, one
// BMP a moment, so two builds can be compared pixel for pixel (ImageMagick's `compare -metric
// AE`): a change to how the adapter paints must leave every frame as it was.
// Usage: fs_frames OUTPUT_FOLDER   (beside fixturesaver.scr and its database, on the desktop)
#include <cstdio>
#include <string>

#include "app/program.h"
#include "platform/win32/win32_platform.h"

// The import of the clock the adapter reads (the rotation mixes the time of day into its
// sequence): pointed at a stopped clock, every run shows the same messages.
extern "C" void(WINAPI* __imp_GetLocalTime)(LPSYSTEMTIME);

namespace {

void WINAPI stoppedClock(LPSYSTEMTIME time) {
    *time = SYSTEMTIME{};
    time->wYear = 2027;
    time->wMonth = 1;
    time->wDay = 1;
    time->wDayOfWeek = 5;
    time->wHour = 12;
}

bool stopClock() {
    DWORD old = 0;
    if (!VirtualProtect(&__imp_GetLocalTime, sizeof(void*), PAGE_READWRITE, &old)) return false;
    __imp_GetLocalTime = &stoppedClock;
    VirtualProtect(&__imp_GetLocalTime, sizeof(void*), old, &old);
    return true;
}

// The whole screen as a bottom-up 24-bit BMP file.
bool saveScreen(const std::string& path) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const DWORD stride = static_cast<DWORD>((w * 3 + 3) & ~3);
    const DWORD size = stride * static_cast<DWORD>(h);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + size;
    bool written = false;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        written = std::fwrite(&file, sizeof(file), 1, out) == 1 &&
                  std::fwrite(&info.bmiHeader, sizeof(BITMAPINFOHEADER), 1, out) == 1 &&
                  std::fwrite(bits, 1, size, out) == size;
        written = std::fclose(out) == 0 && written;
    }
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fs_frames OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!stopClock()) {
        std::fprintf(stderr, "fs_frames: cannot stop the clock\n");
        return 2;
    }
    fs::win32::Win32Platform platform;
    fs::FixtureSaverProgram program(platform, 1);
    const ULONGLONG started = GetTickCount64();
    program.run("/s");
    platform.entryReturned();
    // The splash, the first and second messages, a later message, the promotion panel, and the
    // rotation after it: each well away from the moment a timer fires.
    const int moments[] = {700, 2200, 3300, 10500, 62500, 72500};
    int failed = 0;
    for (const int at : moments) {
        const ULONGLONG now = GetTickCount64() - started;
        if (now < static_cast<ULONGLONG>(at)) platform.pumpFor(at - static_cast<int>(now));
        if (platform.ended()) {
            std::fprintf(stderr, "fs_frames: the saver ended before %d ms\n", at);
            return 1;
        }
        const std::string path = folder + "\\frame-" + std::to_string(at) + ".bmp";
        if (!saveScreen(path)) {
            std::fprintf(stderr, "fs_frames: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
