#include "startup/settings_files.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/platform.h"
#include "startup/delay.h"
#include "startup/file_access.h"
#include "startup/paths.h"
#include "startup/product_identity.h"
#include "startup/text.h"

namespace fs {

namespace {

bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

// Consumes one line end: CR LF, a lone CR or a lone LF.
void consumeLineEnd(std::istream& in, int first) {
    if (first == '\r' && in.peek() == '\n') in.get();
}

}  // namespace

std::optional<std::string> readItem(std::istream& in) {
    if (in.peek() == std::char_traits<char>::eof()) return std::nullopt;
    while (in.peek() == ' ') in.get();
    std::string item;
    int c = in.peek();
    if (c == '"') {
        in.get();
        while ((c = in.get()) != std::char_traits<char>::eof() && c != '"') item += static_cast<char>(c);
        // Whatever follows the closing quote on its line, up to a comma, is not part of it.
        while ((c = in.get()) != std::char_traits<char>::eof()) {
            if (c == ',') break;
            if (isLineEnd(c)) {
                consumeLineEnd(in, c);
                break;
            }
        }
        in.clear(in.rdstate() & ~std::ios::failbit & ~std::ios::eofbit);
        return item;
    }
    while ((c = in.get()) != std::char_traits<char>::eof()) {
        if (c == ',') break;
        if (isLineEnd(c)) {
            consumeLineEnd(in, c);
            break;
        }
        item += static_cast<char>(c);
    }
    in.clear(in.rdstate() & ~std::ios::failbit & ~std::ios::eofbit);
    return trimSpaces(item);
}

// Reads the two switches; a switch whose item could not be read keeps the caller's default.
bool readArgsFile(const std::string& folder, SaverSettings& settings) {
    const std::optional<std::string> bytes =
        readSmallFile(fileInFolder(folder, ProductIdentity::ARGS_FILE), SETTINGS_FILE_LIMIT);
    if (!bytes) return false;
    std::istringstream in(*bytes);
    auto first = readItem(in);
    if (!first) return false;
    settings.screensaverSwitch = *first;
    auto second = readItem(in);
    if (!second) return false;
    settings.configSwitch = *second;
    return true;
}

// Reads the delay; without a readable item the delay is the default.
bool readConfigFile(const std::string& folder, SaverSettings& settings) {
    const std::optional<std::string> bytes =
        readSmallFile(fileInFolder(folder, ProductIdentity::CONFIG_FILE), SETTINGS_FILE_LIMIT);
    std::optional<std::string> delay;
    if (bytes) {
        std::istringstream in(*bytes);
        delay = readItem(in);
    }
    if (!delay) {
        settings.delaySeconds = DEFAULT_DELAY_TEXT;
        return false;
    }
    settings.delaySeconds = *delay;
    return true;
}

// Writes the text and CR LF to a new file beside the old one and renames it over the old one,
// so a failed write (full disk, read-only folder) leaves the user's previous setting whole.
bool writeConfigFile(const std::string& folder, const std::string& text) {
    return replaceFile(fileInFolder(folder, ProductIdentity::CONFIG_FILE), text + "\r\n");
}

SettingsFolders settingsFolders(Platform& platform) {
    return SettingsFolders{platform.programFolder(), platform.userSettingsFolder()};
}

std::string folderToRead(const SettingsFolders& folders, const std::string& fileName) {
    if (!folders.user.empty() && canOpenForReading(fileInFolder(folders.user, fileName))) return folders.user;
    return folders.program;
}

bool readArgsFile(const SettingsFolders& folders, SaverSettings& settings) {
    return readArgsFile(folderToRead(folders, ProductIdentity::ARGS_FILE), settings);
}

bool readConfigFile(const SettingsFolders& folders, SaverSettings& settings) {
    return readConfigFile(folderToRead(folders, ProductIdentity::CONFIG_FILE), settings);
}

// Where the program folder is the administrator's (an installed copy on Linux, the Windows
// directory for a user without elevation), the user's own file takes the setting.
bool saveConfigFile(const SettingsFolders& folders, const std::string& text) {
    const std::string folder = folderToRead(folders, ProductIdentity::CONFIG_FILE);
    if (writeConfigFile(folder, text)) return true;
    if (folder != folders.program || folders.user.empty()) return false;
    // Every folder we make on the way is the user's alone, as the XDG rules ask.
    if (!makePrivateFolders(folders.user)) return false;
    return writeConfigFile(folders.user, text);
}

}  // namespace fs
