/*
 * Builds the web addresses and message texts behind the settings dialog's links and buttons, and
 * carries out the actions. Link, upgrade and site actions each put together an address from the
 * product identity and hand it to openWebAddress, the one place here that calls the shell. The
 * installer launch goes another way: question, start, then a message if no process came of it.
 * Nothing is kept between calls.
 */
#include "settings/web_actions.h"

#include "database/version.h"
#include "startup/paths.h"
#include "startup/product_identity.h"
#include "startup/text.h"

namespace fs {

using ID = ProductIdentity;

// `place` goes in last and as it stands, so it must already be fit for a query string:
// "cheapcalls" ends the address with "&where=cheapcalls".
std::string trackedLinkAddress(const std::string& place) {
    return ID::SITE_ROOT + "/football/bounce.cgi?devname=" + ID::devname + "&v=" + ID::APP_VERSION +
           "&where=" + place;
}

// The number is written in plain decimal, so version 12 gives "db=12"; a negative one would keep
// its minus sign.
std::string upgradeAddress(std::int16_t databaseVersion) {
    return ID::SITE_ROOT + "/football/upgrade.cgi?" + "db=" + std::to_string(databaseVersion) +
           "&ss=" + ID::APP_VERSION + "&dn=" + ID::devname;
}

std::string siteVisitAddress() { return ID::SITE_ROOT + "/uk/bounce.cgi?loc=uk&" + "dn=" + ID::devname; }

std::string installerPath(const std::string& programFolder) { return fileInFolder(programFolder, INSTALLER_FILE); }

std::string installerPromptTitle() { return "Install Marrowfen Internet?"; }

std::string installerPromptText() {
    return "Only switch to Marrowfen Internet if you are using pay-as-you-go Internet access "
           "i.e. *NOT* any of the following: " +
           CRLF + "- BT Anytime " + CRLF + "- Freeserve Anytime " + CRLF +
           "- AOL Dialup (with 'no internet call charges')" + CRLF +
           "or any 'anytime', 'unlimited' or 'unmetered' package." + CRLF + CRLF +
           "Marrowfen Internet (Dialbright) will be automatically used in future if you install it. " + CRLF +
           CRLF + "Do you want to set up Marrowfen Internet on this computer? " + CRLF +
           "Installing Marrowfen Internet will take about 20 seconds.";
}

std::string installerMissingTitle() { return "Couldn't find the Marrowfen Internet Installer file."; }

std::string installerMissingText() {
    return "Could not find the Marrowfen Internet installer file. " + CRLF + CRLF + "Please go to " + ID::SITE_ROOT +
           "/uk/ and download it. ";
}

void openWebAddress(Platform& platform, const Form& owner, const std::string& address) {
    platform.shellOpen(&owner, address);
}

void openTrackedLink(Platform& platform, const Form& owner, const std::string& place) {
    openWebAddress(platform, owner, trackedLinkAddress(place));
}

// The version is read before the shell is called, so the address carries what the program folder
// holds at the moment of the click.
void upgradeCheck(Platform& platform, const Form& owner) {
    openWebAddress(platform, owner, upgradeAddress(readDatabaseVersion(platform.programFolder())));
}

void siteVisit(Platform& platform, const Form& owner) { openWebAddress(platform, owner, siteVisitAddress()); }

void installerLaunch(Platform& platform) {
    // Only an explicit Yes goes on; every other answer leaves without starting or reporting
    // anything.
    if (platform.messageBox(installerPromptText(), installerPromptTitle(), MessageStyle::QuestionYesNoFront) !=
        BoxAnswer::Yes)
        return;
    // Past the question nothing may escape to the dialog: a start that throws counts as a
    // start that failed.
    ProgramStart start;
    try {
        // The path is built inside the try as well, so a failure while finding the folder or
        // joining the name is caught like a failed start.
        start = platform.startProgram(installerPath(platform.programFolder()));
    } catch (...) {
        start = ProgramStart{};
    }
    // A user who refused the installer's request for rights chose so; the file was there.
    if (start.process == 0 && !start.declined)
        platform.messageBox(installerMissingText(), installerMissingTitle(), MessageStyle::Information);
}

}  // namespace fs
