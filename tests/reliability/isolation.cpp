/*
 * Runs a test scenario in a forked child, so that a read-only folder, a tiny disk, a file-size
 * limit or a change of user does not affect the test process. runInChild calls setUp first, and an
 * empty string from it means the conditions hold; other text is the reason to skip. The scenario's
 * report then returns through a pipe. The helpers that mount, limit or change user act on the
 * process that calls them, so they belong in setUp. fillDisk needs the small disk mounted first,
 * and snapshot lists a folder for comparison.
 */
#include "isolation.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs::test {

namespace {

// Reads errno when called, so it must directly follow the call that failed.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// A write may take just part of the text, so it goes on from where the last one stopped. On an
// error it gives up without a word, and the parent gets what was sent until then.
void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Closes before checking, because the text sits in the stream's buffer and a refusal by the kernel
// may not show until it is flushed.
bool writeFile(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.close();
    return !out.fail();
}

// The child's own mount table, so nothing it mounts is seen by anyone else or outlives it.
// Anyone but root first takes a user namespace of its own, in which it may mount.
std::string privateMounts() {
    if (geteuid() != 0) {
        // Read before unshare: in the new namespace the ids are unmapped until the maps below are
        // written.
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER) != 0) return systemError("a user namespace of its own cannot be made");
        // The kernel refuses gid_map from an ordinary user until setgroups is denied, so this
        // comes first. A map line such as "1000 1000 1" maps one id to itself, so the user still
        // owns its files.
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return "the user namespace's ids cannot be mapped";
    }
    if (unshare(CLONE_NEWNS) != 0) return systemError("a mount namespace of its own cannot be made");
    // The new namespace starts with copies of the mounts, and shared ones would still pass changes
    // back to the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return systemError("the mounts cannot be made private");
    return {};
}

}  // namespace

std::string Checks::report() const {
    std::string out;
    for (const auto& f : failures_) out += f + "\n";
    return out;
}

ChildResult runInChild(const std::function<std::string()>& setUp, const std::function<std::string()>& scenario) {
    int channel[2];
    ChildResult result;
    if (pipe(channel) != 0) {
        result.skipped = systemError("no pipe");
        return result;
    }
    const pid_t child = fork();
    if (child < 0) {
        result.skipped = systemError("no child process");
        return result;
    }
    if (child == 0) {
        ::close(channel[0]);
        const std::string why = setUp();
        // First byte: S for skipped, R for ran; then the text.
        writeAll(channel[1], why.empty() ? "R" + scenario() : "S" + why);
        ::close(channel[1]);
        // Ends the child without running exit handlers or flushing stdio buffers copied from the
        // parent, which would print their contents twice.
        _exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    // Reads to the end before waiting. With the order reversed, a report larger than the pipe
    // holds would block the child while the parent waited for it.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A crash counts as having run, so the test fails instead of being skipped. A good scenario
    // still sends "R", so empty text means the child never got that far.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        result.ran = true;
        result.report = "the child process did not finish its scenario (status " + std::to_string(status) + ")\n";
        return result;
    }
    result.ran = text[0] == 'R';
    (result.ran ? result.report : result.skipped) = text.substr(1);
    return result;
}

std::string makeFolderReadOnly(const std::string& folder) {
    if (std::string why = privateMounts(); !why.empty()) return why;
    // Binding the folder onto itself makes it a mount of its own, so the read-only remount covers
    // this folder and not the whole file system. It takes a second call because a plain bind
    // ignores the read-only flag.
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return systemError("no bind mount");
    if (mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return systemError("the bind mount cannot be made read-only");
    return {};
}

std::string mountSmallDisk(const std::string& folder, std::size_t bytes) {
    if (std::string why = privateMounts(); !why.empty()) return why;
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return systemError("no tmpfs");
    return {};
}

std::string limitFileSizes(std::size_t bytes) {
    // Past the limit a write fails with EFBIG instead of the process being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return systemError("no file-size limit");
    // Lowers the soft limit alone; the hard limit keeps the value just read.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return systemError("the file-size limit cannot be set");
    return {};
}

std::string becomeNobody() {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return "no user nobody here";
    // The user id goes last, since without root's rights the groups could no longer be changed.
    if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
        return systemError("cannot become nobody");
    return {};
}

void fillDisk(const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / ".filler").string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    const std::string block(4096, 'f');
    // Writes until the disk refuses, so the folder must be on a disk of limited size. The file is
    // left in place to keep the space taken.
    while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
    }
    // What is left is less than a block; take it a byte at a time.
    while (::write(fd, "f", 1) == 1) {
    }
    ::close(fd);
}

std::vector<std::pair<std::string, std::string>> snapshot(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto relative = std::filesystem::relative(it->path(), folder).string();
        const auto status = it->symlink_status();
        if (it->is_directory()) {
            out.emplace_back(relative, "<folder>");
        } else if (std::filesystem::is_symlink(status)) {
            // Never read through: a link may lead to a FIFO or a device.
            out.emplace_back(relative, "<link to " + std::filesystem::read_symlink(it->path()).string() + ">");
        } else if (!std::filesystem::is_regular_file(status)) {
            out.emplace_back(relative, "<special file>");
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            out.emplace_back(relative, bytes.str());
        }
    }
    // Directory order is unspecified, so without sorting two listings of an unchanged folder could
    // differ.
    std::sort(out.begin(), out.end());
    return out;
}

bool runningAsRoot() { return geteuid() == 0; }

}  // namespace fs::test
