// fixturesaver.scr: the entry routine on the Windows platform, then the message loop.
#include "app/program.h"
#include "platform/win32/command_line.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    fs::win32::Win32Platform platform;
    fs::FixtureSaverProgram program(platform, GetTickCount64());
    // The command text is shown back in a message, so it is taken as the program's texts are:
    // Windows-1252, from the UTF-16 command line, whatever the system's code page.
    program.run(fs::win32::toWindows1252(fs::win32::commandText(GetCommandLineW(), fs::win32::ownModulePaths())));
    platform.entryReturned();
    return platform.runMessageLoop();
}
