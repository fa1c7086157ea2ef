// fixturesaver-idle: the per-user idle launcher, started at log-in. Wiring only: the session's
// idle source, inhibitors and locks report to the portable launcher, which decides. It runs all
// day, so it is built on libsystemd's bus and event loop alone, with no toolkit.
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "idle/idle_choice.h"
#include "idle/idle_launcher.h"
#include "idle/launcher_help.h"
#include "idle/linux/idle_source.h"
#include "idle/linux/linux_session.h"
#include "idle/linux/sd_handles.h"
#include "idle/linux/session_state.h"
#include "idle/linux/settings_places.h"

namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Wayland protocols first; GNOME's monitor on either kind of session; the X server's counter only
// on X11 sessions (under Wayland, Xwayland sees only the input of X clients).
std::unique_ptr<fs::idle::IdleSource> pickIdleSource(sd_event* event, sd_bus* session) {
  if (auto wayland = fs::idle::waylandIdleSource(event)) return wayland;
  if (auto mutter = fs::idle::mutterIdleSource(session)) return mutter;
  if (!isSet("WAYLAND_DISPLAY")) return fs::idle::x11IdleSource(event);
  return nullptr;
}

// The folder this program was started from, where the saver is installed beside it.
std::string programFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace fs::idle;
  std::optional<int> waitOverride;
  std::string saverProgram;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "--version") {
      const std::string text = arg == "--help" ? launcherHelpText(idleChoicePath()) : launcherVersionText();
      std::fputs(text.c_str(), stdout);
      return 0;
    }
    if (arg == "--wait" && i + 1 < argc) {
      const std::string number = argv[++i];
      int seconds = 0;
      const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), seconds);
      waitOverride = seconds;
      if (error != std::errc() || end != number.data() + number.size() || seconds < 1) {
        std::fprintf(stderr, "fixturesaver-idle: --wait takes a number of seconds, at least 1\n");
        return 2;
      }
    } else if (arg == "--saver" && i + 1 < argc) {
      saverProgram = argv[++i];
    } else {
      std::fprintf(stderr, "fixturesaver-idle: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    }
  }
  if (saverProgram.empty()) saverProgram = programFolder() + "/fixturesaver";

  // The loop takes the saver's end as an event: SIGCHLD is blocked before any child starts.
  sigset_t childSignal;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  sigprocmask(SIG_BLOCK, &childSignal, nullptr);

  sd_event* loop = nullptr;
  if (sd_event_default(&loop) < 0) {
    std::fprintf(stderr, "fixturesaver-idle: could not start its event loop\n");
    return 1;
  }
  std::unique_ptr<sd_event, decltype(&sd_event_unref)> event(loop, &sd_event_unref);
  const Bus sessionBus = openSessionBus(loop);
  const Bus systemBus = openSystemBus(loop);

  std::unique_ptr<IdleSource> source = pickIdleSource(loop, sessionBus.get());
  if (!source) {
    std::fprintf(stderr,
                 "fixturesaver-idle: this session tells no program when it is idle (no Wayland "
                 "ext-idle-notify-v1 or org_kde_kwin_idle, no GNOME IdleMonitor, no X server IDLETIME "
                 "counter), so the screensaver will not start on idle here. Start it from the menu, or "
                 "as a display mode of XScreenSaver.\n");
    return 1;
  }

  std::unique_ptr<IdleLauncher> launcher;
  LinuxSession session(loop, *source, saverProgram,
                       {[&] { launcher->onTimer(); }, [&] { launcher->onSaverEnded(); }});
  launcher = std::make_unique<IdleLauncher>(session);
  source->setReports({[&] { launcher->onIdle(); }, [&] { launcher->onActive(); },
                      [&] { sd_event_exit(loop, 0); }});

  InhibitorWatch inhibitors(sessionBus.get(), [&](bool on) { launcher->onInhibited(on); });
  LockWatch locks(sessionBus.get(), systemBus.get(), [&](bool on) { launcher->onLocked(on); });

  // The choice dialog saves by renaming a new file over the old one: watch the folder.
  const std::optional<int> desktopDelay = desktopBlankDelaySeconds();
  const std::string choicePath = idleChoicePath();
  std::error_code made;
  std::filesystem::create_directories(userSettingsFolder(), made);
  auto applyChoice = [&] {
    IdleChoice choice = readIdleChoice(choicePath, desktopDelay);
    if (waitOverride) choice.waitSeconds = *waitOverride;
    launcher->setChoice(choice);
  };
  struct FolderWatch {
    static int changed(sd_event_source*, const inotify_event*, void* apply) {
      (*static_cast<decltype(applyChoice)*>(apply))();
      return 0;
    }
  };
  sd_event_source* folder = nullptr;
  if (sd_event_add_inotify(loop, &folder, userSettingsFolder().c_str(),
                           IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ONLYDIR,
                           &FolderWatch::changed, &applyChoice) < 0)
    folder = nullptr;
  const EventSource folderWatch(folder);
  applyChoice();

  // The inhibitor service may come later in the log-in; this names what there is now.
  std::fprintf(stderr, "fixturesaver-idle: idle from %s; inhibitors from %s\n", source->description().c_str(),
               inhibitors.description().empty() ? "no desktop service (yet)" : inhibitors.description().c_str());
  const int ended = sd_event_loop(loop);
  return ended < 0 ? 1 : ended;
}
