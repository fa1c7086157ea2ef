// Gradewell's own file layer: the download is read only if it is a regular file, opened so that a
// FIFO or a device can never block or flood it; the copy is written to a fresh file that nobody
// can have planted, with fixed permissions, and renamed over the destination once it is whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

namespace gradewell {

#ifdef _WIN32
// `path` in the extended-length form (\\?\C:\..., \\?\UNC\server\...) that opens paths of 260
// characters and more: made whole first, since that form is taken literally. Device paths and
// paths already in that form stay as they are; one that cannot be made whole too.
std::wstring extendedLengthPath(const std::wstring& path);
#endif

// The download, open for reading.
class InputFile {
public:
    enum class Opened { Yes, Failed, Folder, NotAFile };

    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path` (a text of the system's, see text_path.h). Only a regular file is kept open;
    // `error` holds the system's reason when it failed. On POSIX a path that names no regular
    // file is never opened at all (a device may act on an open), and after
    // `openDownloadsAs` the file is looked up and opened with that user's rights.
    Opened open(const std::string& path, std::error_code& error);

    // The size of the open file when it was opened, in bytes.
    std::uint64_t size() const { return size_; }

    // Reads up to `size` bytes at the current position; 0 at the end of the file. A failure sets
    // `error` and returns 0.
    std::size_t read(char* buffer, std::size_t size, std::error_code& error);
    std::error_code rewind();
    void close();

#ifdef _WIN32
    void* handle() const { return handle_; }
#else
    int descriptor() const { return fd_; }
#endif

private:
    std::uint64_t size_ = 0;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// What a failed install got to.
enum class InstallStep { Done, Create, Write, Replace };

struct InstallResult {
    InstallStep step = InstallStep::Done;
    std::error_code error;
    bool ok() const { return step == InstallStep::Done; }
};

// Temporary copies are named TEMPORARY_PREFIX and TEMPORARY_RANDOM_DIGITS lower-case hex
// digits: short (whatever the final name, the temporary one always fits), unpredictable, and
// recognisable afterwards.
inline const std::string TEMPORARY_PREFIX = ".gradewell-";
constexpr std::size_t TEMPORARY_RANDOM_DIGITS = 16;
bool isTemporaryName(const std::string& fileName);

// Where the random digits of the next temporary names come from: by default the system's random
// source; a test that plants files under the names to come gives its own.
void setTemporaryDigits(std::function<std::string()> next);

#ifndef _WIN32
// Run with root's rights on behalf of a user (pkexec), downloads are opened as that user, with
// the user's groups: root's rights must not reach a file the user could not read. An unknown
// user opens nothing. Only the destination is written with root's rights.
void openDownloadsAs(unsigned uid);
#endif

// Copies `source` whole, from its start, into `folder` as `fileName`: through a new temporary
// file made only for this (never through a link or a file someone left there), readable by every
// user (0644 on POSIX, whatever the download's own permissions), flushed to the disk, then renamed
// over the destination. The temporary file is removed on every failure. After a success, the
// temporary files of earlier runs that were killed are removed, but never one that a running copy
// still writes, nor the download itself. A source that holds more than `largest` bytes fails
// the copy (a file that grows while it is read).
InstallResult installCopy(InputFile& source, const std::string& folder, const std::string& fileName,
                          std::uint64_t largest = UINT64_MAX);

}  // namespace gradewell
