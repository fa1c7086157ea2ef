#include "upgrader/gradewell.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "upgrader/file_layer.h"
#include "upgrader/text_path.h"

namespace gradewell {

namespace {

const std::string CRLF = "\r\n";
const std::string BLANKS = " \t";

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


// A folder the user may not write to is the administrator's: say what it takes.
std::string writeFailureReason(const std::error_code& code) {
    const bool refused = code == std::errc::permission_denied || code == std::errc::operation_not_permitted;
    return reason(code) + (refused ? ". Installing a database needs administrator rights" : "");
}

TextResult failed(std::string description) { return {"", std::move(description)}; }

std::string couldNotRead(const std::string& fileName, const std::error_code& code) {
    return "Could not read " + shown(fileName) + ": " + reason(code) + ".";
}

// Opens the download; only a regular file will do, and nothing can make the open wait.
std::string openDownload(InputFile& file, const std::string& fileName) {
    std::error_code error;
    switch (file.open(fileName, error)) {
    case InputFile::Opened::Yes: return {};
    case InputFile::Opened::Folder: return couldNotRead(fileName, std::make_error_code(std::errc::is_a_directory));
    case InputFile::Opened::NotAFile: return "Could not read " + shown(fileName) + ": it is not a regular file.";
    case InputFile::Opened::Failed: break;
    }
    return "Could not open " + shown(fileName) + ": " + reason(error) + ".";
}

// The first line, read no further than one byte past the longest short name: `whole` says
// whether its CR (or the end of the file) came within that reach.
struct FirstLine {
    std::string text;
    bool whole = false;
    std::string failure;
};

FirstLine readShortName(InputFile& file, const std::string& fileName) {
    FirstLine line;
    std::array<char, LONGEST_SHORT_NAME + 1> block{};
    bool any = false;
    while (line.text.size() <= LONGEST_SHORT_NAME) {
        std::error_code error;
        const std::size_t got = file.read(block.data(), block.size() - line.text.size(), error);
        if (error) {
            line.failure = couldNotRead(fileName, error);
            return line;
        }
        if (got == 0) {
            if (!any) line.failure = "Could not read " + shown(fileName) + ": the file is empty.";
            line.whole = any;
            return line;
        }
        any = true;
        const char* const start = block.data();
        const char* end = std::find(start, start + got, '\r');
        line.text.append(start, end);
        if (end != start + got) {
            line.whole = line.text.size() <= LONGEST_SHORT_NAME;
            return line;
        }
    }
    return line;
}

bool holdsControlCharacter(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F;
    });
}

// Why a short name cannot name a file, or an empty text. The system would end a name at a NUL
// (and write another file); other control characters Windows refuses, and here they would
// make a name nobody can type, such as the whole of a file with LF line ends.
std::string unusableName(const std::string& name) {
    if (name.find('\0') != std::string::npos)
        return "The short name on the first line holds a NUL character, which is not valid in a file name.";
    if (holdsControlCharacter(name))
        return "The short name on the first line holds a control character, which is not valid in a file name.";
    return {};
}

#ifdef _WIN32
constexpr bool kDeviceNames = true;
#else
constexpr bool kDeviceNames = false;  // every name is a file's
#endif

std::string tooLongName() {
    return "The first line is longer than " + std::to_string(LONGEST_SHORT_NAME) +
           " characters: no short name that long can make a file name.";
}

std::string tooLargeFile(const std::string& fileName) {
    return "Could not install " + shown(fileName) + ": it is larger than " + std::to_string(LARGEST_DATABASE >> 20) +
           " MB, far more than any club database holds.";
}

// Copies the open download whole into `folder` as `fileName`. Returns the description of a
// failure, or an empty text.
std::string install(InputFile& source, const std::string& folder, const std::string& fileName) {
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    const std::string destination = folder + separator + fileName;
    // A download that grows while it is copied stops at the same bound.
    const InstallResult result = installCopy(source, folder, fileName, LARGEST_DATABASE);
    switch (result.step) {
    case InstallStep::Done: return {};
    case InstallStep::Create:
    case InstallStep::Write: return "Could not copy the file to " + shown(destination) + ": " + writeFailureReason(result.error) + ".";
    case InstallStep::Replace: return "Could not replace " + shown(destination) + ": " + writeFailureReason(result.error) + ".";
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

std::optional<std::string> standardOptionAnswer(const std::string& commandText) {
    if (commandText == "--help")
        return "Usage: Gradewell FILE\n"
               "       Gradewell --help | --version\n"
               "\n"
               "Installs FILE, a club database downloaded from the publisher's site, for the screensaver\n"
               "installed beside Gradewell: the file is copied whole into Gradewell's own folder, named\n"
               "after the short name on its first line with \".sdf\" added, in place of the database there.\n"
               "That folder belongs to the administrator, so run it as root. A box tells how it went.\n"
               "\n"
               "The whole command line is the file's name: blanks stay part of it.\n";
    if (commandText == "--version") return "Gradewell (the Marrowfen Gradewell) " GRADEWELL_VERSION "\n";
    return std::nullopt;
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

bool isReservedDeviceName(const std::string& name) {
    // Windows also drops the blanks before the first dot when it looks for a device.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    std::string upper;
    for (char c : stem) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
    if (upper.size() < 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0)) return false;
    const std::string number = upper.substr(3);
    if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return true;
    // The superscripts one, two and three (U+00B9, U+00B2, U+00B3), in UTF-8.
    return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

TextResult readFirstLine(const std::string& fileName) {
    InputFile file;
    if (std::string failure = openDownload(file, fileName); !failure.empty()) return failed(failure);
    FirstLine line = readShortName(file, fileName);
    if (!line.failure.empty()) return failed(line.failure);
    if (!line.whole) return failed(tooLongName());
    return {std::move(line.text), ""};
}

Outcome entryRoutine(Port& port) {
    const auto refuse = [&port] {
        port.messageBox(refusalText(), refusalTitle(), MessageStyle::Information);
        return Outcome::NotInstalled;
    };
    const auto fail = [&port](const std::string& description) {
        port.messageBox(failureText(description), failureTitle(), MessageStyle::Stop);
        return Outcome::NotInstalled;
    };
    const std::string source = port.commandText();
    if (source.empty()) return refuse();

    // The download stays open from the first line to the end of the copy: what is copied is
    // the file whose name was read, whatever happens to its path meanwhile.
    InputFile download;
    if (std::string failure = openDownload(download, source); !failure.empty()) return fail(failure);
    if (download.size() > LARGEST_DATABASE) return fail(tooLargeFile(source));
    const FirstLine shortName = readShortName(download, source);
    if (!shortName.failure.empty()) return fail(shortName.failure);
    // The installed copy must land in the Windows directory itself, never beside it or elsewhere.
    // What was read of a line too long to finish is enough to tell.
    if (shortName.text.find_first_of("\\/:") != std::string::npos) return refuse();
    if (!shortName.whole) return fail(tooLongName());
    if (std::string why = unusableName(shortName.text); !why.empty()) return fail(why);
    // Windows opens the device for such a name and refuses the write as if rights were missing.
    if (kDeviceNames && isReservedDeviceName(textFromFileBytes(shortName.text)))
        return fail("The short name on the first line, " + shown(textFromFileBytes(shortName.text)) +
                    ", is not a valid file name: Windows keeps it for a device.");

    const TextResult folder = windowsDirectory(port);
    if (!folder.ok()) return fail(folder.failure);

    const std::string failure = install(download, folder.text, textFromFileBytes(shortName.text) + ".sdf");
    if (!failure.empty()) return fail(failure);
    port.messageBox(successText(), successTitle(), MessageStyle::Information);
    return Outcome::Installed;
}

}  // namespace gradewell
