// The exit rule: once armed, a key, a click on the bare window, a real pointer movement or the
// loss of the foreground shows the pointer and ends the program; a loss of the foreground before
// arming ends it when it arms. And the pointer, hidden for the saver's whole run and shown again
// just before it ends.
#pragma once

#include "platform/platform.h"

namespace fs {

// One ShowCursor call each; the display count they leave is not examined.
void showPointer(Platform& platform);
void hidePointer(Platform& platform);

// The saver window owns one and its monitor covers share it, so one pointer rule and one armed
// flag hold for every monitor. Elements have no handlers, so clicks and pointer moves over them
// never get here; keys always do, as they reach the form first.
class ExitRule final {
public:
    explicit ExitRule(Platform& platform) : platform_(platform) {}
    ExitRule(const ExitRule&) = delete;
    ExitRule& operator=(const ExitRule&) = delete;

    // From now on input ends the saver; a loss of the foreground kept until now ends it at once.
    void arm();
    bool armed() const { return armed_; }

    void onKey();  // a key down or a character, whichever key it is
    void onSurfaceClick();
    // A pointer position in the saver window's frame (twips).
    void onPointerMove(float x, float y);
    void onForegroundLost();

private:
    void exitIfArmed();

    Platform& platform_;
    bool armed_ = false;
    bool foregroundLostBeforeArming_ = false;  // kept until arm(), which then ends the saver

    // The last pointer position the pointer rule saw; 0 while unset.
    float lastPointerX_ = 0;
    float lastPointerY_ = 0;
};

}  // namespace fs
