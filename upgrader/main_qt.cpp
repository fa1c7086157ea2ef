// Gradewell: the upgrade assistant on a Linux desktop.
#include <QApplication>
#include <QByteArray>
#include <QIcon>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "upgrader/elevation.h"
#include "upgrader/file_layer.h"
#include "upgrader/platform_qt.h"

namespace {

// Run by pkexec, Gradewell has root's rights but acts for the user pkexec names: it reads the
// download with that user's rights.
void actForTheInvokingUser() {
    const char* invoker = std::getenv("PKEXEC_UID");
    if (geteuid() != 0 || !invoker) return;
    if (const std::optional<unsigned> uid = gradewell::downloadReaderOf(invoker)) gradewell::openDownloadsAs(*uid);
}

}  // namespace

int main(int argc, char** argv) {
    // The port takes the arguments before Qt does: Qt would read a path such as "-style" as an
    // option of its own.
    gradewell::QtPort port(argc, argv);
    actForTheInvokingUser();
    // Answered on the terminal, without a display.
    if (const std::optional<std::string> answer = gradewell::standardOptionAnswer(port.commandText())) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", gradewell::platformsToTry());
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    const bool noDisplay =
        QGuiApplication::platformName() == QLatin1String("offscreen") && !chosen.split(';').contains("offscreen");
    port.setNoDisplay(noDisplay);
    // The crest on its boxes, from the images installed beside the programs.
    QApplication::setWindowIcon(QIcon(QApplication::applicationDirPath() + QStringLiteral("/images/fixturesaver.png")));
    // The status tells what became of the file, box or no box: a caller (gradewell-open, a
    // script) shows or reads the message that went to standard error.
    return gradewell::entryRoutine(port) == gradewell::Outcome::Installed ? 0 : 1;
}
