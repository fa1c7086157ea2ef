// The actions behind the web controls of the settings dialog: the two tracked links, the
// upgrade check, the site visit and the launch of the publisher's dial-up installer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/form.h"
#include "platform/platform.h"

namespace fs {

// The installer's file name in the program folder.
inline const std::string INSTALLER_FILE = "setup_marrowfen_internet_access.exe";

// Addresses, built by plain concatenation: nothing is escaped or encoded.
std::string trackedLinkAddress(const std::string& place);
std::string upgradeAddress(std::int16_t databaseVersion);
std::string siteVisitAddress();
std::string installerPath(const std::string& programFolder);

std::string installerPromptTitle();
std::string installerPromptText();
std::string installerMissingTitle();
std::string installerMissingText();

// Opens the address through the shell on behalf of `owner`; whatever the shell does is
// neither examined nor reported.
void openWebAddress(Platform& platform, const Form& owner, const std::string& address);
// The tracked link of a panel: "cheapcalls" or "internet".
void openTrackedLink(Platform& platform, const Form& owner, const std::string& place);
// Reads the database version afresh at each call and opens the upgrade page with it.
void upgradeCheck(Platform& platform, const Form& owner);
void siteVisit(Platform& platform, const Form& owner);
// Asks first; on Yes starts the installer beside the program and says so when it cannot.
void installerLaunch(Platform& platform);

}  // namespace fs
