#pragma once
// Where the launcher learns that the session became idle, and active again: the one source the
// session offers, picked at start. A source only reports; the launcher decides.
#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace fs::idle {

class IdleSource {
 public:
  struct Reports {
    std::function<void()> idle;
    std::function<void()> active;
    // The compositor or service went away (the session is ending).
    std::function<void()> lost;
  };

  virtual ~IdleSource() = default;
  IdleSource() = default;
  IdleSource(const IdleSource&) = delete;
  IdleSource& operator=(const IdleSource&) = delete;

  void setReports(Reports reports) { reports_ = std::move(reports); }
  // What the source is, for the one line the launcher prints at start.
  virtual std::string description() const = 0;
  // Reports idle once the session has had no input for `wait`, active at the next input; again
  // for every idle period. Replaces the earlier watch.
  virtual void watch(std::chrono::milliseconds wait) = 0;
  virtual void stop() = 0;

 protected:
  void reportIdle() const { if (reports_.idle) reports_.idle(); }
  void reportActive() const { if (reports_.active) reports_.active(); }
  void reportLost() const { if (reports_.lost) reports_.lost(); }

 private:
  Reports reports_;
};

// Each is served by `event` and owned by its caller.
// Wayland: ext-idle-notify-v1, else org_kde_kwin_idle; null where neither is offered.
std::unique_ptr<IdleSource> waylandIdleSource(sd_event* event);
// GNOME: org.gnome.Mutter.IdleMonitor on the session bus (null there); null where it is not there.
std::unique_ptr<IdleSource> mutterIdleSource(sd_bus* session);
// X11: the XSync IDLETIME counter; null without an X server that has it.
std::unique_ptr<IdleSource> x11IdleSource(sd_event* event);

}  // namespace fs::idle
