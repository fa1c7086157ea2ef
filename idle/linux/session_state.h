#pragma once
// What the desktop says about the session besides idleness: whether an application inhibits idle
// (gnome-session, or the desktop's power manager that keeps the org.freedesktop.ScreenSaver and
// PowerManagement inhibitors), and whether the session is locked or not the seat's active one
// (logind, and the desktop's screen saver service). Each only reports.
#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace fs::idle {

class InhibitorWatch : public QObject {
  Q_OBJECT
 public:
  explicit InhibitorWatch(QDBusConnection session, QObject* parent = nullptr);
  // Which desktop service is asked; empty when the session has none (yet).
  QString description() const { return source_; }

 signals:
  void inhibitedChanged(bool inhibited);

 private slots:
  void ask();
  void inhibitChanged(bool inhibited);
  void gnomeInhibitorsChanged();

 private:
  void report(bool inhibited);

  QDBusConnection bus_;
  QString source_;
  bool inhibited_ = false;
};

class LockWatch : public QObject {
  Q_OBJECT
 public:
  LockWatch(QDBusConnection session, QDBusConnection system, QObject* parent = nullptr);

 signals:
  void lockedChanged(bool locked);

 private slots:
  void readLogind();
  void logindChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
  void screenSaverActive(bool active);

 private:
  void report();

  QDBusConnection system_;
  QString sessionPath_;
  bool logindLocked_ = false;
  bool logindInactive_ = false;
  bool screenSaverActive_ = false;
  bool locked_ = false;
};

}  // namespace fs::idle
