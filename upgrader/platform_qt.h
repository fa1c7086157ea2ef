// Gradewell's port on a Linux desktop: Qt message boxes, and the folder of the installed
// screensaver in place of the Windows directory.
#pragma once

#include "upgrader/gradewell.h"

#include <QByteArray>

namespace gradewell {

// Qt aborts when it reaches no display. So the platforms are tried in turn, the one chosen (or
// the desktop's own) first and last one that needs no display; landing on that one means there
// is no display, and the program says so on standard error instead. For QT_QPA_PLATFORM.
QByteArray platformsToTry();

class QtPort final : public Port {
public:
    // The command text is every argument after the program's name, joined by one blank.
    QtPort(int argc, char** argv);

    std::string commandText() override;
    // The folder that holds this program, links resolved: the screensaver is installed beside it.
    unsigned getWindowsDirectory(char* buffer, unsigned size) override;
    // Without a display, the box's title and text go to standard error.
    void messageBox(const std::string& text, const std::string& title, int style) override;
    void setNoDisplay(bool noDisplay) { noDisplay_ = noDisplay; }

private:
    std::string commandText_;
    bool noDisplay_ = false;
};

}  // namespace gradewell
