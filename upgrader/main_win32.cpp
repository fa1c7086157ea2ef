// Gradewell.exe: the upgrade assistant on Windows.
#include <windows.h>

#include "upgrader/platform_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    gradewell::Win32Port port;
    gradewell::entryRoutine(port);
    return 0;
}
