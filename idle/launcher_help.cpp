/*
 * Builds the launcher's two command-line texts and returns them as strings, leaving the printing
 * to the caller. The names and the version come from the identity values, while the wait rules are
 * spelled out by hand and must be kept in step with IdleLauncher.
 */
#include "idle/launcher_help.h"

#include "identity_values.h"

namespace fs::idle {

std::string launcherHelpText(const std::string& choicePath) {
  // The std::string in front makes each + join strings, as two plain literals cannot be added.
  // Further down FS_ID_SCREENSAVER_NAME stands between literals with no +, so it has to remain a
  // string literal itself.
  return std::string("Usage: fixturesaver-idle [--wait SECONDS] [--saver PROGRAM]\n"
                     "       fixturesaver-idle --help | --version\n"
                     "\n"
                     "Starts the ") + FS_ID_SCREENSAVER_NAME +
         " (fixturesaver /s) once this desktop session has been idle\n"
         "for the chosen wait; started at log-in by the desktop. It does nothing while the saver runs,\n"
         "while the session is locked or not the active one, or while an application holds off\n"
         "idleness (a video, a presentation), and after the saver ends it waits for a new idle period.\n"
         "It hears of idleness from the session: Wayland's ext-idle-notify-v1 or org_kde_kwin_idle,\n"
         "GNOME's IdleMonitor, or the X server's IDLETIME counter; with none of these it says so and exits.\n"
         "\n"
         "  --wait SECONDS   wait this long instead of the chosen minutes\n"
         "  --saver PROGRAM  start PROGRAM /s instead of the fixturesaver beside this program\n"
         "  --help           print this help and exit\n"
         "  --version        print the version and exit\n"
         "\n"
         "The choice (start on idle, after how many minutes) is kept in\n  " +
         choicePath +
         "\nand set with fixturesaver-idle-settings (\"" FS_ID_SCREENSAVER_NAME
         ": Start When Idle\" in the\ndesktop's settings). The desktop's own blank and lock screens still come at their own delays.\n";
}

std::string launcherVersionText() {
  // Here too the leading std::string is what lets the macros be joined with +.
  return std::string("fixturesaver-idle (") + FS_ID_SCREENSAVER_NAME + ") " + FS_ID_APP_VERSION + "\n";
}

}  // namespace fs::idle
