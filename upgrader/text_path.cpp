#include "upgrader/text_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace Module1 {

#ifdef _WIN32
namespace {

std::wstring wideFrom(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::wstring wideFromUtf8(const std::string& text) { return wideFrom(CP_UTF8, text); }

std::string utf8FromWide(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::filesystem::path pathFromText(const std::string& text) { return std::filesystem::path(wideFromUtf8(text)); }

std::string nameFromDatabase(const std::string& bytes) { return utf8FromWide(wideFrom(1252, bytes)); }
#else
// File names are bytes here; the path keeps them as they are.
std::filesystem::path pathFromText(const std::string& text) { return std::filesystem::path(text); }

std::string nameFromDatabase(const std::string& bytes) { return bytes; }
#endif

}  // namespace Module1
