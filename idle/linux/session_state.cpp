#include "idle/linux/session_state.h"

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>

namespace fs::idle {
namespace {

const QString kGnomeSession = QStringLiteral("org.gnome.SessionManager");
const QString kGnomeSessionPath = QStringLiteral("/org/gnome/SessionManager");
// gnome-session's inhibit flag for "idle" (1 log out, 2 switch user, 4 suspend, 8 idle).
constexpr uint kInhibitIdle = 8;
const QString kPowerManagement = QStringLiteral("org.freedesktop.PowerManagement");
const QString kPowerInhibitPath = QStringLiteral("/org/freedesktop/PowerManagement/Inhibit");
const QString kPowerInhibit = QStringLiteral("org.freedesktop.PowerManagement.Inhibit");

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

}  // namespace

InhibitorWatch::InhibitorWatch(QDBusConnection session, QObject* parent) : QObject(parent), bus_(session) {
  if (!bus_.isConnected()) return;
  // Both services may start after us at log-in; ask again whenever one comes or goes.
  auto* watcher = new QDBusServiceWatcher(this);
  watcher->setConnection(bus_);
  watcher->addWatchedService(kGnomeSession);
  watcher->addWatchedService(kPowerManagement);
  connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &InhibitorWatch::ask);
  bus_.connect(kGnomeSession, kGnomeSessionPath, kGnomeSession, QStringLiteral("InhibitorAdded"), this,
               SLOT(gnomeInhibitorsChanged()));
  bus_.connect(kGnomeSession, kGnomeSessionPath, kGnomeSession, QStringLiteral("InhibitorRemoved"), this,
               SLOT(gnomeInhibitorsChanged()));
  bus_.connect(kPowerManagement, kPowerInhibitPath, kPowerInhibit, QStringLiteral("HasInhibitChanged"), this,
               SLOT(inhibitChanged(bool)));
  ask();
}

void InhibitorWatch::ask() {
  QDBusConnectionInterface* names = bus_.interface();
  QDBusMessage call;
  if (names->isServiceRegistered(kGnomeSession).value()) {
    source_ = QStringLiteral("gnome-session IsInhibited");
    call = QDBusMessage::createMethodCall(kGnomeSession, kGnomeSessionPath, kGnomeSession,
                                          QStringLiteral("IsInhibited"));
    call << kInhibitIdle;
  } else if (names->isServiceRegistered(kPowerManagement).value()) {
    source_ = QStringLiteral("org.freedesktop.PowerManagement.Inhibit");
    call = QDBusMessage::createMethodCall(kPowerManagement, kPowerInhibitPath, kPowerInhibit,
                                          QStringLiteral("HasInhibit"));
  } else {
    source_.clear();
    report(false);
    return;
  }
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    const QDBusPendingReply<bool> reply = *done;
    if (reply.isValid()) report(reply.value());
    done->deleteLater();
  });
}

void InhibitorWatch::inhibitChanged(bool inhibited) {
  if (source_ == QStringLiteral("org.freedesktop.PowerManagement.Inhibit")) report(inhibited);
}

void InhibitorWatch::gnomeInhibitorsChanged() { ask(); }

void InhibitorWatch::report(bool inhibited) {
  if (inhibited == inhibited_) return;
  inhibited_ = inhibited;
  emit inhibitedChanged(inhibited);
}

LockWatch::LockWatch(QDBusConnection session, QDBusConnection system, QObject* parent)
    : QObject(parent), system_(system) {
  // The desktop's own lock or blank screen (GNOME Shell, KDE, xfce4-screensaver and others).
  if (session.isConnected()) {
    for (const auto& [service, path] : {std::pair{QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver")},
                                        std::pair{QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver")},
                                        std::pair{QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/ScreenSaver")}})
      session.connect(QString(), path, service, QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActive(bool)));
  }
  // logind: this session's lock hint and whether it is the active one of its seat.
  if (!system_.isConnected()) return;
  QDBusInterface manager(kLogind, QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), system_);
  QDBusReply<QDBusObjectPath> path = manager.call(QStringLiteral("GetSessionByPID"), static_cast<uint>(::getpid()));
  if (!path.isValid()) path = manager.call(QStringLiteral("GetSession"), QStringLiteral("auto"));
  if (!path.isValid()) return;
  sessionPath_ = path.value().path();
  system_.connect(kLogind, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(logindChanged(QString, QVariantMap, QStringList)));
  readLogind();
}

void LockWatch::readLogind() {
  QDBusMessage call = QDBusMessage::createMethodCall(kLogind, sessionPath_, kProperties, QStringLiteral("GetAll"));
  call << kLogindSession;
  auto* pending = new QDBusPendingCallWatcher(system_.asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    const QDBusPendingReply<QVariantMap> reply = *done;
    if (reply.isValid()) {
      const QVariantMap properties = reply.value();
      logindLocked_ = properties.value(QStringLiteral("LockedHint")).toBool();
      logindInactive_ = !properties.value(QStringLiteral("Active"), true).toBool();
      report();
    }
    done->deleteLater();
  });
}

void LockWatch::logindChanged(const QString& interface, const QVariantMap&, const QStringList&) {
  if (interface == kLogindSession) readLogind();
}

void LockWatch::screenSaverActive(bool active) {
  screenSaverActive_ = active;
  report();
}

void LockWatch::report() {
  const bool locked = logindLocked_ || logindInactive_ || screenSaverActive_;
  if (locked == locked_) return;
  locked_ = locked;
  emit lockedChanged(locked);
}

}  // namespace fs::idle
