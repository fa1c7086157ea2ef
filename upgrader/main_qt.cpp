// Gradewell: the upgrade assistant on a Linux desktop.
#include <QApplication>

#include "upgrader/platform_qt.h"

int main(int argc, char** argv) {
    // The port takes the arguments before Qt does: Qt would read a path such as "-style" as an
    // option of its own.
    Module1::QtPort port(argc, argv);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    Module1::entryRoutine(port);
    return 0;
}
