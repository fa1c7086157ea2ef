#include "startup/identity.h"

#include "platform/codepage.h"

namespace fs {

std::string fileInFolder(const std::string& folder, const std::string& fileName) {
    return textOfPath(pathOf(folder) / pathOf(fileName));
}

#ifdef _WIN32
std::filesystem::path pathOf(const std::string& text) { return std::filesystem::u8path(text); }
std::string textOfPath(const std::filesystem::path& path) { return path.u8string(); }
std::string displayPath(const std::string& path) { return utf8ToWindows1252(path); }
#else
std::filesystem::path pathOf(const std::string& text) { return std::filesystem::path(text); }
std::string textOfPath(const std::filesystem::path& path) { return path.string(); }
std::string displayPath(const std::string& path) { return path; }
#endif

}  // namespace fs
