/*
 * Joins and splits text paths and converts them to and from the standard library's path; joining
 * goes through pathOf and textOfPath, so it follows each platform's text encoding.
 */
#include "startup/paths.h"

#include "platform/codepage.h"
#include "platform/unicode.h"

namespace fs {

std::string fileInFolder(const std::string& folder, const std::string& fileName) {
    return textOfPath(pathOf(folder) / pathOf(fileName));
}

void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.find_last_of("/\\");
    // A separator at index 0 stays as the folder: "/a.ini" gives "/" and "a.ini", while "x/a.ini"
    // gives "x".
    folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

#ifdef _WIN32
std::filesystem::path pathOf(const std::string& text) {
    const std::u16string wide = utf16OfUtf8(text);
    // wchar_t is 16 bits on Windows, so copying unit by unit keeps surrogate pairs intact.
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
}
std::string textOfPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    return utf8OfUtf16(std::u16string(wide.begin(), wide.end()));
}
std::string displayPath(const std::string& path) { return utf8ToWindows1252(path); }
#else
std::filesystem::path pathOf(const std::string& text) { return std::filesystem::path(text); }
std::string textOfPath(const std::filesystem::path& path) { return path.string(); }
std::string displayPath(const std::string& path) { return path; }
#endif

}  // namespace fs
