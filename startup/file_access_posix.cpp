// The settings files' system calls on Linux and other POSIX systems (not built on Windows:
// startup/CMakeLists.txt). The one place below the adapters that calls the system: the settings
// files are real files on every platform, the simulated one included, so one hardened reader and
// writer serves all three.
#include "startup/file_access.h"

#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "startup/paths.h"
#include "startup/temporary_names.h"

namespace fs {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Each write holds an exclusive lock on its temporary file; a cleaner takes only a file whose
// lock it gets while the name still leads to it, and a writer checks the same after its lock.
bool holdsName(int folder, const std::string& name, int fd) {
    struct stat byName {}, byDescriptor {};
    return fstatat(folder, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &byDescriptor) == 0 &&
           sameFile(byName, byDescriptor);
}

void removeLeftovers(int folder, const std::string& fileName) {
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
        const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat found {};
        if (fstat(fd, &found) == 0 && S_ISREG(found.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            holdsName(folder, name, fd))
            unlinkat(folder, name.c_str(), 0);
        ::close(fd);
    }
}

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
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string bytes(limit + 1, '\0');
        std::size_t total = 0;
        bool failed = false;
        while (total <= limit) {
            const ssize_t n = ::read(fd, bytes.data() + total, limit + 1 - total);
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
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    std::string temporary;
    int out = -1;
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS && out < 0; ++attempt) {
        temporary = temporaryNameFor(name);
        // O_EXCL with O_CREAT never follows a link and never opens what is there already.
        out = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (out < 0 && errno != EEXIST) break;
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
    in.open("/dev/fd/" + std::to_string(fd), std::ios::in | std::ios::binary);
    error = errno;
    ::close(fd);
    return in.is_open() ? StreamOpen::Opened : StreamOpen::Failed;
}

bool makePrivateFolders(const std::string& path) {
    // From the top down: mkdir's mode is narrowed by the umask, never widened, so no folder we
    // make is ever open to others, not even for a moment.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace fs
