/*
 * Joins the arguments into one text, finds the running program's folder, and shows messages in a
 * Qt box or on standard error. The result of platformsToTry must be in QT_QPA_PLATFORM before
 * QApplication is built, and setNoDisplay must come before the first messageBox, because
 * noDisplay_ starts false and a box needs a QApplication.
 */
#include "upgrader/platform_qt.h"

#include <QMessageBox>
#include <QString>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace gradewell {

QtPort::QtPort(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandText_ += ' ';
        commandText_ += argv[i];
    }
}

std::string QtPort::commandText() { return commandText_; }

unsigned QtPort::getWindowsDirectory(char* buffer, unsigned size) {
    std::error_code ec;
    const std::string folder = std::filesystem::canonical("/proc/self/exe", ec).parent_path().string();
    if (ec || folder.empty()) return 0;
    // A folder of 10 bytes needs a size of 11 for the closing zero: with size 10 the answer is 11
    // and the buffer stays untouched.
    if (folder.size() >= size) return static_cast<unsigned>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<unsigned>(folder.size());
}

void QtPort::messageBox(const std::string& text, const std::string& title, int style) {
    if (noDisplay_) {
        std::string lines = title + "\n\n" + text + "\n";
        for (std::size_t at; (at = lines.find("\r\n")) != std::string::npos;) lines.erase(at, 1);
        std::fwrite(lines.data(), 1, lines.size(), stderr);
        return;
    }
    const QMessageBox::Icon icon = style == MessageStyle::Stop ? QMessageBox::Critical : QMessageBox::Information;
    QString shownText = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
    shownText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, QString::fromLocal8Bit(title.data(), static_cast<qsizetype>(title.size())), shownText,
                    QMessageBox::Ok);
    // Paths are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QByteArray platformsToTry() {
    QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty()) chosen = qgetenv("XDG_SESSION_TYPE") == "wayland" ? "wayland;xcb" : "xcb";
    // With no choice set, a Wayland session gives "wayland;xcb;offscreen"; a choice that already
    // lists offscreen comes back unchanged.
    return chosen.split(';').contains("offscreen") ? chosen : chosen + ";offscreen";
}

}  // namespace gradewell
