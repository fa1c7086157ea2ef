// The end of the splash: the splash timer fires at 1500 and 3000 ms (the arming timer stops it
// at 3600 ms, exit_rule.cpp), so the start shows two messages.
#include "saver/screen_saver_window.h"

namespace fs {

void ScreenSaverWindow::endSplash() {
    Picture1.setVisible(false);
    messageTimer.setEnabled(true);  // restarts the countdown, so the message stays a full delay
    setPicturesVisible(true);
    showNextMessage();              // a message at once rather than one delay later
}

}  // namespace fs
