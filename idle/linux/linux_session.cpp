#include "idle/linux/linux_session.h"

#include <QDir>
#include <QStandardPaths>
#include <cstdio>

#include "identity_values.h"
#include "idle/idle_choice.h"

namespace fs::idle {

LinuxSession::LinuxSession(IdleSource& source, QString saverProgram, QObject* parent)
    : QObject(parent), source_(source), saverProgram_(std::move(saverProgram)) {
  timer_.setSingleShot(true);
  // The wait is minutes long: a coarse timer (within 5%) lets the system gather wake-ups.
  timer_.setTimerType(Qt::CoarseTimer);
  connect(&timer_, &QTimer::timeout, this, &LinuxSession::timerFired);
  saver_.setProgram(saverProgram_);
  saver_.setArguments({QStringLiteral("/s")});
  // The saver's own output goes where ours goes (the session's journal).
  saver_.setProcessChannelMode(QProcess::ForwardedChannels);
  connect(&saver_, &QProcess::finished, this, &LinuxSession::saverEnded);
  connect(&saver_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    if (!toldStartFailure_)
      std::fprintf(stderr, "%s: could not start %s: %s\n", FS_ID_PACKAGE_NAME "-idle",
                   qPrintable(saverProgram_), qPrintable(saver_.errorString()));
    toldStartFailure_ = true;
    emit saverEnded();
  });
}

void LinuxSession::watchIdle(Milliseconds wait) { source_.watch(wait); }
void LinuxSession::stopWatchingIdle() { source_.stop(); }
void LinuxSession::startTimer(Milliseconds delay) { timer_.start(delay); }
void LinuxSession::stopTimer() { timer_.stop(); }

bool LinuxSession::startSaver() {
  if (saver_.state() != QProcess::NotRunning) return true;
  saver_.start();
  return true;  // a failure to start comes as saverEnded
}

void LinuxSession::stopSaver() {
  if (saver_.state() != QProcess::NotRunning) saver_.terminate();
}

std::optional<int> desktopBlankDelaySeconds() {
  // Only GNOME (and the desktops built on its session) blanks after idle-delay.
  const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
  if (!desktop.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive)) return std::nullopt;
  QProcess gsettings;
  gsettings.start(QStringLiteral("gsettings"),
                  {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.session"), QStringLiteral("idle-delay")});
  if (!gsettings.waitForFinished(3000) || gsettings.exitCode() != 0) return std::nullopt;
  // "uint32 300"
  const QString answer = QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed();
  bool ok = false;
  const int seconds = answer.section(QLatin1Char(' '), -1).toInt(&ok);
  if (!ok || seconds < 0) return std::nullopt;
  return seconds;
}

QString userSettingsFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QStringLiteral(FS_ID_PACKAGE_NAME));
}

QString idleChoicePath() {
  return QDir(userSettingsFolder()).filePath(QString::fromStdString(idleChoiceFileName()));
}

}  // namespace fs::idle
