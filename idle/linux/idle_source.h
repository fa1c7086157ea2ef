#pragma once
// Where the launcher learns that the session became idle, and active again: the one source the
// session offers, picked at start. A source only reports; the launcher decides.
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

namespace fs::idle {

class IdleSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // What the source is, for the one line the launcher prints at start.
  virtual QString description() const = 0;
  // idle() once the session has had no input for `wait`, active() at the next input; again for
  // every idle period. Replaces the earlier watch.
  virtual void watch(std::chrono::milliseconds wait) = 0;
  virtual void stop() = 0;

 signals:
  void idle();
  void active();
  // The compositor or service went away (the session is ending).
  void lost();
};

// Each is owned by its caller (no Qt parent).
// Wayland: ext-idle-notify-v1, else org_kde_kwin_idle; null where neither is offered.
std::unique_ptr<IdleSource> waylandIdleSource();
// GNOME: org.gnome.Mutter.IdleMonitor on the session bus; null where it is not there.
std::unique_ptr<IdleSource> mutterIdleSource();
// X11: the XSync IDLETIME counter; null without an X server that has it.
std::unique_ptr<IdleSource> x11IdleSource();

}  // namespace fs::idle
