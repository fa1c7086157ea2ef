// Gradewell.exe: the upgrade assistant on Windows.
#include <windows.h>

#include "upgrader/platform_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    gradewell::Win32Port port;
    // The exit status tells what became of the download, as on Linux.
    return gradewell::entryRoutine(port) == gradewell::Outcome::Installed ? 0 : 1;
}
