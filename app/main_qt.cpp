// fixturesaver on a Linux desktop: the entry routine on the Qt platform, then the event loop
// for as long as the window it opened stays open. Started by XScreenSaver, it draws into the
// window XScreenSaver gives it and runs as a saver until XScreenSaver ends it.
#include <QApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/xscreensaver_host.h"
#include "startup/standard_options.h"

int main(int argc, char** argv) {
    const std::string command = fs::qt::commandText(argc, argv);  // before Qt takes its options
    // Answered on the terminal, without a display: nothing else runs.
    if (const std::optional<std::string> answer = fs::standardOptionAnswer(command)) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    std::string error;
    const std::optional<fs::qt::HostRequest> request = fs::qt::hostRequest(
        std::vector<std::string>(argv + 1, argv + argc), std::getenv("XSCREENSAVER_WINDOW"), &error);
    if (!error.empty()) {
        std::fprintf(stderr, "fixturesaver: %s\n", error.c_str());
        return 2;
    }
    if (request) qputenv("QT_QPA_PLATFORM", "xcb");  // another program's window is an X window
    QApplication app(argc, argv);
    // The host's window first: it outlives the saver's window drawn inside it.
    std::optional<fs::qt::HostWindow> host;
    if (request && !(host = fs::qt::openHostWindow(*request, &error))) {
        std::fprintf(stderr, "fixturesaver: %s\n", error.c_str());
        return 2;
    }
    fs::qt::QtPlatform platform;
    fs::FixtureSaverProgram program(platform, QRandomGenerator::system()->generate64());
    if (host) {
        platform.drawInto(host->window.get(), host->size);
        program.runSaverMode();
    } else {
        program.run(command);
    }
    platform.entryReturned();
    return platform.exec();
}
