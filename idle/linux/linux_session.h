#pragma once
// The launcher's port on a Linux session: the idle source picked at start, one timer, and the
// saver as a child process. It carries out what the launcher asks and reports what happened.
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <optional>

#include "idle/idle_launcher.h"
#include "idle/linux/idle_source.h"

namespace fs::idle {

class LinuxSession : public QObject, public SessionPort {
  Q_OBJECT
 public:
  LinuxSession(IdleSource& source, QString saverProgram, QObject* parent = nullptr);

  void watchIdle(Milliseconds wait) override;
  void stopWatchingIdle() override;
  void startTimer(Milliseconds delay) override;
  void stopTimer() override;
  bool startSaver() override;
  void stopSaver() override;

 signals:
  void timerFired();
  void saverEnded();

 private:
  IdleSource& source_;
  QString saverProgram_;
  QTimer timer_;
  QProcess saver_;
  bool toldStartFailure_ = false;
};

// The desktop's own blank delay in seconds where it can be read (GNOME's
// org.gnome.desktop.session idle-delay; 0 there means never), else none.
std::optional<int> desktopBlankDelaySeconds();

// The user's settings folder (under $XDG_CONFIG_HOME) and the choice file in it.
QString userSettingsFolder();
QString idleChoicePath();

}  // namespace fs::idle
