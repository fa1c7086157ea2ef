#include "idle/idle_launcher.h"

namespace fs::idle {

IdleLauncher::IdleLauncher(SessionPort& session) : session_(session) {}

Milliseconds IdleLauncher::wait() const {
  return std::chrono::duration_cast<Milliseconds>(std::chrono::seconds(choice_.waitSeconds));
}

void IdleLauncher::setChoice(const IdleChoice& choice) {
  const bool changed = !watching_ || choice.startOnIdle != choice_.startOnIdle ||
                       choice.waitSeconds != choice_.waitSeconds;
  choice_ = choice;
  if (!changed) return;
  // A new watch counts from the session's last input again; the old idle report no longer holds.
  idle_ = false;
  waitingAfresh_ = false;
  session_.stopTimer();
  if (choice_.startOnIdle) {
    session_.watchIdle(wait());
    watching_ = true;
  } else {
    session_.stopWatchingIdle();
    watching_ = false;
  }
}

void IdleLauncher::onIdle() {
  idle_ = true;
  startIfDue();
}

void IdleLauncher::onActive() {
  idle_ = false;
  periodSpent_ = false;
  if (waitingAfresh_) {
    waitingAfresh_ = false;
    session_.stopTimer();
  }
}

void IdleLauncher::onInhibited(bool inhibited) {
  if (inhibited == inhibited_) return;
  inhibited_ = inhibited;
  // The idle count ran on under the inhibitor: the video just ended, so the user gets a whole
  // wait before the saver, as if they had touched the mouse.
  if (!inhibited_ && idle_ && watching_) {
    waitingAfresh_ = true;
    session_.startTimer(wait());
  }
}

void IdleLauncher::onLocked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  if (locked_) {
    // Nothing of the saver shows behind the lock screen or on another session's seat.
    if (saverRunning_) session_.stopSaver();
    return;
  }
  if (idle_ && watching_) {
    waitingAfresh_ = true;
    session_.startTimer(wait());
  }
}

void IdleLauncher::onSaverEnded() {
  saverRunning_ = false;
  // Ended without input seen here (killed, or it refused to start): not again in this period.
  if (idle_) periodSpent_ = true;
}

void IdleLauncher::onTimer() {
  if (!waitingAfresh_) return;
  waitingAfresh_ = false;
  startIfDue();
}

void IdleLauncher::startIfDue() {
  if (!watching_ || !idle_ || inhibited_ || locked_ || saverRunning_ || periodSpent_ || waitingAfresh_)
    return;
  periodSpent_ = true;
  saverRunning_ = session_.startSaver();
}

}  // namespace fs::idle
