// The user's settings and the two small files beside the program that hold them.
#pragma once

#include <istream>
#include <optional>
#include <string>

namespace fs {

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

}  // namespace fs
