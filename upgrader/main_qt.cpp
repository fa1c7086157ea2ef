// Gradewell: the upgrade assistant on a Linux desktop.
#include <QApplication>
#include <QByteArray>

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
    Module1::QtPort port(argc, argv);
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platformsToTry());
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    const bool noDisplay =
        QGuiApplication::platformName() == QLatin1String("offscreen") && !chosen.split(';').contains("offscreen");
    port.setNoDisplay(noDisplay);
    Module1::entryRoutine(port);
    // Nobody saw a box: a caller (a script, a terminal) learns from the status that it must read
    // the message.
    return noDisplay ? 1 : 0;
}
