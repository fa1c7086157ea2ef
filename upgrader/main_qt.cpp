// Gradewell: the upgrade assistant on a Linux desktop.
#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <optional>
#include <string>

#include "upgrader/platform_qt.h"

int main(int argc, char** argv) {
    // The port takes the arguments before Qt does: Qt would read a path such as "-style" as an
    // option of its own.
    Module1::QtPort port(argc, argv);
    // Answered on the terminal, without a display.
    if (const std::optional<std::string> answer = Module1::standardOptionAnswer(port.commandText())) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    // The crest on its boxes, from the images installed beside the programs.
    QApplication::setWindowIcon(QIcon(QApplication::applicationDirPath() + QStringLiteral("/images/fixturesaver.png")));
    Module1::entryRoutine(port);
    return 0;
}
