#include "platform/win32/command_line.h"

#include "platform/win32/paths.h"
#include "platform/win32/win32_headers.h"

namespace fs::win32 {

namespace {

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// File names compare as the file system compares them: ordinal, case folded.
bool sameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool endsWithName(const std::wstring& path, const std::wstring& tail) {
    return path.size() > tail.size() && path[path.size() - tail.size() - 1] == L'\\' &&
           sameName(path.substr(path.size() - tail.size()), tail);
}

bool isRelative(const std::wstring& name) {
    return !(name.size() >= 2 && name[1] == L':') && !(!name.empty() && name[0] == L'\\');
}

// A path asked of a call that writes it into a buffer and, when the buffer is too small, answers
// the size it needs (GetFullPathNameW, GetLongPathNameW, GetShortPathNameW); empty on failure.
template <typename Ask>
std::wstring askedPath(Ask ask) {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD n = ask(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n >= buffer.size()) {
        buffer.resize(n);
        n = ask(buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    if (n == 0 || n >= buffer.size()) return {};
    buffer.resize(n);
    return buffer;
}

// `name` as the system would make it whole: against the current folder, then in its long form
// (only for a file that is there).
std::wstring resolved(const std::wstring& name) {
    const std::wstring full =
        askedPath([&](wchar_t* out, DWORD size) { return GetFullPathNameW(name.c_str(), size, out, nullptr); });
    if (full.empty()) return {};
    const std::wstring longer =
        askedPath([&](wchar_t* out, DWORD size) { return GetLongPathNameW(full.c_str(), out, size); });
    return longer.empty() ? full : longer;
}

bool namesProgram(std::wstring head, const std::vector<std::wstring>& ownPaths) {
    for (wchar_t& c : head)
        if (c == L'/') c = L'\\';
    std::wstring tail = head;
    while (tail.size() > 2 && tail[0] == L'.' && tail[1] == L'\\') tail.erase(0, 2);
    const bool relative = isRelative(head);
    for (const std::wstring& own : ownPaths) {
        if (own.empty()) continue;
        if (sameName(head, own) || (relative && !tail.empty() && endsWithName(own, tail))) return true;
    }
    const std::wstring whole = resolved(head);
    if (whole.empty()) return false;
    for (const std::wstring& own : ownPaths)
        if (!own.empty() && sameName(whole, own)) return true;
    return false;
}

}  // namespace

std::wstring commandText(const std::wstring& commandLine, const std::vector<std::wstring>& ownPaths) {
    std::size_t i = 0;
    // The system puts no blanks before the name, but a starting program may.
    while (i < commandLine.size() && isBlank(commandLine[i])) ++i;
    const std::size_t start = i;
    if (i < commandLine.size() && commandLine[i] == L'"') {
        const std::size_t close = commandLine.find(L'"', i + 1);
        i = close == std::wstring::npos ? commandLine.size() : close + 1;
    } else {
        std::size_t firstBlank = commandLine.size();
        std::size_t named = std::wstring::npos;
        for (std::size_t end = commandLine.size(); end > start; --end) {
            if (end < commandLine.size() && !isBlank(commandLine[end])) continue;
            if (isBlank(commandLine[end - 1])) continue;  // one end for each run of blanks
            firstBlank = end;
            if (named == std::wstring::npos && namesProgram(commandLine.substr(start, end - start), ownPaths))
                named = end;
        }
        i = named != std::wstring::npos ? named : firstBlank;
    }
    while (i < commandLine.size() && isBlank(commandLine[i])) ++i;
    return commandLine.substr(i);
}

std::vector<std::wstring> ownModulePaths() {
    const std::wstring path = modulePath();
    std::vector<std::wstring> paths{path};
    const std::wstring shortPath =
        askedPath([&](wchar_t* out, DWORD size) { return GetShortPathNameW(path.c_str(), out, size); });
    if (!shortPath.empty() && !sameName(shortPath, path)) paths.push_back(shortPath);
    return paths;
}

}  // namespace fs::win32
