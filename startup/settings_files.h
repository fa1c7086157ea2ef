// The user's settings and the two small files that hold them: the user's own, or else the ones
// beside the program.
#pragma once

#include <istream>
#include <optional>
#include <string>

namespace fs {

class Platform;

struct SaverSettings {
    std::string screensaverSwitch;  // command-line switch that starts saver mode
    std::string configSwitch;       // command-line switch that opens the settings
    std::string delaySeconds;       // seconds between two messages, as text
};

// The next comma- or line-separated item of `in`, or nothing when only the end of the file
// is left. Quoted items keep commas and blanks and lose their quotes.
std::optional<std::string> readItem(std::istream& in);

// Each returns true on success and never shows anything (see the comments in the .cpp).
bool readArgsFile(const std::string& folder, SaverSettings& settings);
bool readConfigFile(const std::string& folder, SaverSettings& settings);
bool writeConfigFile(const std::string& folder, const std::string& text);

// The two places a settings file may be: beside the program, where an administrator may set the
// machine's defaults, and the user's own settings folder (empty when the platform has none).
struct SettingsFolders {
    std::string program;
    std::string user;
};

SettingsFolders settingsFolders(Platform& platform);

// The folder whose `fileName` is read: the user's when the file there can be opened for reading,
// else the program's.
std::string folderToRead(const SettingsFolders& folders, const std::string& fileName);

// The files of `folderToRead`, read as above.
bool readArgsFile(const SettingsFolders& folders, SaverSettings& settings);
bool readConfigFile(const SettingsFolders& folders, SaverSettings& settings);

// Writes the config file that is read. When that is the one beside the program and it cannot be
// written there, writes the user's instead, making the user's folder as needed. False when no
// file could be written.
bool saveConfigFile(const SettingsFolders& folders, const std::string& text);

}  // namespace fs
