#pragma once
// What the desktop says about the session besides idleness: whether an application inhibits idle
// (gnome-session, or the desktop's power manager that keeps the org.freedesktop.ScreenSaver and
// PowerManagement inhibitors), and whether the session is locked or not the seat's active one
// (logind, and the desktop's screen saver service). Each only reports.
#include <functional>
#include <string>
#include <vector>

#include "idle/linux/sd_handles.h"

namespace fs::idle {

class InhibitorWatch {
 public:
  // `session` may be null (no session bus): then nothing is ever inhibited.
  InhibitorWatch(sd_bus* session, std::function<void(bool inhibited)> changed);
  InhibitorWatch(const InhibitorWatch&) = delete;
  InhibitorWatch& operator=(const InhibitorWatch&) = delete;
  // Which desktop service is asked; empty when the session has none (yet).
  const std::string& description() const { return source_; }

 private:
  static int onAskAgain(sd_bus_message*, void* self, sd_bus_error*);
  static int onHasInhibitChanged(sd_bus_message* message, void* self, sd_bus_error*);
  static int onAnswer(sd_bus_message* reply, void* self, sd_bus_error*);
  void ask();
  void report(bool inhibited);

  sd_bus* bus_;
  std::function<void(bool)> changed_;
  std::vector<BusSlot> matches_;
  BusSlot pending_;
  std::string source_;
  bool inhibited_ = false;
};

class LockWatch {
 public:
  // Either bus may be null.
  LockWatch(sd_bus* session, sd_bus* system, std::function<void(bool locked)> changed);
  LockWatch(const LockWatch&) = delete;
  LockWatch& operator=(const LockWatch&) = delete;

 private:
  static int onScreenSaverActive(sd_bus_message* message, void* self, sd_bus_error*);
  static int onLogindChanged(sd_bus_message* message, void* self, sd_bus_error*);
  static int onLogindProperties(sd_bus_message* reply, void* self, sd_bus_error*);
  void readLogind();
  void report();

  sd_bus* system_;
  std::function<void(bool)> changed_;
  std::vector<BusSlot> matches_;
  BusSlot pending_;
  std::string sessionPath_;
  bool logindLocked_ = false;
  bool logindInactive_ = false;
  bool screenSaverActive_ = false;
  bool locked_ = false;
};

}  // namespace fs::idle
