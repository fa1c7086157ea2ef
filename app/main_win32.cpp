// fixturesaver.scr: the entry routine on the Windows platform, then the message loop.
#include "app/program.h"
#include "platform/win32/command_line.h"
#include "platform/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    fs::win32::Win32Platform platform;
    fs::FixtureSaverProgram program(platform, GetTickCount64());
    program.run(fs::win32::commandText(GetCommandLineA()));
    platform.entryReturned();
    return platform.runMessageLoop();
}
