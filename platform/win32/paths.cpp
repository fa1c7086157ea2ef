#include "platform/win32/paths.h"

#include "platform/unicode.h"
#include "platform/win32/win32_headers.h"

namespace fs::win32 {

// wchar_t is UTF-16 on Windows, so the port's conversion serves the system's names as they are.
std::wstring widePath(const std::string& utf8) {
    const std::u16string wide = utf16OfUtf8(utf8);
    return std::wstring(wide.begin(), wide.end());
}

std::string pathText(const std::wstring& wide) {
    return utf8OfUtf16(std::u16string(wide.begin(), wide.end()));
}

std::wstring modulePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return buffer.substr(0, n);
        buffer.resize(buffer.size() * 2);  // a long path: try again with room for it
    }
}

}  // namespace fs::win32
