// The loss of the foreground, reported as Win32's WM_ACTIVATEAPP reports it: the keyboard focus
// went from a window of this program to a window that is not ours. Qt's application state turns
// inactive only then; the focus passing between our own windows (the saver and its monitor
// covers, a message box) leaves it active, so those moves never count.
#include <QGuiApplication>

#include <vector>

#include "platform/qt/qt_platform.h"

namespace fs::qt {

void QtPlatform::watchForeground() {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Drawn into XScreenSaver's window, the focus and the end are the host's.
        if (state != Qt::ApplicationInactive || host_) return;
        // Every open window hears of it, as each top-level window does on Win32.
        for (Form* form : std::vector<Form*>(openForms()))
            if (!ended()) form->deliverForegroundLost();
    });
}

}  // namespace fs::qt
