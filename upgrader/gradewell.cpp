#include "upgrader/gradewell.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "upgrader/text_path.h"

namespace Module1 {

namespace {

const std::string CRLF = "\r\n";
const std::string BLANKS = " \t";

// The new database is written beside the old one under this suffix and then renamed over it, so
// a copy that fails half-way never leaves a damaged database where the screensaver reads it.
const std::string TEMPORARY_SUFFIX = ".upgrading";

// Paths in a description stay readable in a one-line message: control characters (the short
// name of a file with LF line ends holds them) are shown as '?' and very long texts are cut.
std::string shown(const std::string& text) {
    constexpr std::size_t longest = 200;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7F) ? '?' : text[i];
    }
    if (text.size() > longest) out += "...";
    return out + "\"";
}

// The file layer's own words for a failure, on one line.
std::string reason(const std::error_code& code) {
    std::string words = code ? code.message() : std::string();
    for (char& c : words)
        if (c == '\r' || c == '\n') c = ' ';
    while (!words.empty() && (words.back() == ' ' || words.back() == '.')) words.pop_back();
    return words.empty() ? "the system gave no reason" : words;
}

std::error_code lastError() { return {errno, std::generic_category()}; }

TextResult failed(std::string description) { return {"", std::move(description)}; }

// Removes what a failed install left under the temporary name, and only that: a folder or the
// downloaded file itself standing there is not ours to remove.
void removeTemporary(const std::filesystem::path& temporary, const std::filesystem::path& source) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(temporary, ec))) return;
    if (std::filesystem::equivalent(temporary, source, ec) || ec) return;
    std::filesystem::remove(temporary, ec);
}

// Copies `source` whole to `destination`, replacing the file there only once the copy is
// complete. Returns the description of a failure, or an empty text.
std::string install(const std::string& source, const std::string& destination) {
    // The system ends a name at a NUL byte, so such a name would write a different file.
    if (destination.find('\0') != std::string::npos)
        return "The short name on the first line holds a NUL character, which is not valid in a file name.";

    const std::filesystem::path from = pathFromText(source);
    const std::filesystem::path to = pathFromText(destination);
    const std::filesystem::path temporary = pathFromText(destination + TEMPORARY_SUFFIX);
    std::error_code ec;
    std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        removeTemporary(temporary, from);
        return "Could not copy the file to " + shown(destination + TEMPORARY_SUFFIX) + ": " + reason(ec) + ".";
    }
    std::filesystem::rename(temporary, to, ec);
    if (ec) {
        removeTemporary(temporary, from);
        return "Could not replace " + shown(destination) + ": " + reason(ec) + ".";
    }
    return {};
}

}  // namespace

std::string refusalTitle() { return "Couldn't upgrade!"; }
std::string refusalText() { return "The Marrowfen Gradewell couldn't upgrade your screensaver."; }
std::string successTitle() { return "Screensaver upgraded!"; }
std::string successText() { return "Your screensaver has been upgraded!"; }
std::string failureTitle() { return "Screensaver upgrade"; }
std::string failureText(const std::string& description) {
    return "The Marrowfen Gradewell couldn't upgrade your screensaver: " + CRLF + CRLF + description;
}

std::string argumentText(const std::string& commandLine) {
    std::size_t end;
    if (!commandLine.empty() && commandLine.front() == '"') {
        const std::size_t closing = commandLine.find('"', 1);
        end = closing == std::string::npos ? commandLine.size() : closing + 1;
    } else {
        end = std::min(commandLine.find_first_of(BLANKS), commandLine.size());
    }
    const std::size_t start = commandLine.find_first_not_of(BLANKS, end);
    return start == std::string::npos ? std::string() : commandLine.substr(start);
}

TextResult windowsDirectory(Port& port) {
    std::array<char, WINDOWS_DIRECTORY_BUFFER> buffer{};
    const unsigned written = port.getWindowsDirectory(buffer.data(), WINDOWS_DIRECTORY_BUFFER);
    if (written == 0) return failed("The Windows directory could not be found.");
    // A folder that does not fit comes back as the size it would need.
    if (written >= WINDOWS_DIRECTORY_BUFFER)
        return failed("The Windows directory is longer than " + std::to_string(WINDOWS_DIRECTORY_BUFFER - 1) +
                      " characters.");
    return {std::string(buffer.data(), written), ""};
}

TextResult readFirstLine(const std::string& fileName) {
    const std::filesystem::path path = pathFromText(fileName);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return failed("Could not read " + shown(fileName) + ": " +
                      reason(std::make_error_code(std::errc::is_a_directory)) + ".");
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return failed("Could not open " + shown(fileName) + ": " + reason(lastError()) + ".");
    std::string line;
    errno = 0;
    if (std::getline(in, line, '\r')) return {line, ""};
    if (in.bad()) return failed("Could not read " + shown(fileName) + ": " + reason(lastError()) + ".");
    return failed("Could not read " + shown(fileName) + ": the file is empty.");
}

void entryRoutine(Port& port) {
    const std::string source = port.commandText();
    if (source.empty()) {
        port.messageBox(refusalText(), refusalTitle(), MessageStyle::Information);
        return;
    }
    const auto fail = [&port](const std::string& description) {
        port.messageBox(failureText(description), failureTitle(), MessageStyle::Stop);
    };

    const TextResult firstLine = readFirstLine(source);
    if (!firstLine.ok()) return fail(firstLine.failure);
    const std::string shortName = nameFromDatabase(firstLine.text);
    // The installed copy must land in the Windows directory itself, never beside it or elsewhere.
    if (shortName.find_first_of("\\/:") != std::string::npos) {
        port.messageBox(refusalText(), refusalTitle(), MessageStyle::Information);
        return;
    }

    const TextResult folder = windowsDirectory(port);
    if (!folder.ok()) return fail(folder.failure);
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    const std::string destination = folder.text + separator + shortName + ".sdf";

    const std::string failure = install(source, destination);
    if (!failure.empty()) return fail(failure);
    port.messageBox(successText(), successTitle(), MessageStyle::Information);
}

}  // namespace Module1
