#include "upgrader/platform_win32.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "upgrader/text_path.h"

namespace Module1 {

// The wide command line, so a path in a script outside the ANSI code page (a user name in
// another alphabet) reaches the file layer whole.
std::string Win32Port::commandText() { return argumentText(utf8FromWide(GetCommandLineW())); }

unsigned Win32Port::getWindowsDirectory(char* buffer, unsigned size) {
    std::vector<wchar_t> wide(size > 0 ? size : 1, L'\0');
    const UINT written = GetWindowsDirectoryW(wide.data(), static_cast<UINT>(wide.size()));
    if (written == 0 || written >= wide.size()) return written;
    const std::string folder = utf8FromWide(std::wstring(wide.data(), written));
    if (folder.empty()) return 0;
    if (folder.size() >= size) return static_cast<unsigned>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<unsigned>(folder.size());
}

void Win32Port::messageBox(const std::string& text, const std::string& title, int style) {
    MessageBoxW(nullptr, wideFromUtf8(text).c_str(), wideFromUtf8(title).c_str(), static_cast<UINT>(style));
}

}  // namespace Module1
