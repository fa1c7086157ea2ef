/*
 * Decides from the command line what this run does: settings dialog, saver, immediate exit or a
 * message. The switches are settled first, then compared with the first two characters; only if
 * neither fits is the whole text searched for "/p" and "/a", and what remains is reported as
 * invalid. The first match wins, so the order of the tests is part of the behaviour. The modes
 * themselves are started through the callbacks in ModeStartups.
 */
#include "startup/entry.h"

#include <cctype>

#include "startup/product_identity.h"
#include "startup/saver_instance.h"
#include "startup/text.h"

namespace fs {

using ID = ProductIdentity;

bool windowAbsent(Platform& platform, const std::string& caption) {
    return !platform.topLevelWindowExists(caption);
}

std::string passwordMessageTitle() { return ID::SCREENSAVER_NAME + ": password protection not supported."; }

std::string passwordMessageText() {
    return "Unfortunately, the " + ID::SCREENSAVER_NAME + " does not support password protection. " + CRLF + CRLF +
           "Please visit our site regularly for information on when this feature will be added:" + CRLF +
           ID::SITE_URL + CRLF + CRLF + "Sorry for any inconvenience caused.";
}

std::string invalidCommandLineTitle() { return ID::SCREENSAVER_NAME + " error!"; }

// The command text is quoted in the message unchanged, so a user can read out exactly what the
// program was given.
std::string invalidCommandLineText(const std::string& commandText) {
    return "This is a screensaver. It is not intended to be run as a stand-alone program. " + CRLF + CRLF +
           "The command line specified (" + commandText + ") was invalid. " + CRLF + CRLF +
           "If you are receiving this message instead of the screensaver running as " + CRLF +
           "intended, you may need to edit the screensaver INI file " + ID::ARGS_FILE + "." + CRLF +
           "Please read documentation for more information." + CRLF + CRLF + "If you require more help, please contact " +
           ID::SCREENSAVER_COMPANY + " technical support: " + CRLF + CRLF + "E-mail: " + ID::SUPPORT_EMAIL + CRLF +
           "Web: " + ID::SITE_URL + CRLF + CRLF + "Please make a note of the following information:" + CRLF + CRLF +
           "App version: " + ID::APP_VERSION + CRLF + "Devname: " + ID::devname + CRLF + CRLF +
           "Thank you, and sorry for any inconvenience.";
}

void entryRoutine(Platform& platform, SaverSettings& settings, const std::string& commandText,
                  const ModeStartups& startups) {
    // The defaults must be set before the args file is read; set afterwards, they would overwrite
    // whatever it supplied.
    settings.screensaverSwitch = "/s";
    settings.configSwitch = "/c";
    readArgsFile(settingsFolders(platform), settings);

    // Two characters are enough, so "/c:1234" and "/C" both give "/c". An empty command line gives
    // an empty head, and substr does not throw at position 0.
    std::string head = commandText.substr(0, 2);
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // which a plain char may hold.
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    // Only the head was lowered, so a configured switch matches only if it is itself two
    // characters in lower case.
    if (head == settings.configSwitch) {
        startups.startSettingsMode();
        return;
    }
    if (head == settings.screensaverSwitch) {
        // A saver already on the screen goes on undisturbed; this start ends silently.
        if (!windowAbsent(platform, SAVER_CAPTION)) return;
        // A saver started at the same moment has no window yet: the lock, taken before anything
        // is loaded, lets only one of them go on; the other ends as silently.
        if (!platform.takeInstanceLock(SAVER_LOCK)) return;
        startups.startSaverMode();
        return;
    }
    // Unlike the switches above, this may stand anywhere in the text. The return keeps the run
    // from going on to the messages should exitProcess come back.
    if (commandText.find("/p") != std::string::npos) {
        platform.exitProcess();
        return;
    }
    if (commandText.find("/a") != std::string::npos) {
        platform.messageBox(passwordMessageText(), passwordMessageTitle(), MessageStyle::Information);
        return;
    }
    platform.messageBox(invalidCommandLineText(commandText), invalidCommandLineTitle(), MessageStyle::Exclamation);
}

}  // namespace fs
