// fixturesaver-idle: the per-user idle launcher, started at log-in. Wiring only: the session's
// idle source, inhibitors and locks report to the portable launcher, which decides.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "idle/idle_choice.h"
#include "idle/idle_launcher.h"
#include "idle/launcher_help.h"
#include "idle/linux/idle_source.h"
#include "idle/linux/linux_session.h"
#include "idle/linux/session_state.h"

namespace {

// Wayland protocols first; GNOME's monitor on either kind of session; the X server's counter only
// on X11 sessions (under Wayland, Xwayland sees only the input of X clients).
std::unique_ptr<fs::idle::IdleSource> pickIdleSource() {
  if (auto wayland = fs::idle::waylandIdleSource()) return wayland;
  if (auto mutter = fs::idle::mutterIdleSource()) return mutter;
  if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return fs::idle::x11IdleSource();
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace fs::idle;
  std::optional<int> waitOverride;
  QString saverProgram;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "--version") {
      QCoreApplication probe(argc, argv);  // for the settings folder's real place
      const std::string text =
          arg == "--help" ? launcherHelpText(idleChoicePath().toStdString()) : launcherVersionText();
      std::fputs(text.c_str(), stdout);
      return 0;
    }
    if (arg == "--wait" && i + 1 < argc) {
      waitOverride = std::atoi(argv[++i]);
      if (*waitOverride < 1) {
        std::fprintf(stderr, "fixturesaver-idle: --wait takes a number of seconds, at least 1\n");
        return 2;
      }
    } else if (arg == "--saver" && i + 1 < argc) {
      saverProgram = QString::fromLocal8Bit(argv[++i]);
    } else {
      std::fprintf(stderr, "fixturesaver-idle: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    }
  }

  QCoreApplication app(argc, argv);
  if (saverProgram.isEmpty()) saverProgram = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fixturesaver"));

  std::unique_ptr<IdleSource> source = pickIdleSource();
  if (!source) {
    std::fprintf(stderr,
                 "fixturesaver-idle: this session tells no program when it is idle (no Wayland "
                 "ext-idle-notify-v1 or org_kde_kwin_idle, no GNOME IdleMonitor, no X server IDLETIME "
                 "counter), so the screensaver will not start on idle here. Start it from the menu, or "
                 "as a display mode of XScreenSaver.\n");
    return 1;
  }

  LinuxSession session(*source, saverProgram);
  IdleLauncher launcher(session);
  QObject::connect(source.get(), &IdleSource::idle, [&] { launcher.onIdle(); });
  QObject::connect(source.get(), &IdleSource::active, [&] { launcher.onActive(); });
  QObject::connect(source.get(), &IdleSource::lost, &app, [] { QCoreApplication::exit(0); });
  QObject::connect(&session, &LinuxSession::timerFired, [&] { launcher.onTimer(); });
  QObject::connect(&session, &LinuxSession::saverEnded, [&] { launcher.onSaverEnded(); });

  InhibitorWatch inhibitors(QDBusConnection::sessionBus());
  QObject::connect(&inhibitors, &InhibitorWatch::inhibitedChanged, [&](bool on) { launcher.onInhibited(on); });
  LockWatch locks(QDBusConnection::sessionBus(), QDBusConnection::systemBus());
  QObject::connect(&locks, &LockWatch::lockedChanged, [&](bool on) { launcher.onLocked(on); });

  // The choice dialog saves by renaming a new file over the old one: watch the folder.
  const std::optional<int> desktopDelay = desktopBlankDelaySeconds();
  const QString choicePath = idleChoicePath();
  QDir().mkpath(userSettingsFolder());
  QFileSystemWatcher folder({userSettingsFolder()});
  auto applyChoice = [&] {
    IdleChoice choice = readIdleChoice(choicePath.toStdString(), desktopDelay);
    if (waitOverride) choice.waitSeconds = *waitOverride;
    launcher.setChoice(choice);
  };
  QObject::connect(&folder, &QFileSystemWatcher::directoryChanged, applyChoice);
  applyChoice();

  // The inhibitor service may come later in the log-in; this names what there is now.
  std::fprintf(stderr, "fixturesaver-idle: idle from %s; inhibitors from %s\n", qPrintable(source->description()),
               inhibitors.description().isEmpty() ? "no desktop service (yet)" : qPrintable(inhibitors.description()));
  return app.exec();
}
