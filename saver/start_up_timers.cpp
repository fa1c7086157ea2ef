// The two start-up timers: Timer2 ends the splash (it fires at 1500 and 3000 ms, so the start
// shows two messages), Timer3 arms the exit rule at 3600 ms and stops both.
#include "saver/screen_saver_window.h"

namespace fs {

void screenSaverWindow::Timer2_Timer() {
    Picture1.setVisible(false);
    Timer1.setEnabled(true);  // restarts the countdown, so the message stays a full delay
    setPicturesVisible(true);
    Timer1_Timer();           // a message at once rather than one delay later
}

void screenSaverWindow::Timer3_Timer() {
    labelxx.setText("ok");
    Timer3.setEnabled(false);
    Timer2.setEnabled(false);
}

}  // namespace fs
