// Gradewell against what an attacker or bad luck puts in its way, on real files: downloads with
// odd permissions, special files, a link planted where the copy is written, two runs at once,
// a run killed half-way. In every case the database in the Windows directory is one whole file,
// nothing outside that folder is written, and no run says "upgraded!" for what is not in place.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "allocation_counter.h"
#include "isolation.h"
#include "row_name.h"
#include "support/temp_folder.h"
#include "tests/support/recorded_gradewell_port.h"
#include "upgrader/file_layer.h"
#include "upgrader/gradewell.h"

namespace gradewell {
namespace {

namespace stdfs = std::filesystem;
using fs::test::TempFolder;
using test::RecordedPort;

const std::string kInstalled = "halmoor\r\nthe database installed before\r\n";

std::string onlyTitle(const RecordedPort& port) {
    return port.boxes.size() == 1 ? port.boxes[0].title : std::to_string(port.boxes.size()) + " boxes";
}

std::string runOn(const std::string& command, const std::string& windows) {
    RecordedPort port(command, windows);
    entryRoutine(port);
    return onlyTitle(port);
}

unsigned modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Runs `scenario` in a child that gives up after `seconds`, so an open that blocks shows as a
// failure instead of a test that never ends.
void inChildWithin(unsigned seconds, const std::function<std::string()>& scenario) {
    const fs::test::ChildResult r = fs::test::runInChild(
        [seconds] {
            alarm(seconds);
            return std::string();
        },
        scenario);
    ASSERT_TRUE(r.ran) << r.skipped;
    EXPECT_EQ(r.report, "");
}

// ---- Item by item: the download's permissions never reach the installed copy.

TEST(HostileDownload, TheCopyIsReadableByEveryoneAndNeverSetUserIdWhateverTheDownloadsMode) {
    for (const unsigned mode : {04755u, 02755u, 0600u, 0400u, 0777u}) {
        SCOPED_TRACE(mode);
        TempFolder downloads, windows;
        windows.write("halmoor.sdf", kInstalled);
        downloads.write("download.sdf", "halmoor\r\nnew\r\n");
        ASSERT_EQ(::chmod(downloads.file("download.sdf").c_str(), mode), 0);
        const std::string installed = windows.file("halmoor.sdf");
        const std::string download = downloads.file("download.sdf");
        const std::string folder = windows.path();
        // A strict umask, as a careful root has: the copy is still readable by every user.
        inChildWithin(30, [download, folder, installed] {
            fs::test::Checks checks;
            umask(077);
            checks.expect(runOn(download, folder) == successTitle(), "no success");
            checks.expect(modeOf(installed) == 0644, "mode " + std::to_string(modeOf(installed)));
            return checks.report();
        });
        EXPECT_EQ(windows.read("halmoor.sdf"), "halmoor\r\nnew\r\n");
        // And another user (the saver of any account) really reads it, when this is root.
        if (fs::test::runningAsRoot()) {
            stdfs::permissions(windows.path(), stdfs::perms::owner_all | stdfs::perms::others_exec |
                                                   stdfs::perms::group_exec);
            inChildWithin(30, [installed] {
                fs::test::Checks checks;
                checks.expect(setgid(65534) == 0 && setuid(65534) == 0, "cannot become nobody");
                const int fd = ::open(installed.c_str(), O_RDONLY);
                checks.expect(fd >= 0, "nobody cannot read the installed database");
                if (fd >= 0) ::close(fd);
                return checks.report();
            });
        }
    }
}

// ---- Links planted where the copy is written.

TEST(HostileDownload, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
    TempFolder downloads, windows, elsewhere;
    windows.write("halmoor.sdf", kInstalled);
    elsewhere.write("victim", "a file outside the Windows directory");
    downloads.write("download.sdf", "halmoor\r\nnew\r\n");
    // Links at the name the copy takes first, at the name older versions used, and a dangling one.
    const std::string digits(TEMPORARY_RANDOM_DIGITS, 'a');
    const std::string planted = TEMPORARY_PREFIX + digits;
    stdfs::create_symlink(elsewhere.file("victim"), windows.file(planted));
    stdfs::create_symlink(elsewhere.file("victim"), windows.file("halmoor.sdf.upgrading"));
    stdfs::create_symlink(elsewhere.file("not-yet"), windows.file(TEMPORARY_PREFIX + std::string(16, 'b')));
    int asked = 0;
    setTemporaryDigits([&] {
        ++asked;
        return asked == 1 ? digits : asked == 2 ? std::string(16, 'b') : std::string(16, 'c');
    });
    const std::string title = runOn(downloads.file("download.sdf"), windows.path());
    setTemporaryDigits(nullptr);

    EXPECT_EQ(title, successTitle());
    EXPECT_EQ(asked, 3) << "the planted names were not passed over";
    EXPECT_EQ(elsewhere.read("victim"), "a file outside the Windows directory");
    EXPECT_FALSE(elsewhere.exists("not-yet"));
    EXPECT_TRUE(stdfs::is_symlink(stdfs::symlink_status(windows.file(planted))));
    EXPECT_TRUE(stdfs::is_symlink(stdfs::symlink_status(windows.file("halmoor.sdf.upgrading"))));
    EXPECT_FALSE(stdfs::is_symlink(stdfs::symlink_status(windows.file("halmoor.sdf"))));
    EXPECT_EQ(windows.read("halmoor.sdf"), "halmoor\r\nnew\r\n");
}

// ---- Special files as the download: the failure at once, nothing held, nothing written.

struct SpecialRow {
    const char* name;
    const char* input;
    // Makes the download and returns the command text.
    std::function<std::string(TempFolder&)> make;
};

const SpecialRow kSpecialRows[] = {
    {"DevZero", "/dev/zero, endless NUL bytes", [](TempFolder&) { return std::string("/dev/zero"); }},
    {"LinkToDevZero", "a link to /dev/zero",
     [](TempFolder& d) {
         stdfs::create_symlink("/dev/zero", d.file("download.sdf"));
         return d.file("download.sdf");
     }},
    {"DevUrandom", "/dev/urandom", [](TempFolder&) { return std::string("/dev/urandom"); }},
    {"Fifo", "a FIFO nobody writes to",
     [](TempFolder& d) {
         ::mkfifo(d.file("download.sdf").c_str(), 0644);
         return d.file("download.sdf");
     }},
    {"FifoWithAWriter", "a FIFO that gives a good first line and never ends",
     [](TempFolder& d) {
         ::mkfifo(d.file("download.sdf").c_str(), 0644);
         // Kept open for writing by this child for as long as it runs.
         const int writer = ::open(d.file("download.sdf").c_str(), O_RDWR | O_NONBLOCK);
         if (writer >= 0 && ::write(writer, "halmoor\r\n", 9) != 9) ::close(writer);
         return d.file("download.sdf");
     }},
    {"SparseTwoGigabytes", "a sparse file of 2 GB of NUL bytes",
     [](TempFolder& d) {
         const int fd = ::open(d.file("download.sdf").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
         if (fd >= 0 && ::ftruncate(fd, off_t{2} << 30) != 0) ::close(fd);
         if (fd >= 0) ::close(fd);
         return d.file("download.sdf");
     }},
};

void PrintTo(const SpecialRow& row, std::ostream* os) { *os << row.name; }

class SpecialDownload : public ::testing::TestWithParam<SpecialRow> {};

TEST_P(SpecialDownload, GivesTheFailureAtOnceAndHoldsNothing) {
    TempFolder downloads, windows;
    windows.write("halmoor.sdf", kInstalled);
    const std::function<std::string(TempFolder&)> make = GetParam().make;
    const std::string folder = windows.path();
    TempFolder* d = &downloads;
    inChildWithin(20, [make, d, folder] {
        fs::test::Checks checks;
        const std::string command = make(*d);
        fs::test::AllocationPeak peak;
        const auto started = std::chrono::steady_clock::now();
        RecordedPort port(command, folder);
        entryRoutine(port);
        const auto took = std::chrono::steady_clock::now() - started;
        checks.expect(onlyTitle(port) == failureTitle(), "not the failure: " + onlyTitle(port));
        checks.expect(peak.bytes() < (64u << 10), "held " + std::to_string(peak.bytes()) + " bytes");
        // Not a speed goal: a run that reads the device or the hole would take minutes.
        checks.expect(took < std::chrono::seconds(10), "did not fail at once");
        const auto left = fs::test::snapshot(folder);
        checks.expect(left.size() == 1 && left[0].first == "halmoor.sdf" && left[0].second == kInstalled,
                      "the Windows directory changed");
        return checks.report();
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, SpecialDownload, ::testing::ValuesIn(kSpecialRows), fs::test::RowName());

// ---- Two runs at once.

// A port that waits at a barrier of two processes when asked for the Windows directory, the
// last call before the copy, so that both copies start at the same moment.
class BarrierPort final : public Port {
public:
    BarrierPort(std::string command, std::string windows, int ready, int go)
        : inner_(std::move(command), std::move(windows)), ready_(ready), go_(go) {}
    std::string commandText() override { return inner_.commandText(); }
    unsigned getWindowsDirectory(char* buffer, unsigned size) override {
        char byte = 'r';
        if (::write(ready_, &byte, 1) != 1 || ::read(go_, &byte, 1) != 1) return 0;
        return inner_.getWindowsDirectory(buffer, size);
    }
    void messageBox(const std::string& text, const std::string& title, int style) override {
        inner_.messageBox(text, title, style);
    }
    const RecordedPort& inner() const { return inner_; }

private:
    RecordedPort inner_;
    int ready_, go_;
};

TEST(HostileDownload, TwoRunsAtOnceLeaveOneWholeDatabaseAndSaySoTruly) {
    TempFolder downloads, windows;
    // A large download (48 MiB, within the largest database Gradewell takes) and a small one:
    // the small copy ends while the large one is still being written.
    const std::string large = downloads.file("large.sdf");
    {
        std::ofstream out(large, std::ios::binary);
        out << "halmoor\r\n";
        const std::string chunk(1 << 20, 'L');
        for (int i = 0; i < 48; ++i) out << chunk;
    }
    downloads.write("small.sdf", "halmoor\r\nthe small one\r\n");
    const std::string small = downloads.file("small.sdf");
    const auto largeBytes = stdfs::file_size(large);

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        windows.write("halmoor.sdf", kInstalled);
        int ready[2], go[2], results[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(results), 0);
        std::vector<pid_t> children;
        for (const std::string& command : {round % 2 ? small : large, round % 2 ? large : small}) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int fd : {ready[0], go[1], results[0]}) ::close(fd);
                BarrierPort port(command, windows.path(), ready[1], go[0]);
                entryRoutine(port);
                const std::string line = (command == large ? "L" : "S") + onlyTitle(port.inner()) + "\n";
                if (::write(results[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(1);
                _exit(0);
            }
            children.push_back(child);
        }
        for (int fd : {ready[1], go[0], results[1]}) ::close(fd);
        // Both are at the barrier: let them go together. Closing the pipe lets them go in any case.
        int arrived = 0;
        char byte;
        while (arrived < 2 && ::read(ready[0], &byte, 1) == 1) ++arrived;
        EXPECT_EQ(arrived, 2);
        EXPECT_EQ(::write(go[1], "gg", 2), 2);
        ::close(go[1]);
        ::close(ready[0]);
        for (const pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::string said;
        char buffer[256];
        for (ssize_t n; (n = ::read(results[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
        ::close(results[0]);

        const auto left = fs::test::snapshot(windows.path());
        ASSERT_EQ(left.size(), 1u) << "a temporary file or another file was left";
        ASSERT_EQ(left[0].first, "halmoor.sdf");
        const std::string& installed = left[0].second;
        const bool isLarge = installed.size() == largeBytes && installed == [&] {
            std::ifstream in(large, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }();
        const bool isSmall = installed == "halmoor\r\nthe small one\r\n";
        EXPECT_TRUE(isLarge || isSmall) << "the database is a mixture of " << installed.size() << " bytes";
        // Each run said one thing, and the run whose file is in place said it was upgraded.
        for (const std::string who : {"L", "S"}) {
            const bool success = said.find(who + successTitle() + "\n") != std::string::npos;
            const bool failure = said.find(who + failureTitle() + "\n") != std::string::npos;
            EXPECT_TRUE(success != failure) << said;
        }
        EXPECT_NE(said.find((isLarge ? "L" : "S") + successTitle() + "\n"), std::string::npos) << said;
    }
}

// ---- A run killed half-way through its copy.

TEST(HostileDownload, ACopyKilledHalfWayLeavesTheOldDatabaseAndTheNextSuccessClearsItsLeftover) {
    TempFolder downloads, windows;
    windows.write("halmoor.sdf", kInstalled);
    fs::test::TempFolder* w = &windows;
    const std::string large = downloads.file("large.sdf");
    {
        std::ofstream out(large, std::ios::binary);
        out << "halmoor\r\n";
        const std::string chunk(1 << 20, 'L');
        for (int i = 0; i < 60; ++i) out << chunk;  // within the largest database Gradewell takes
    }
    const auto leftovers = [w] {
        std::vector<std::string> found;
        for (const auto& e : stdfs::directory_iterator(w->path()))
            if (isTemporaryName(e.path().filename().string())) found.push_back(e.path().filename().string());
        return found;
    };

    // Killed once its temporary copy holds some bytes. A copy of 60 MiB may finish before the
    // kill arrives; then it is tried again.
    bool killedUnderWay = false;
    for (int attempt = 0; attempt < 20 && !killedUnderWay; ++attempt) {
        windows.write("halmoor.sdf", kInstalled);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RecordedPort port(large, windows.path());
            entryRoutine(port);
            _exit(0);
        }
        bool caught = false;
        for (int i = 0; i < 20000 && !caught; ++i) {
            for (const std::string& name : leftovers()) {
                std::error_code ec;
                if (stdfs::file_size(windows.file(name), ec) > 0 && !ec) caught = true;
            }
            if (!caught) std::this_thread::yield();
        }
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        killedUnderWay = caught && WIFSIGNALED(status) && !leftovers().empty();
    }
    ASSERT_TRUE(killedUnderWay) << "the copy was never killed under way";

    EXPECT_EQ(windows.read("halmoor.sdf"), kInstalled) << "the old database did not stay whole";
    ASSERT_EQ(leftovers().size(), 1u) << "the killed copy left no partial file";

    // A failed run leaves it; the next successful one removes it.
    downloads.write("empty.sdf", "");
    EXPECT_EQ(runOn(downloads.file("empty.sdf"), windows.path()), failureTitle());
    EXPECT_EQ(leftovers().size(), 1u);
    downloads.write("small.sdf", "halmoor\r\nnew\r\n");
    EXPECT_EQ(runOn(downloads.file("small.sdf"), windows.path()), successTitle());
    EXPECT_TRUE(leftovers().empty());
    const auto left = fs::test::snapshot(windows.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].second, "halmoor\r\nnew\r\n");
}

// ---- The longest short name.

TEST(HostileDownload, AShortNameOf251CharactersIsInstalledAnd252AreRefused) {
    for (const std::size_t length : {242u, 250u, 251u}) {
        SCOPED_TRACE(length);
        TempFolder downloads, windows;
        const std::string name(length, 'n');
        downloads.write("download.sdf", name + "\r\nrest\r\n");
        EXPECT_EQ(runOn(downloads.file("download.sdf"), windows.path()), successTitle());
        EXPECT_EQ(windows.read(name + ".sdf"), name + "\r\nrest\r\n");
        EXPECT_EQ(fs::test::snapshot(windows.path()).size(), 1u);
    }
    TempFolder downloads, windows;
    downloads.write("download.sdf", std::string(252, 'n') + "\r\nrest\r\n");
    EXPECT_EQ(runOn(downloads.file("download.sdf"), windows.path()), failureTitle());
    EXPECT_TRUE(fs::test::snapshot(windows.path()).empty());
}



// ---- Run with root's rights for a user (pkexec): root's rights never reach the download.

struct ForUserRow {
    const char* name;
    std::function<std::string(TempFolder&)> make;  // the download's path
    const char* title;                              // the box shown
    const char* words;                              // in the failure's description, or nullptr
};

const ForUserRow kForUserRows[] = {
    {"FileOnlyRootMayRead",
     [](TempFolder& d) {
         d.write("topsecret.sdf", "topsecret2\r\nroot's own\r\n");
         ::chmod(d.file("topsecret.sdf").c_str(), 0600);
         return d.file("topsecret.sdf");
     },
     "Screensaver upgrade", "Permission denied"},
    {"FileInAFolderOnlyRootMayEnter",
     [](TempFolder& d) {
         stdfs::create_directory(d.file("private"));
         ::chmod(d.file("private").c_str(), 0700);
         d.write("private/club.sdf", "topsecret2\r\n");
         ::chmod(d.file("private/club.sdf").c_str(), 0644);
         return d.file("private/club.sdf");
     },
     "Screensaver upgrade", "Permission denied"},
    {"DeviceNodeOnlyRootMayOpen",
     [](TempFolder& d) {
         ::mknod(d.file("zero").c_str(), S_IFCHR | 0600, makedev(1, 5));
         return d.file("zero");
     },
     "Screensaver upgrade", "it is not a regular file"},
    {"SparseDownloadOfThreeGigabytes",
     [](TempFolder& d) {
         d.write("huge.sdf", "topsecret2\r\n");
         if (::truncate(d.file("huge.sdf").c_str(), off_t{3} << 30) != 0) return std::string("/no/sparse/file");
         return d.file("huge.sdf");
     },
     "Screensaver upgrade", "larger than 64 MB"},
    {"FileTheUserMayRead",
     [](TempFolder& d) {
         d.write("club.sdf", "topsecret2\r\nthe user's download\r\n");
         return d.file("club.sdf");
     },
     "Screensaver upgraded!", nullptr},
};

void PrintTo(const ForUserRow& row, std::ostream* os) { *os << row.name; }

class DownloadForAUser : public ::testing::TestWithParam<ForUserRow> {};

// The install folder is root's alone (0700): a success shows that only the download was read
// with the user's rights, and the destination written with root's.
TEST_P(DownloadForAUser, IsReadWithTheUsersRightsAndOnlyTheDestinationWithRoots) {
    if (!fs::test::runningAsRoot()) GTEST_SKIP() << "takes on another user's rights, which needs root";
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody here";
    const unsigned uid = nobody->pw_uid;
    TempFolder downloads, windows;
    ::chmod(downloads.path().c_str(), 0755);
    ::chmod(windows.path().c_str(), 0700);
    const ForUserRow row = GetParam();
    const std::string folder = windows.path();
    TempFolder* d = &downloads;
    inChildWithin(20, [row, d, folder, uid] {
        fs::test::Checks checks;
        const std::string command = row.make(*d);
        openDownloadsAs(uid);
        RecordedPort port(command, folder);
        const Outcome outcome = entryRoutine(port);
        checks.expect(onlyTitle(port) == row.title, "box: " + onlyTitle(port));
        if (row.words)
            checks.expect(port.boxes.size() == 1 && port.boxes[0].text.find(row.words) != std::string::npos,
                          "the failure does not say \"" + std::string(row.words) + "\"");
        const bool installed = stdfs::exists(stdfs::path(folder) / "topsecret2.sdf");
        checks.expect(installed == (row.words == nullptr), installed ? "installed" : "not installed");
        checks.expect((outcome == Outcome::Installed) == installed, "the outcome does not tell what was installed");
        checks.expect(geteuid() == 0 && getegid() == 0, "root's rights were not given back");
        return checks.report();
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, DownloadForAUser, ::testing::ValuesIn(kForUserRows), fs::test::RowName());

TEST(HostileDownload, AnUnknownInvokingUserOpensNothing) {
    if (!fs::test::runningAsRoot()) GTEST_SKIP() << "takes on another user's rights, which needs root";
    TempFolder downloads, windows;
    ::chmod(downloads.path().c_str(), 0755);
    downloads.write("club.sdf", "halmoor\r\n");
    const std::string command = downloads.file("club.sdf"), folder = windows.path();
    inChildWithin(20, [command, folder] {
        fs::test::Checks checks;
        openDownloadsAs(0xFFFFFFFEu);
        RecordedPort port(command, folder);
        checks.expect(entryRoutine(port) == Outcome::NotInstalled, "installed for nobody known");
        checks.expect(onlyTitle(port) == failureTitle(), "box: " + onlyTitle(port));
        return checks.report();
    });
}

}  // namespace
}  // namespace gradewell
