// Gradewell: the upgrade assistant on a Linux desktop.
#include <QApplication>
#include <QByteArray>
#include <QIcon>

#include <cstdio>
#include <optional>
#include <string>

#include "upgrader/platform_qt.h"

namespace {

// Qt aborts when it reaches no display. So the platforms are tried in turn, the one chosen (or
// the desktop's own) first and last one that needs no display; landing on that one means there
// is no display, and Gradewell says its message on standard error instead.
QByteArray platformsToTry() {
    QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty()) chosen = qgetenv("XDG_SESSION_TYPE") == "wayland" ? "wayland;xcb" : "xcb";
    return chosen.split(';').contains("offscreen") ? chosen : chosen + ";offscreen";
}

}  // namespace

int main(int argc, char** argv) {
    // The port takes the arguments before Qt does: Qt would read a path such as "-style" as an
    // option of its own.
    gradewell::QtPort port(argc, argv);
    // Answered on the terminal, without a display.
    if (const std::optional<std::string> answer = gradewell::standardOptionAnswer(port.commandText())) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platformsToTry());
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    const bool noDisplay =
        QGuiApplication::platformName() == QLatin1String("offscreen") && !chosen.split(';').contains("offscreen");
    port.setNoDisplay(noDisplay);
    // The crest on its boxes, from the images installed beside the programs.
    QApplication::setWindowIcon(QIcon(QApplication::applicationDirPath() + QStringLiteral("/images/fixturesaver.png")));
    gradewell::entryRoutine(port);
    // Nobody saw a box: a caller (a script, a terminal) learns from the status that it must read
    // the message.
    return noDisplay ? 1 : 0;
}
