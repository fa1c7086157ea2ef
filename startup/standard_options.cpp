#include "startup/standard_options.h"

#include "startup/identity.h"

namespace fs {

namespace {

using ID = ProductIdentity;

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
           "those two switches can be changed in " + ID::ARGS_FILE + " beside the program.\n"
           "The club database (" + ID::DATABASE_FILE + ") and the saved settings (" + ID::CONFIG_FILE +
           ") are read\nfrom the program's folder.\n"
           "\n"
           "Support: " + ID::SUPPORT_EMAIL + "\n"
           "Web: " + ID::SITE_URL + "\n";
}

std::string versionText() {
    return "fixturesaver (" + ID::SCREENSAVER_NAME + ") " + ID::APP_VERSION + "\n" + ID::CREDITS_NOTICE + "\n";
}

}  // namespace

std::optional<std::string> standardOptionAnswer(const std::string& commandText) {
    if (commandText == "--help") return helpText();
    if (commandText == "--version") return versionText();
    return std::nullopt;
}

}  // namespace fs
