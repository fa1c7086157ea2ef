/*
 * Reads small files whole, opens files as streams, creates folders and replaces a file so that
 * readers find either the old contents or the new, not a half-written mix. A replacement is
 * written to a temporary file in the same folder, flushed, then renamed over the target; after a
 * success, leftovers of interrupted writes are removed. Naming and recognising temporary files is
 * shared, while the rest exists once for Windows and once for POSIX. A live write is told from a
 * leftover by an unshared open handle on Windows and by a file lock on POSIX.
 */
#include "startup/file_access.h"

#include "startup/identity.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs {

namespace {

// Temporary names: a dot, a tilde, then lower-case hex digits, as long as the final name (at
// least 8 digits), so a name that fits never fails for its temporary one.
constexpr std::size_t LEAST_DIGITS = 8;
// Bounds the retries when a temporary name is taken, so a byte source that keeps repeating itself
// cannot loop for ever.
constexpr int NAME_ATTEMPTS = 16;

// One digit per byte, from its low four bits: 0x3f gives "f". The text is therefore as long as the
// input, which the length check in isTemporaryFor relies on.
std::string hexOf(const unsigned char* bytes, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += digits[bytes[i] & 15];
    return out;
}

// With the two-character prefix, "settings.ini" (12 characters) gets 10 digits and so again 12 in
// all; names of up to 10 characters get 8 digits.
std::size_t digitsFor(const std::string& fileName) {
    return fileName.size() > LEAST_DIGITS + 2 ? fileName.size() - 2 : LEAST_DIGITS;
}

std::string randomBytes(std::size_t count);

// Empty until setTemporaryNameBytes fills it; while it is empty, the system's random bytes are
// used.
std::function<std::string(std::size_t)>& byteSource() {
    static std::function<std::string(std::size_t)> source;
    return source;
}

std::string temporaryNameFor(const std::string& fileName) {
    const std::size_t count = digitsFor(fileName);
    std::string bytes = byteSource() ? byteSource()(count) : randomBytes(count);
    // A source may return too few or too many bytes. Padding or cutting to `count` keeps the name
    // at the length that isTemporaryFor expects; padded bytes become the digit 0.
    bytes.resize(count, '\0');
    return ".~" + hexOf(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.find_last_of("/\\");
    // A slash at position 0 is kept, so "/a.ini" gives folder "/" and not an empty one. A bare
    // name belongs to the current folder, ".".
    folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Passing an empty function brings the system's random bytes back.
void setTemporaryNameBytes(std::function<std::string(std::size_t)> next) { byteSource() = std::move(next); }

// Must accept every name temporaryNameFor can make, or leftovers would pile up. Final names of
// equal length share a pattern, so a match does not prove whose file it is; the cleaners must
// still find out whether a write is using it.
bool isTemporaryFor(const std::string& name, const std::string& fileName) {
    if (name.size() != 2 + digitsFor(fileName) || name.compare(0, 2, ".~") != 0) return false;
    for (std::size_t i = 2; i < name.size(); ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
    return true;
}

#ifdef _WIN32

namespace {

std::string randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    BCryptGenRandom(nullptr, reinterpret_cast<unsigned char*>(bytes.data()), static_cast<ULONG>(count),
                    BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    return bytes;
}

// A running write holds its file open unshared, so the exclusive open fails for it.
void removeLeftovers(const std::string& folder, const std::string& fileName) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pathOf(folder + "\\.~*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    // Names are gathered first and the search closed before anything is deleted, so deletions
    // don't disturb the listing.
    std::vector<std::string> names;
    do {
        const std::string name = textOfPath(std::filesystem::path(found.cFileName));
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
            isTemporaryFor(name, fileName))
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::string& name : names) {
        // Share mode 0 makes this open fail while a writer has its handle. If it succeeds, closing
        // the handle is what deletes the file, and the reparse flag makes a link be opened itself,
        // not its target.
        HANDLE h = CreateFileW(pathOf(folder + "\\" + name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
}

}  // namespace

// No value means the file could not be opened, is not a disk file, failed while being read or is
// longer than `limit`; an empty file gives an empty string.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit) {
    HANDLE h = CreateFileW(pathOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> contents;
    if (GetFileType(h) == FILE_TYPE_DISK) {
        // The one byte beyond the limit tells a file that just fits from one that is too long:
        // with a limit of 100, a total of 101 means too long, and the rest is never read.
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

// The target stays untouched until the move, so any earlier failure leaves the old contents in
// place.
bool replaceFile(const std::string& path, const std::string& bytes) {
    std::string folder, name;
    splitPath(path, folder, name);
    std::string temporary;
    HANDLE out = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < NAME_ATTEMPTS && out == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = folder + "\\" + temporaryNameFor(name);
        // DELETE access lets the failure path dispose of the file through this handle, and
        // FILE_SHARE_DELETE lets it be renamed while still open. CREATE_NEW refuses a name already
        // in use.
        out = CreateFileW(pathOf(temporary).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name collision is worth another attempt; any other error would meet the next name
        // too.
        if (out == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // The order counts: the data is flushed before the move, so the final name does not lead to
    // contents still waiting to be written.
    const bool ok = WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && FlushFileBuffers(out) &&
                    MoveFileExW(pathOf(temporary).c_str(), pathOf(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        // Marks the file for deletion when the handle closes; the DeleteFileW after the close is a
        // second try by name.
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
    // The answer comes from this test, not from create_directories, so a folder that was there
    // already counts as success.
    return std::filesystem::is_directory(pathOf(path), ec);
}

StreamOpen openFileStream(const std::string& path, std::ifstream& in, int& error) {
    // Windows has no FIFOs among files: a name that opens is a file, a folder fails to open.
    errno = 0;
    in.open(pathOf(path), std::ios::in | std::ios::binary);
    error = errno;
    return in.is_open() ? StreamOpen::Opened : StreamOpen::Failed;
}

#else  // POSIX

namespace {

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes on
// from `done`. Any other error leaves zeros, and the exclusive create still refuses a name in use.
std::string randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = getrandom(bytes.data() + done, count - done, 0);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (errno != EINTR) break;
    }
    return bytes;
}

// Inode numbers are unique only within one device, so both must agree.
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Each write holds an exclusive lock on its temporary file; a cleaner takes only a file whose
// lock it gets while the name still leads to it, and a writer checks the same after its lock.
bool holdsName(int folder, const std::string& name, int fd) {
    struct stat byName {}, byDescriptor {};
    return fstatat(folder, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &byDescriptor) == 0 &&
           sameFile(byName, byDescriptor);
}

void removeLeftovers(int folder, const std::string& fileName) {
    // closedir also closes the descriptor given to fdopendir; the copy keeps the caller's `folder`
    // open for openat and unlinkat.
    const int listing = ::dup(folder);
    if (listing < 0) return;
    DIR* dir = fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        if (isTemporaryFor(entry->d_name, fileName)) names.emplace_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : names) {
        // O_NOFOLLOW refuses a link under a matching name, and O_NONBLOCK keeps a FIFO from
        // holding up the cleaning.
        const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat found {};
        // The tests run in this order on purpose: a lock that is refused means a live write, and
        // the name is checked only once the lock is held, since the file may have been renamed to
        // its final name in between.
        if (fstat(fd, &found) == 0 && S_ISREG(found.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            holdsName(folder, name, fd))
            unlinkat(folder, name.c_str(), 0);
        ::close(fd);
    }
}

// A write may take only part of the data, so each round goes on from what was taken. Zero counts
// as failure, or the loop might never end; empty contents succeed without a write.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> contents;
    struct stat info {};
    // The type is asked of the open descriptor, not the path, so the file checked is the one that
    // is read.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string bytes(limit + 1, '\0');
        std::size_t total = 0;
        bool failed = false;
        while (total <= limit) {
            const ssize_t n = ::read(fd, bytes.data() + total, limit + 1 - total);
            // An interrupted read is repeated; zero is the end of the file and not a failure.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed = true;
            if (n <= 0) break;
            total += static_cast<std::size_t>(n);
        }
        if (!failed && total <= limit) contents = bytes.substr(0, total);
    }
    ::close(fd);
    return contents;
}

bool canOpenForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool replaceFile(const std::string& path, const std::string& bytes) {
    std::string folderPath, name;
    splitPath(path, folderPath, name);
    // Creating, renaming and unlinking all go through this descriptor, so they act in one folder
    // even if the path comes to lead elsewhere meanwhile.
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    std::string temporary;
    int out = -1;
    for (int attempt = 0; attempt < NAME_ATTEMPTS && out < 0; ++attempt) {
        temporary = temporaryNameFor(name);
        // O_EXCL with O_CREAT never follows a link and never opens what is there already.
        out = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (out < 0 && errno != EEXIST) break;
        // Between the create and the lock, a cleaner in another process may take the new file for
        // a leftover. Either the lock is then refused or the name is gone; the file is given up
        // and the next round tries a fresh name.
        if (out >= 0 && (flock(out, LOCK_EX | LOCK_NB) != 0 || !holdsName(folder, temporary, out))) {
            ::close(out);
            out = -1;
        }
    }
    if (out < 0) {
        ::close(folder);
        return false;
    }
    // Not narrowed by the umask: every user's saver reads the setting of a shared folder.
    const bool ok = fchmod(out, 0644) == 0 && writeAll(out, bytes) && fsync(out) == 0 &&
                    renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
    // The rename is the last step of the chain, so on failure the temporary name is still ours to
    // remove. This happens before the close, while the lock is still held.
    if (!ok) unlinkat(folder, temporary.c_str(), 0);
    ::close(out);
    if (ok) removeLeftovers(folder, name);
    ::close(folder);
    return ok;
}

StreamOpen openFileStream(const std::string& path, std::ifstream& in, int& error) {
    error = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // errno is copied at once because a later call, such as close, may change it.
        error = errno;
        return StreamOpen::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
        ::close(fd);
        return StreamOpen::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return S_ISDIR(info.st_mode) ? StreamOpen::Folder : StreamOpen::NotAFile;
    }
    // The stream opens the file this descriptor holds, whatever the name leads to by now.
    errno = 0;
    // The descriptor must stay open until this open is done, as the path names it by number.
    in.open("/dev/fd/" + std::to_string(fd), std::ios::in | std::ios::binary);
    error = errno;
    ::close(fd);
    return in.is_open() ? StreamOpen::Opened : StreamOpen::Failed;
}

bool makePrivateFolders(const std::string& path) {
    // From the top down: mkdir's mode is narrowed by the umask, never widened, so no folder we
    // make is ever open to others, not even for a moment.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        // Starting the search at 1 skips a leading slash: "/a/b/c" gives "/a", "/a/b" and, when no
        // slash is left, the whole path.
        const std::string part = path.substr(0, at);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    struct stat info {};
    // EEXIST above may also come from a plain file of that name, so the full path must prove to be
    // a folder. An empty path fails here.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

#endif

}  // namespace fs
