#pragma once
// When the idle launcher starts the saver, when it does not, and what follows the saver's end.
// Everything here is decided from what the session reports (idle, active, inhibited, locked) and
// from the user's choice; the adapters only report and carry out.
#include <chrono>

#include "idle/idle_choice.h"

namespace fs::idle {

using Milliseconds = std::chrono::milliseconds;

// What the launcher asks of the session it runs in.
class SessionPort {
 public:
  virtual ~SessionPort() = default;
  // Report onIdle once the session has had no input for `wait`, and onActive at the first input
  // after that; again for every later idle period. Replaces the watch asked for before.
  virtual void watchIdle(Milliseconds wait) = 0;
  virtual void stopWatchingIdle() = 0;
  // One timer: onTimer once `delay` has passed. Starting it again replaces it.
  virtual void startTimer(Milliseconds delay) = 0;
  virtual void stopTimer() = 0;
  // Starts `fixturesaver /s`; false when it could not be started. Its end comes as onSaverEnded.
  virtual bool startSaver() = 0;
  // Ends the saver started last (it ends as after input: onSaverEnded follows).
  virtual void stopSaver() = 0;
};

class IdleLauncher {
 public:
  explicit IdleLauncher(SessionPort& session);

  // The user's choice, at start and whenever its file changes.
  void setChoice(const IdleChoice& choice);

  void onIdle();
  void onActive();
  // An application holds off idleness (a video, a presentation), or no longer does.
  void onInhibited(bool inhibited);
  // The session is locked, or is not the active one of its seat (another user's, another VT).
  void onLocked(bool locked);
  void onSaverEnded();
  void onTimer();

  bool saverRunning() const { return saverRunning_; }

 private:
  Milliseconds wait() const;
  void startIfDue();

  SessionPort& session_;
  IdleChoice choice_;
  bool watching_ = false;
  bool idle_ = false;
  bool inhibited_ = false;
  bool locked_ = false;
  bool saverRunning_ = false;
  // The saver already ran (or could not start) in this idle period: wait for input first.
  bool periodSpent_ = false;
  // An inhibitor went or the session was unlocked while idle: a whole wait has to pass first.
  bool waitingAfresh_ = false;
};

}  // namespace fs::idle
