// Gradewell.exe: the upgrade assistant on Windows.
#include <windows.h>

#include "upgrader/platform_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Module1::Win32Port port;
    Module1::entryRoutine(port);
    return 0;
}
