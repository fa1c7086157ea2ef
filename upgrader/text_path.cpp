#include "upgrader/text_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace Module1 {

#ifdef _WIN32
// The standard library reads narrow paths in its own encoding, not the ANSI code page that
// GetCommandLineA and the database file use; convert the way the ANSI calls would.
std::filesystem::path pathFromText(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return std::filesystem::path(wide);
}
#else
// File names are bytes here; the path keeps them as they are.
std::filesystem::path pathFromText(const std::string& text) { return std::filesystem::path(text); }
#endif

}  // namespace Module1
