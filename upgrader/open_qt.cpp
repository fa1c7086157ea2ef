// gradewell-open: the desktop's handler of club databases on Linux. It runs Gradewell on the
// opened file, through pkexec when the folder Gradewell installs into is the administrator's.
#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <unistd.h>

#include <string>

#include "upgrader/elevation.h"
#include "upgrader/platform_qt.h"

namespace {

class QtElevationPort final : public gradewell::ElevationPort {
public:
    QtElevationPort(int argc, char** argv) : gradewell_(argc, argv) {
        char folder[4096];
        const unsigned n = gradewell_.getWindowsDirectory(folder, sizeof folder);
        if (n > 0 && n < sizeof folder) folder_ = std::string(folder, n);
    }

    std::string commandText() override { return gradewell_.commandText(); }

    bool installFolderWritable() override { return !folder_.empty() && ::access(folder_.c_str(), W_OK) == 0; }

    int runGradewell(const std::string& commandText, bool asAdministrator) override {
        const QString gradewell = QString::fromLocal8Bit(folder_ + "/Gradewell");
        const QString file = QString::fromLocal8Bit(commandText.data(), static_cast<qsizetype>(commandText.size()));
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // pkexec hands the display's cookie on only when XAUTHORITY names it.
        const QString cookie = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.Xauthority");
        if (!environment.contains(QStringLiteral("XAUTHORITY")) && QFileInfo::exists(cookie))
            environment.insert(QStringLiteral("XAUTHORITY"), cookie);
        process.setProcessEnvironment(environment);
        if (asAdministrator) process.start(QStringLiteral("pkexec"), {gradewell, file});
        else process.start(gradewell, {file});
        if (!process.waitForStarted(-1)) return gradewell::RUN_NOT_STARTED;
        process.waitForFinished(-1);
        if (process.exitStatus() == QProcess::CrashExit) return gradewell::RUN_CRASHED;
        return process.exitCode();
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
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    return gradewell::openDatabase(port);
}
