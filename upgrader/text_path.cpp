/*
 * Converts between UTF-8, wide text and paths on Windows, and passes bytes through unchanged
 * elsewhere. File bytes reach UTF-8 by way of wide text, since each Windows call used here has
 * wide text on one side.
 */
#include "upgrader/text_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace gradewell {

#ifdef _WIN32

namespace {

std::wstring toWide(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // Given no buffer, this call only measures; the second one fills. The explicit size leaves out
    // a closing zero, so "abc" gives 3.
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::string textFromWide(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // The length counts bytes, not wide units: one "é" gives 2, so wide.size() would be too small
    // for the result.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

std::wstring wideFromText(const std::string& text) { return toWide(CP_UTF8, text); }

std::filesystem::path pathFromText(const std::string& text) { return std::filesystem::path(wideFromText(text)); }

std::string textFromFileBytes(const std::string& bytes) { return textFromWide(toWide(CP_ACP, bytes)); }

#else
// File names are bytes here; the path keeps them as they are.
std::filesystem::path pathFromText(const std::string& text) { return std::filesystem::path(text); }

std::string textFromFileBytes(const std::string& bytes) { return bytes; }
#endif

}  // namespace gradewell
