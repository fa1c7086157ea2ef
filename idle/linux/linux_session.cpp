#include "idle/linux/linux_session.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "identity_values.h"
#include "idle/linux/child_spawn.h"

namespace fs::idle {

LinuxSession::LinuxSession(sd_event* event, IdleSource& source, std::string saverProgram, Reports reports)
    : event_(event), source_(source), saverProgram_(std::move(saverProgram)), reports_(std::move(reports)) {}

void LinuxSession::watchIdle(Milliseconds wait) { source_.watch(wait); }
void LinuxSession::stopWatchingIdle() { source_.stop(); }

void LinuxSession::startTimer(Milliseconds delay) {
  timer_.reset();
  const auto usec = static_cast<uint64_t>(delay.count()) * 1000u;
  // The wait is minutes long: a timer within 5% lets the system gather wake-ups.
  sd_event_source* timer = nullptr;
  if (sd_event_add_time_relative(event_, &timer, CLOCK_MONOTONIC, usec, usec / 20, &LinuxSession::onTimer, this) >= 0)
    timer_.reset(timer);
}

void LinuxSession::stopTimer() { timer_.reset(); }

int LinuxSession::onTimer(sd_event_source*, uint64_t, void* data) {
  auto* self = static_cast<LinuxSession*>(data);
  self->timer_.reset();
  self->reports_.timerFired();
  return 0;
}

bool LinuxSession::startSaver() {
  if (saver_) return true;
  char* argv[] = {saverProgram_.data(), const_cast<char*>("/s"), nullptr};
  // The saver's own output goes where ours goes (the session's journal).
  pid_t pid = 0;
  int error = spawnWithNoSignalBlocked(pid, saverProgram_.c_str(), false, nullptr, argv);
  if (error == 0) {
    sd_event_source* child = nullptr;
    const int watched = sd_event_add_child(event_, &child, pid, WEXITED, &LinuxSession::onSaverExit, this);
    if (watched >= 0) {
      saver_.reset(child);
      return true;
    }
    // A saver whose end we could not hear of would hold the launcher off for good.
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    error = -watched;
  }
  if (!toldStartFailure_)
    std::fprintf(stderr, "%s: could not start %s: %s\n", FS_ID_PACKAGE_NAME "-idle", saverProgram_.c_str(),
                 std::strerror(error));
  toldStartFailure_ = true;
  // The launcher takes a failed start as a spent idle period, and tries again after input.
  return false;
}

int LinuxSession::onSaverExit(sd_event_source*, const siginfo_t*, void* data) {
  auto* self = static_cast<LinuxSession*>(data);
  self->saver_.reset();  // the loop has reaped it
  self->reports_.saverEnded();
  return 0;
}

void LinuxSession::stopSaver() {
  if (saver_) sd_event_source_send_child_signal(saver_.get(), SIGTERM, nullptr, 0);
}

}  // namespace fs::idle
