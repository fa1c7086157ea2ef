#include "upgrader/platform_win32.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "upgrader/text_path.h"

namespace gradewell {

// The command line's blanks and quotes are ASCII, so the argument part is found the same way in
// its UTF-8 form.
std::string Win32Port::commandText() { return argumentText(textFromWide(GetCommandLineW())); }

unsigned Win32Port::getWindowsDirectory(char* buffer, unsigned size) {
    std::vector<wchar_t> wide(size);
    const UINT written = GetWindowsDirectoryW(wide.data(), size);
    if (written == 0 || written >= size) return written;
    const std::string folder = textFromWide(std::wstring(wide.data(), written));
    if (folder.size() >= size) return static_cast<unsigned>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<unsigned>(folder.size());
}

void Win32Port::messageBox(const std::string& text, const std::string& title, int style) {
    MessageBoxW(nullptr, wideFromText(text).c_str(), wideFromText(title).c_str(), static_cast<UINT>(style));
}

}  // namespace gradewell
