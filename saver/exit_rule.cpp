#include "saver/exit_rule.h"

namespace fs {

void showPointer(Platform& platform) { platform.showCursor(true); }
void hidePointer(Platform& platform) { platform.showCursor(false); }

void ExitRule::arm() {
    armed_ = true;
    if (foregroundLostBeforeArming_) exitIfArmed();
}

void ExitRule::exitIfArmed() {
    if (!armed_) return;
    showPointer(platform_);
    platform_.exitProcess();
}

void ExitRule::onKey() { exitIfArmed(); }

void ExitRule::onSurfaceClick() { exitIfArmed(); }

// The system's own rule for a screen saver: one that loses the foreground (a notification, a
// call, a prompt that now gets the keys) ends, as if the person had touched a key. A loss in the
// first seconds is kept rather than forgotten: a saver covered then would otherwise stay behind
// the other window, holding the instance lock against every later start.
void ExitRule::onForegroundLost() {
    if (!armed_) foregroundLostBeforeArming_ = true;
    exitIfArmed();
}

// Systems report a pointer "move" when a window appears and repeat the last position now and
// then; neither is the user touching the mouse. So the first report, a repeat, and the report
// after one at (0, 0) (where a fresh position also starts) are ignored.
void ExitRule::onPointerMove(float x, float y) {
    const float px = lastPointerX_;
    const float py = lastPointerY_;
    const bool ignored = (px == 0 && py == 0) || (x == px && y == py);
    if (!ignored) exitIfArmed();
    lastPointerX_ = x;
    lastPointerY_ = y;
}

}  // namespace fs
