// gradewell-open: the desktop's handler of club databases on Linux. It runs Gradewell on the
// opened file, through pkexec when the folder Gradewell installs into is the administrator's.
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "upgrader/elevation.h"
#include "upgrader/platform_qt.h"

extern char** environ;

namespace {

class QtElevationPort final : public gradewell::ElevationPort {
public:
    QtElevationPort(int argc, char** argv) : gradewell_(argc, argv) {
        char folder[4096];
        const unsigned n = gradewell_.getWindowsDirectory(folder, sizeof folder);
        if (n > 0 && n < sizeof folder) folder_ = std::string(folder, n);
    }

    std::string commandText() override { return gradewell_.commandText(); }

    std::string workingFolder() override {
        std::vector<char> buffer(4096);
        while (!::getcwd(buffer.data(), buffer.size())) {
            if (errno != ERANGE) return {};
            buffer.resize(buffer.size() * 2);
        }
        return buffer.data();
    }

    bool installFolderWritable() override { return !folder_.empty() && ::access(folder_.c_str(), W_OK) == 0; }

    // Started with posix_spawn rather than QProcess, so the file's name reaches Gradewell as the
    // bytes it is, whatever their encoding.
    int runGradewell(const std::string& commandText, bool asAdministrator, std::string& standardError) override {
        // pkexec hands the display's cookie on only when XAUTHORITY names it.
        const char* home = std::getenv("HOME");
        const std::string cookie = std::string(home ? home : "") + "/.Xauthority";
        struct stat info {};
        if (!std::getenv("XAUTHORITY") && home && ::stat(cookie.c_str(), &info) == 0)
            ::setenv("XAUTHORITY", cookie.c_str(), 1);

        const std::string gradewell = folder_ + "/Gradewell";
        std::vector<std::string> words;
        if (asAdministrator) words.emplace_back("pkexec");
        words.push_back(gradewell);
        words.push_back(commandText);
        std::vector<char*> arguments;
        for (std::string& w : words) arguments.push_back(w.data());
        arguments.push_back(nullptr);

        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return gradewell::RUN_NOT_STARTED;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        pid_t child = 0;
        const int started = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        if (started != 0) {
            ::close(pipeEnds[0]);
            return gradewell::RUN_NOT_STARTED;
        }
        // What Gradewell and pkexec say goes on to our own standard error as well.
        char block[4096];
        for (;;) {
            const ssize_t n = ::read(pipeEnds[0], block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            standardError.append(block, static_cast<std::size_t>(n));
            if (::write(STDERR_FILENO, block, static_cast<std::size_t>(n)) < 0) {
                // Our own standard error gone: the text is kept for the box all the same.
            }
        }
        ::close(pipeEnds[0]);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0)
            if (errno != EINTR) return gradewell::RUN_CRASHED;
        if (WIFSIGNALED(status)) return gradewell::RUN_CRASHED;
        return WEXITSTATUS(status);
    }

    void messageBox(const std::string& text, const std::string& title, int style) override {
        gradewell_.messageBox(text, title, style);
    }

private:
    gradewell::QtPort gradewell_;
    std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
    // The file's path is taken before Qt can read any of it as an option of its own.
    QtElevationPort port(argc, argv);
    if (const std::optional<std::string> answer = gradewell::openStandardOptionAnswer(port.commandText())) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", gradewell::platformsToTry());
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && !chosen.split(';').contains("offscreen")) {
        // Nobody could be asked or told: nothing is installed.
        std::fputs("gradewell-open: no display to show its messages on; nothing was installed. From a terminal, "
                   "run Gradewell FILE with pkexec or sudo before it.\n",
                   stderr);
        return 2;
    }
    // Qt's own choice was set for this program alone; Gradewell picks its own again.
    if (chosen.isEmpty()) qunsetenv("QT_QPA_PLATFORM");
    else qputenv("QT_QPA_PLATFORM", chosen);
    return gradewell::openDatabase(port);
}
