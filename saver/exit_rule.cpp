// The exit rule: once armed, a key, a click on the bare window, a real pointer movement or the
// loss of the foreground shows the pointer and ends the program; a loss of the foreground before
// arming ends it when it arms. Elements have no handlers, so input over them
// never gets here; keys always do (key preview).
#include "saver/exit_rule.h"

#include "saver/screen_saver_window.h"

namespace fs {

void showPointer(Platform& platform) { platform.showCursor(true); }
void hidePointer(Platform& platform) { platform.showCursor(false); }

// The arming timer, once, 3600 ms after the start: from now on input ends the saver, and the
// splash is over for good.
void ScreenSaverWindow::arm() {
    armed_ = true;
    labelxx.setText("ok");  // what the window's hidden label held once armed; nothing reads it
    armingTimer.setEnabled(false);
    splashTimer.setEnabled(false);
    if (foregroundLostBeforeArming_) exitIfArmed();
}

void ScreenSaverWindow::exitIfArmed() {
    if (!armed_) return;
    showPointer(platform_);
    platform_.exitProcess();
}

void ScreenSaverWindow::onSurfaceClick() { exitIfArmed(); }

void ScreenSaverWindow::onKeyDown() { exitIfArmed(); }

void ScreenSaverWindow::onKeyPress(int) { exitIfArmed(); }

// The system's own rule for a screen saver: one that loses the foreground (a notification, a
// call, a prompt that now gets the keys) ends, as if the person had touched a key. A loss in the
// first seconds is kept rather than forgotten: a saver covered then would otherwise stay behind
// the other window, holding the instance lock against every later start.
void ScreenSaverWindow::onForegroundLost() {
    if (armed_) exitIfArmed();
    else foregroundLostBeforeArming_ = true;
}

// Systems report a pointer "move" when a window appears and repeat the last position now and
// then; neither is the user touching the mouse. So the first report, a repeat, and the report
// after one at (0, 0) (where a fresh position also starts) are ignored.
void ScreenSaverWindow::onPointerMove(float x, float y) {
    const float px = lastPointerX_;
    const float py = lastPointerY_;
    const bool ignored = (px == 0 && py == 0) || (x == px && y == py);
    if (!ignored) exitIfArmed();
    lastPointerX_ = x;
    lastPointerY_ = y;
}

}  // namespace fs
