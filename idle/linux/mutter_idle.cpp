// GNOME (X11 and Wayland): mutter's IdleMonitor. An idle watch fires each time the idle time
// passes its interval; a user-active watch fires once, at the next input. Both fire as signals
// to the connection that added them, so all calls go over the one session bus connection.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>

#include "idle/linux/idle_source.h"

namespace fs::idle {
namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString kInterface = QStringLiteral("org.gnome.Mutter.IdleMonitor");

class MutterIdle final : public IdleSource {
  Q_OBJECT
 public:
  MutterIdle()
      : bus_(QDBusConnection::sessionBus()),
        monitor_(kService, kPath, kInterface, bus_),
        gone_(kService, bus_, QDBusServiceWatcher::WatchForUnregistration) {
    bus_.connect(kService, kPath, kInterface, QStringLiteral("WatchFired"), this, SLOT(fired(uint)));
    QObject::connect(&gone_, &QDBusServiceWatcher::serviceUnregistered, this, &IdleSource::lost);
  }
  ~MutterIdle() override { stop(); }

  QString description() const override { return QStringLiteral("GNOME org.gnome.Mutter.IdleMonitor"); }

  void watch(std::chrono::milliseconds wait) override {
    stop();
    wait_ = wait;
    const QDBusReply<uint> id = monitor_.call(QStringLiteral("AddIdleWatch"), static_cast<qulonglong>(wait.count()));
    if (id.isValid()) idleWatch_ = id.value();
  }

  void stop() override {
    for (uint* watch : {&idleWatch_, &activeWatch_}) {
      if (*watch) monitor_.call(QDBus::NoBlock, QStringLiteral("RemoveWatch"), *watch);
      *watch = 0;
    }
  }

 private slots:
  void fired(uint id) {
    if (id == 0) return;
    if (id == idleWatch_) {
      emit idle();
      const QDBusReply<uint> activeId = monitor_.call(QStringLiteral("AddUserActiveWatch"));
      if (activeId.isValid()) activeWatch_ = activeId.value();
      // Input between the idle signal and the new watch would otherwise go unseen.
      const QDBusReply<qulonglong> idleTime = monitor_.call(QStringLiteral("GetIdletime"));
      if (activeWatch_ && idleTime.isValid() && idleTime.value() < static_cast<qulonglong>(wait_.count())) {
        monitor_.call(QDBus::NoBlock, QStringLiteral("RemoveWatch"), activeWatch_);
        activeWatch_ = 0;
        emit active();
      }
    } else if (id == activeWatch_) {
      activeWatch_ = 0;  // user-active watches fire once
      emit active();
    }
  }

 private:
  QDBusConnection bus_;
  QDBusInterface monitor_;
  QDBusServiceWatcher gone_;
  std::chrono::milliseconds wait_{0};
  uint idleWatch_ = 0;
  uint activeWatch_ = 0;
};

}  // namespace

std::unique_ptr<IdleSource> mutterIdleSource() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kService).value()) return nullptr;
  return std::make_unique<MutterIdle>();
}

}  // namespace fs::idle

#include "mutter_idle.moc"
