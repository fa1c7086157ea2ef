#pragma once
// A session on virtual time for the idle launcher: a script of inputs, inhibitors, locks and
// saver exits, played against the launcher, recording when it started the saver.
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "idle/idle_launcher.h"

namespace fs::idle::test {

using Seconds = std::chrono::seconds;

enum class Happening {
  Input,         // a key or a pointer move; it ends a running saver
  InhibitOn,     // an application takes an idle inhibitor
  InhibitOff,
  Lock,          // the session locks or another session takes the seat
  Unlock,
  SaverExits,    // the saver ends with no input (killed, or refused to start)
  ChoiceOff,
  ChoiceWait120  // the user chooses a two-minute wait
};

struct Step {
  int at;  // seconds of virtual time
  Happening what;
};

class SimSession : public SessionPort {
 public:
  // `saverStarts`: whether a start of the saver succeeds. `endThenActive`: a saver ended by
  // input reports its end before the session reports the input.
  explicit SimSession(bool saverStarts = true, bool endThenActive = false)
      : saverStarts_(saverStarts), endThenActive_(endThenActive) {}

  void watchIdle(Milliseconds wait) override {
    watch_ = wait;
    idleReported_ = false;
    watchCalls.push_back(wait);
  }
  void stopWatchingIdle() override { watch_.reset(); }
  void startTimer(Milliseconds delay) override { timerDue_ = now_ + delay; }
  void stopTimer() override { timerDue_.reset(); }
  bool startSaver() override {
    starts.push_back(static_cast<int>(std::chrono::duration_cast<Seconds>(now_).count()));
    saverRunning_ = saverStarts_;
    return saverStarts_;
  }
  void stopSaver() override {
    ++stops;
    endSaverLater_ = true;
  }

  // Plays `script` (in time order) from 0 to `until` seconds with a wait of `waitSeconds`.
  void play(IdleLauncher& launcher, std::vector<Step> script, int until, int waitSeconds = 60) {
    launcher_ = &launcher;
    IdleChoice choice;
    choice.waitSeconds = waitSeconds;
    launcher.setChoice(choice);
    std::size_t next = 0;
    const Milliseconds end = Seconds(until);
    while (true) {
      settle();
      std::optional<Milliseconds> due;
      auto consider = [&](std::optional<Milliseconds> t) {
        if (t && (!due || *t < *due)) due = t;
      };
      if (next < script.size()) consider(Seconds(script[next].at));
      if (watch_ && !idleReported_) consider(std::max(now_, lastInput_ + *watch_));
      consider(timerDue_);
      if (!due || *due > end) break;
      now_ = *due;
      if (next < script.size() && Seconds(script[next].at) == now_) {
        happen(script[next++].what);
      } else if (timerDue_ && *timerDue_ == now_) {
        timerDue_.reset();
        launcher.onTimer();
      } else {
        idleReported_ = true;
        launcher.onIdle();
      }
    }
  }

  std::vector<int> starts;
  std::vector<Milliseconds> watchCalls;
  int stops = 0;

 private:
  // A saver told to stop ends once the launcher's call has returned, as a process does.
  void settle() {
    if (endSaverLater_) {
      endSaverLater_ = false;
      endSaver();
    }
  }
  void endSaver() {
    if (!saverRunning_) return;
    saverRunning_ = false;
    launcher_->onSaverEnded();
  }

  void happen(Happening what) {
    switch (what) {
      case Happening::Input: {
        lastInput_ = now_;
        const bool wasIdle = idleReported_;
        idleReported_ = false;
        if (endThenActive_) endSaver();
        if (wasIdle) launcher_->onActive();
        endSaver();
        break;
      }
      case Happening::InhibitOn: launcher_->onInhibited(true); break;
      case Happening::InhibitOff: launcher_->onInhibited(false); break;
      case Happening::Lock: launcher_->onLocked(true); break;
      case Happening::Unlock: launcher_->onLocked(false); break;
      case Happening::SaverExits: endSaver(); break;
      case Happening::ChoiceOff: {
        IdleChoice off;
        off.startOnIdle = false;
        launcher_->setChoice(off);
        break;
      }
      case Happening::ChoiceWait120: {
        IdleChoice longer;
        longer.waitSeconds = 120;
        launcher_->setChoice(longer);
        break;
      }
    }
  }

  bool saverStarts_;
  bool endThenActive_;
  IdleLauncher* launcher_ = nullptr;
  Milliseconds now_{0};
  Milliseconds lastInput_{0};
  std::optional<Milliseconds> watch_;
  bool idleReported_ = false;
  std::optional<Milliseconds> timerDue_;
  bool saverRunning_ = false;
  bool endSaverLater_ = false;
};

}  // namespace fs::idle::test
