/*
 * Turns a command text that is exactly one of two options into the full text to print, and leaves
 * every other command text to the caller by returning nothing.
 */
#include "startup/standard_options.h"

#include "startup/product_identity.h"

#include "identity_values.h"

namespace fs {

namespace {

using ID = ProductIdentity;

// Neighbouring literals, FS_ID_PACKAGE_NAME among them, are joined before any + runs, so that
// macro has to be a string literal. The ID members are added at run time; a + between two plain
// literals would not compile.
std::string helpText() {
    return "Usage: fixturesaver /s | /c | /p | /a\n"
           "       fixturesaver -root | -window-id ID\n"
           "       fixturesaver --help | --version\n"
           "\n"
           "The " + ID::SCREENSAVER_NAME + ": the club's coming fixtures, trivia and news, full screen.\n"
           "\n"
           "  /s             run the screensaver: full screen until a key, a click or a move of the mouse\n"
           "  /c             open the settings (the time between messages)\n"
           "  /p             preview: ends at once\n"
           "  /a             password protection, which the screensaver does not support\n"
           "  -root          draw on the root window, as XScreenSaver starts a hack\n"
           "  -window-id ID  draw into the window ID (also taken from XSCREENSAVER_WINDOW)\n"
           "  --help         print this help and exit\n"
           "  --version      print the version and exit\n"
           "\n"
           "The first two characters of the command line are compared with /s and /c, in either case;\n"
           "those two switches can be changed in " + ID::ARGS_FILE + ".\n"
           "The club database (" + ID::DATABASE_FILE + ") is read from the program's folder. The settings\n"
           "(" + ID::CONFIG_FILE + ", " + ID::ARGS_FILE + ") are each user's own, in ~/.config/" FS_ID_PACKAGE_NAME "/\n"
           "(under $XDG_CONFIG_HOME when that is set), read there first, else beside the program.\n"
           "Starting when the session is idle: see fixturesaver-idle --help.\n"
           "\n"
           "Support: " + ID::SUPPORT_EMAIL + "\n"
           "Web: " + ID::SITE_URL + "\n";
}

// Two parts, the name with the version and then the credits notice, each closed with LF.
std::string versionText() {
    return "fixturesaver (" + ID::SCREENSAVER_NAME + ") " + ID::APP_VERSION + "\n" + ID::CREDITS_NOTICE + "\n";
}

}  // namespace

// The comparison is exact and case counts: "--Help", "--help " with a trailing blank and "--help
// /s" give nothing.
std::optional<std::string> standardOptionAnswer(const std::string& commandText) {
    if (commandText == "--help") return helpText();
    if (commandText == "--version") return versionText();
    return std::nullopt;
}

}  // namespace fs
