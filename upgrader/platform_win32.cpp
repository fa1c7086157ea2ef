#include "upgrader/platform_win32.h"

#include <windows.h>

namespace Module1 {

std::string Win32Port::commandText() { return argumentText(GetCommandLineA()); }

unsigned Win32Port::getWindowsDirectory(char* buffer, unsigned size) { return GetWindowsDirectoryA(buffer, size); }

void Win32Port::messageBox(const std::string& text, const std::string& title, int style) {
    MessageBoxA(nullptr, text.c_str(), title.c_str(), static_cast<UINT>(style));
}

}  // namespace Module1
