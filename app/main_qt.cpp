// fixturesaver on a Linux desktop: the entry routine on the Qt platform, then the event loop
// for as long as the window it opened stays open.
#include <QApplication>
#include <QRandomGenerator>

#include <string>

#include "app/program.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    const std::string command = fs::qt::commandText(argc, argv);  // before Qt takes its options
    QApplication app(argc, argv);
    fs::qt::QtPlatform platform;
    fs::FixtureSaverProgram program(platform, QRandomGenerator::system()->generate64());
    program.run(command);
    return platform.exec();
}
