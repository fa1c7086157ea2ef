// The settings files' system calls on Windows (built there alone: startup/CMakeLists.txt). The
// one place below the adapters that calls the system: the settings files are real files on every
// platform, the simulated one included, so one hardened reader and writer serves all three.
#include "startup/file_access.h"

#include <cerrno>
#include <filesystem>
#include <vector>

#include <windows.h>

#include "startup/paths.h"
#include "startup/temporary_names.h"

namespace fs {

namespace {

// A running write holds its file open unshared, so the exclusive open fails for it.
void removeLeftovers(const std::string& folder, const std::string& fileName) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pathOf(folder + "\\.~*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> names;
    do {
        const std::string name = textOfPath(std::filesystem::path(found.cFileName));
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
            isTemporaryFor(name, fileName))
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::string& name : names) {
        HANDLE h = CreateFileW(pathOf(folder + "\\" + name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
}

}  // namespace

std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit) {
    HANDLE h = CreateFileW(pathOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> contents;
    if (GetFileType(h) == FILE_TYPE_DISK) {
        std::string bytes(limit + 1, '\0');
        std::size_t total = 0;
        DWORD got = 0;
        bool failed = false;
        while (total <= limit) {
            if (!ReadFile(h, bytes.data() + total, static_cast<DWORD>(limit + 1 - total), &got, nullptr)) {
                failed = true;
                break;
            }
            if (got == 0) break;
            total += got;
        }
        if (!failed && total <= limit) contents = bytes.substr(0, total);
    }
    CloseHandle(h);
    return contents;
}

bool canOpenForReading(const std::string& path) {
    HANDLE h = CreateFileW(pathOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool replaceFile(const std::string& path, const std::string& bytes) {
    std::string folder, name;
    splitPath(path, folder, name);
    std::string temporary;
    HANDLE out = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS && out == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = folder + "\\" + temporaryNameFor(name);
        out = CreateFileW(pathOf(temporary).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && FlushFileBuffers(out) &&
                    MoveFileExW(pathOf(temporary).c_str(), pathOf(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        SetFileInformationByHandle(out, FileDispositionInfo, &dispose, sizeof dispose);
    }
    CloseHandle(out);
    if (!ok) {
        DeleteFileW(pathOf(temporary).c_str());
        return false;
    }
    removeLeftovers(folder, name);
    return true;
}

bool makePrivateFolders(const std::string& path) {
    // A new folder takes its parent's access rules, which already keep a user's profile private.
    std::error_code ec;
    std::filesystem::create_directories(pathOf(path), ec);
    return std::filesystem::is_directory(pathOf(path), ec);
}

StreamOpen openFileStream(const std::string& path, std::ifstream& in, int& error) {
    // Windows has no FIFOs among files: a name that opens is a file, a folder fails to open.
    errno = 0;
    in.open(pathOf(path), std::ios::in | std::ios::binary);
    error = errno;
    return in.is_open() ? StreamOpen::Opened : StreamOpen::Failed;
}

}  // namespace fs
