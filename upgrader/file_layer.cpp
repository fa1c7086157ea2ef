#include "upgrader/file_layer.h"

#include <array>
#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "upgrader/text_path.h"

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gradewell {

namespace {

constexpr std::size_t COPY_BLOCK = 64 * 1024;
constexpr int NAME_ATTEMPTS = 16;

std::function<std::string()>& digitSource() {
    static std::function<std::string()> source;
    return source;
}

std::string hexDigits(const unsigned char* bytes, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

}  // namespace

void setTemporaryDigits(std::function<std::string()> next) { digitSource() = std::move(next); }

bool isTemporaryName(const std::string& fileName) {
    if (fileName.size() != TEMPORARY_PREFIX.size() + TEMPORARY_RANDOM_DIGITS) return false;
    if (fileName.compare(0, TEMPORARY_PREFIX.size(), TEMPORARY_PREFIX) != 0) return false;
    for (std::size_t i = TEMPORARY_PREFIX.size(); i < fileName.size(); ++i) {
        const char c = fileName[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

#ifdef _WIN32

namespace {

// The generic words for the failures a person can act on, as on every other system; the rest
// in the system's own words.
std::error_code windowsError(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED: return std::make_error_code(std::errc::permission_denied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return std::make_error_code(std::errc::device_or_resource_busy);
    case ERROR_FILENAME_EXCED_RANGE: return std::make_error_code(std::errc::filename_too_long);
    case ERROR_INVALID_NAME: return std::make_error_code(std::errc::invalid_argument);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return std::make_error_code(std::errc::file_exists);
    case ERROR_WRITE_PROTECT: return std::make_error_code(std::errc::read_only_file_system);
    default: return {static_cast<int>(code), std::system_category()};
    }
}

std::error_code lastError() { return windowsError(GetLastError()); }

// The wide path of a file in `folder`. A path the plain form cannot hold (MAX_PATH) is given in
// the long form when the folder allows it, so a short temporary name never fails on length
// where the final name fits.
std::wstring pathIn(const std::string& folder, const std::string& fileName) {
    std::wstring path = pathFromText(folder).wstring() + L"\\" + pathFromText(fileName).wstring();
    const bool driveAbsolute = path.size() > 3 && path[1] == L':' && path[2] == L'\\' &&
                               path.find(L'/') == std::wstring::npos;
    if (path.size() >= MAX_PATH && driveAbsolute) path = L"\\\\?\\" + path;
    return path;
}

struct FileIdentity {
    bool known = false;
    BY_HANDLE_FILE_INFORMATION info{};
};

FileIdentity identityOf(HANDLE h) {
    FileIdentity id;
    id.known = GetFileInformationByHandle(h, &id.info) != 0;
    return id;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.info.dwVolumeSerialNumber == b.info.dwVolumeSerialNumber &&
           a.info.nFileIndexHigh == b.info.nFileIndexHigh && a.info.nFileIndexLow == b.info.nFileIndexLow;
}

std::string systemRandomDigits() {
    std::array<unsigned char, TEMPORARY_RANDOM_DIGITS / 2> bytes{};
    BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    return hexDigits(bytes.data(), bytes.size());
}

// Removes the temporary files of killed runs. A running copy holds its file open, so the
// exclusive open below fails for it; the download is never taken.
void removeLeftovers(const std::string& folder, const FileIdentity& download) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = pathFromText(folder).wstring() + L"\\" + pathFromText(TEMPORARY_PREFIX).wstring() + L"*";
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::wstring> names;
    do {
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::wstring& name : names) {
        const std::filesystem::path asPath(name);
        if (!isTemporaryName(asPath.string())) continue;
        const std::wstring path = pathFromText(folder).wstring() + L"\\" + name;
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;
        if (!sameFile(identityOf(h), download)) {
            FILE_DISPOSITION_INFO dispose{};
            dispose.DeleteFile = TRUE;
            SetFileInformationByHandle(h, FileDispositionInfo, &dispose, sizeof dispose);
        }
        CloseHandle(h);
    }
}

}  // namespace

// A download path in the extended-length form (\\?\C:\..., \\?\UNC\server\...), which opens paths
// of 260 characters and more whatever the system's long-path setting. That form is taken
// literally, so the path is made whole first (the current folder, "." and "..", "/"). A device
// path (\\.\COM1, or CON, which becomes one) and one already in that form stay as they are.
std::wstring extendedLengthPath(const std::wstring& path) {
    if (path.empty()) return path;
    std::wstring full(MAX_PATH, L'\0');
    DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n);
        n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (n == 0 || n >= full.size()) return path;
    full.resize(n);
    if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
    return path;
}

InputFile::~InputFile() { close(); }

void InputFile::close() {
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

InputFile::Opened InputFile::open(const std::string& path, std::error_code& error) {
    close();
    const std::wstring wide = extendedLengthPath(pathFromText(path).wstring());
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return Opened::Folder;
    // Shared, as the browser that saved it may still hold it.
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = lastError();
        return Opened::Failed;
    }
    // A device (CON, NUL, COM1) or a pipe is no download.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return Opened::NotAFile;
    }
    LARGE_INTEGER size{};
    size_ = GetFileSizeEx(h, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    handle_ = h;
    return Opened::Yes;
}

std::size_t InputFile::read(char* buffer, std::size_t size, std::error_code& error) {
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(handle_), buffer, static_cast<DWORD>(size), &got, nullptr)) {
        error = lastError();
        return 0;
    }
    return got;
}

std::error_code InputFile::rewind() {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(static_cast<HANDLE>(handle_), start, nullptr, FILE_BEGIN)) return lastError();
    return {};
}

InstallResult installCopy(InputFile& source, const std::string& folder, const std::string& fileName,
                          std::uint64_t largest) {
    InstallResult result;
    if (std::error_code e = source.rewind()) return {InstallStep::Write, e};
    // CREATE_NEW fails on any name that exists, a link included. The copy is shared for deleting
    // only, so that it can be renamed while it is open and no cleaner can take it meanwhile.
    std::wstring temporary;
    HANDLE out = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < NAME_ATTEMPTS && out == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = pathIn(folder, TEMPORARY_PREFIX + (digitSource() ? digitSource()() : systemRandomDigits()));
        out = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (out == INVALID_HANDLE_VALUE) return {InstallStep::Create, lastError()};

    const auto fail = [&](InstallStep step, std::error_code e) {
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        SetFileInformationByHandle(out, FileDispositionInfo, &dispose, sizeof dispose);
        CloseHandle(out);
        DeleteFileW(temporary.c_str());  // where marking it was refused
        return InstallResult{step, e};
    };
    std::vector<char> block(COPY_BLOCK);
    std::uint64_t copied = 0;
    for (;;) {
        std::error_code readError;
        const std::size_t got = source.read(block.data(), block.size(), readError);
        if (readError) return fail(InstallStep::Write, readError);
        if (got == 0) break;
        if ((copied += got) > largest) return fail(InstallStep::Write, std::make_error_code(std::errc::file_too_large));
        DWORD written = 0;
        if (!WriteFile(out, block.data(), static_cast<DWORD>(got), &written, nullptr) || written != got)
            return fail(InstallStep::Write, lastError());
    }
    if (!FlushFileBuffers(out)) return fail(InstallStep::Write, lastError());
    // The download may be the installed database itself, and Windows replaces no open file.
    const FileIdentity download = identityOf(static_cast<HANDLE>(source.handle()));
    source.close();
    const std::wstring destination = pathIn(folder, fileName);
    if (!MoveFileExW(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(InstallStep::Replace, lastError());
    CloseHandle(out);
    removeLeftovers(folder, download);
    return result;
}

#else  // POSIX

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// The user whose rights open downloads; none: this process's own.
std::optional<uid_t>& downloadOwner() {
    static std::optional<uid_t> owner;
    return owner;
}

// Takes on a user's identity (groups, group, then user) for as long as it lives, and gives
// this process's own back in the reverse order. The effective ids alone are changed, so root's
// can be had back; the checks of the file system go by them.
class UserRights {
public:
    explicit UserRights(std::optional<uid_t> uid) {
        if (!uid || *uid == geteuid()) return;
        struct passwd entry {};
        struct passwd* found = nullptr;
        std::vector<char> text(16384);
        if (getpwuid_r(*uid, &entry, text.data(), text.size(), &found) != 0 || !found) {
            error = std::make_error_code(std::errc::operation_not_permitted);
            return;
        }
        int count = 32;
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        while (getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0)
            groups.resize(static_cast<std::size_t>(count) + 1), count = static_cast<int>(groups.size());
        groups.resize(static_cast<std::size_t>(count));
        const int own = getgroups(0, nullptr);
        ownGroups_.resize(static_cast<std::size_t>(std::max(own, 0)));
        ownGroup_ = getegid();
        ownUser_ = geteuid();
        if (own < 0 || getgroups(own, ownGroups_.data()) < 0) {
            error = lastError();
        } else if (setgroups(groups.size(), groups.data()) != 0) {
            error = lastError();
        } else if (groupsSet_ = true; setegid(entry.pw_gid) != 0) {
            error = lastError();
        } else if (groupSet_ = true; seteuid(*uid) != 0) {
            error = lastError();
        } else {
            userSet_ = true;
        }
    }
    ~UserRights() {
        // Giving the rights back cannot fail for root; if it did, the destination could not be
        // written, which fails the install.
        if (userSet_) (void)!seteuid(ownUser_);
        if (groupSet_) (void)!setegid(ownGroup_);
        if (groupsSet_) (void)!setgroups(ownGroups_.size(), ownGroups_.data());
    }
    UserRights(const UserRights&) = delete;
    UserRights& operator=(const UserRights&) = delete;

    std::error_code error;

private:
    std::vector<gid_t> ownGroups_;
    gid_t ownGroup_ = 0;
    uid_t ownUser_ = 0;
    bool groupsSet_ = false, groupSet_ = false, userSet_ = false;
};

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string systemRandomDigits() {
    std::array<unsigned char, TEMPORARY_RANDOM_DIGITS / 2> bytes{};
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (errno != EINTR) break;
    }
    return hexDigits(bytes.data(), bytes.size());
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Each copy holds an exclusive lock on its temporary file while it writes it. A cleaner takes
// a file only when it gets that lock and the name still leads to the locked file; a copy
// checks the same after taking its own lock, so neither can lose the other's file.
bool holdsName(int folder, const std::string& name, int fd) {
    struct stat byName {}, byDescriptor {};
    return fstatat(folder, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &byDescriptor) == 0 &&
           sameFile(byName, byDescriptor);
}

void removeLeftovers(int folder, int source) {
    const int listing = ::dup(folder);
    if (listing < 0) return;
    DIR* dir = fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        if (isTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
    closedir(dir);
    struct stat download {};
    const bool knowDownload = fstat(source, &download) == 0;
    for (const std::string& name : names) {
        Descriptor fd(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat found {};
        if (fd.get() < 0 || fstat(fd.get(), &found) != 0 || !S_ISREG(found.st_mode)) continue;
        if (knowDownload && sameFile(found, download)) continue;
        if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a copy is being written
        if (holdsName(folder, name, fd.get())) unlinkat(folder, name.c_str(), 0);
    }
}

}  // namespace

void openDownloadsAs(unsigned uid) { downloadOwner() = static_cast<uid_t>(uid); }

InputFile::~InputFile() { close(); }

void InputFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

InputFile::Opened InputFile::open(const std::string& path, std::error_code& error) {
    close();
    const UserRights rights(downloadOwner());
    if (rights.error) {
        error = rights.error;
        return Opened::Failed;
    }
    const std::filesystem::path name = pathFromText(path);
    // What the name leads to is looked at first: a device or a FIFO is never opened, since an
    // open alone may act on it.
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) {
        error = lastError();
        return Opened::Failed;
    }
    if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? Opened::Folder : Opened::NotAFile;
    // The name may lead elsewhere by the time of the open: O_NONBLOCK keeps a FIFO put there
    // from waiting for a writer for ever, and the open file is checked again.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = lastError();
        return Opened::Failed;
    }
    if (fstat(fd, &info) != 0) {
        error = lastError();
        ::close(fd);
        return Opened::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return S_ISDIR(info.st_mode) ? Opened::Folder : Opened::NotAFile;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size_ = static_cast<std::uint64_t>(info.st_size);
    fd_ = fd;
    return Opened::Yes;
}

std::size_t InputFile::read(char* buffer, std::size_t size, std::error_code& error) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        error = lastError();
        return 0;
    }
}

std::error_code InputFile::rewind() {
    if (lseek(fd_, 0, SEEK_SET) != 0) return lastError();
    return {};
}

InstallResult installCopy(InputFile& source, const std::string& folderText, const std::string& fileName,
                          std::uint64_t largest) {
    if (std::error_code e = source.rewind()) return {InstallStep::Write, e};
    const Descriptor folder(::open(pathFromText(folderText).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return {InstallStep::Create, lastError()};

    // O_EXCL with O_CREAT never follows a link and never opens a file that is there already.
    std::string temporary;
    Descriptor out;
    for (int attempt = 0; attempt < NAME_ATTEMPTS && out.get() < 0; ++attempt) {
        temporary = TEMPORARY_PREFIX + (digitSource() ? digitSource()() : systemRandomDigits());
        out.reset(openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (out.get() < 0) {
            if (errno == EEXIST) continue;
            return {InstallStep::Create, lastError()};
        }
        // A cleaner that came between the creation and the lock has taken the name: try another.
        if (flock(out.get(), LOCK_EX | LOCK_NB) != 0 || !holdsName(folder.get(), temporary, out.get())) out.reset();
    }
    if (out.get() < 0) return {InstallStep::Create, std::make_error_code(std::errc::file_exists)};

    const auto fail = [&](InstallStep step, std::error_code e) {
        unlinkat(folder.get(), temporary.c_str(), 0);
        return InstallResult{step, e};
    };
    // The mode given to open is narrowed by the umask; every user's saver must read the copy.
    if (fchmod(out.get(), 0644) != 0) return fail(InstallStep::Write, lastError());
    std::vector<char> block(COPY_BLOCK);
    std::uint64_t copied = 0;
    for (;;) {
        std::error_code readError;
        const std::size_t got = source.read(block.data(), block.size(), readError);
        if (readError) return fail(InstallStep::Write, readError);
        if (got == 0) break;
        if ((copied += got) > largest) return fail(InstallStep::Write, std::make_error_code(std::errc::file_too_large));
        if (!writeAll(out.get(), block.data(), got)) return fail(InstallStep::Write, lastError());
    }
    if (fsync(out.get()) != 0) return fail(InstallStep::Write, lastError());
    if (renameat(folder.get(), temporary.c_str(), folder.get(), fileName.c_str()) != 0)
        return fail(InstallStep::Replace, lastError());
    fsync(folder.get());  // the new name reaches the disk too
    out.reset();
    removeLeftovers(folder.get(), source.descriptor());
    return {};
}

#endif

}  // namespace gradewell
