#pragma once
// The launcher's port on a Linux session: the idle source picked at start, one timer, and the
// saver as a child process, all on one sd-event loop. It carries out what the launcher asks and
// reports what happened.
#include <sys/types.h>

#include <functional>
#include <string>

#include "idle/idle_launcher.h"
#include "idle/linux/idle_source.h"
#include "idle/linux/sd_handles.h"

namespace fs::idle {

class LinuxSession final : public SessionPort {
 public:
  struct Reports {
    std::function<void()> timerFired;
    std::function<void()> saverEnded;
  };
  // SIGCHLD must be blocked before the saver is started (the loop takes the child's end).
  LinuxSession(sd_event* event, IdleSource& source, std::string saverProgram, Reports reports);
  LinuxSession(const LinuxSession&) = delete;
  LinuxSession& operator=(const LinuxSession&) = delete;

  void watchIdle(Milliseconds wait) override;
  void stopWatchingIdle() override;
  void startTimer(Milliseconds delay) override;
  void stopTimer() override;
  bool startSaver() override;
  void stopSaver() override;

 private:
  static int onTimer(sd_event_source*, uint64_t, void* self);
  static int onSaverExit(sd_event_source*, const siginfo_t*, void* self);

  sd_event* event_;
  IdleSource& source_;
  std::string saverProgram_;
  Reports reports_;
  EventSource timer_;
  EventSource saver_;
  bool toldStartFailure_ = false;
};

}  // namespace fs::idle
