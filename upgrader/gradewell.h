// Gradewell, the upgrade assistant: installs a downloaded club database into the Windows
// directory under the short name on the database's first line. Portable; the few things only the
// system can do come in through `Port`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace gradewell {

// Style values of the message boxes, as the system's message box takes them.
namespace MessageStyle {
constexpr int Stop = 16;         // stop icon, OK
constexpr int Information = 64;  // information icon, OK
}  // namespace MessageStyle

// The longest short name that can still make a file name: the name and ".sdf" in the 255
// characters a file name may have. The first line is never read further than one byte past it.
constexpr std::size_t LONGEST_SHORT_NAME = 251;

// The largest download Gradewell installs. The saver keeps at most 732 lines of a database (the
// header, 10 special fixtures, 100 fixtures, 100 trivia and 100 ad lines with their terminators),
// each at most 65,535 characters and CR LF: under 48 MB. A bigger file is no club database, and
// copying it would only fill the install folder.
constexpr std::uint64_t LARGEST_DATABASE = std::uint64_t{64} << 20;

// The buffer handed to the system for the Windows directory, in characters, terminator included.
constexpr unsigned WINDOWS_DIRECTORY_BUFFER = 256;

class Port {
public:
    virtual ~Port() = default;

    // The argument part of the command line: what follows the program's own name, without the
    // blanks between the two. Nothing else is removed.
    virtual std::string commandText() = 0;

    // Behaves as GetWindowsDirectoryA: when the folder and its terminating NUL fit in `size`
    // characters, writes them to `buffer` and returns the folder's length; when they do not fit,
    // returns the size needed, terminator included; when there is no folder, returns 0.
    virtual unsigned getWindowsDirectory(char* buffer, unsigned size) = 0;

    // A modal box with a single OK button; returns once the user has confirmed it.
    virtual void messageBox(const std::string& text, const std::string& title, int style) = 0;
};

// A text, or a description of why there is none.
struct TextResult {
    std::string text;
    std::string failure;  // empty when `text` holds the answer
    bool ok() const { return failure.empty(); }
};

// The argument part of a whole Windows command line: what follows the program's own name
// (quoted or not) and the blanks after it.
std::string argumentText(const std::string& commandLine);

// The Windows directory, asked with a buffer of WINDOWS_DIRECTORY_BUFFER characters. Fails when
// the system has none or when it is too long for the buffer.
TextResult windowsDirectory(Port& port);

// The first line of a file: every byte before its first CR (a file without one is one line).
// Fails when the file cannot be read, is no regular file, holds no bytes at all, or when its first
// line is longer than LONGEST_SHORT_NAME.
TextResult readFirstLine(const std::string& fileName);

// What became of the download: the program's exit status tells it (0 installed, 1 not), whether
// or not a box could be shown.
enum class Outcome { Installed, NotInstalled };

// Whether a file named `name` followed by an extension would name one of Windows' devices (CON,
// PRN, AUX, NUL, COM0-COM9, LPT0-LPT9 and the superscript COM and LPT ones), whatever the case and
// whatever follows its first dot: such a file cannot be made. `name` is in the system's text form.
bool isReservedDeviceName(const std::string& name);

// The entry routine: installs the file named by the command text, tells the user how it went,
// and returns when the user has confirmed the message.
Outcome entryRoutine(Port& port);

// The text a Linux program prints on standard output for a command text of "--help" or
// "--version" alone; nothing for every other command text, which names a database. (On Windows
// these are paths like any other.)
std::optional<std::string> standardOptionAnswer(const std::string& commandText);

// The three messages, for the platforms' tests and for anyone checking a box's texts.
std::string refusalTitle();
std::string refusalText();
std::string successTitle();
std::string successText();
std::string failureTitle();
std::string failureText(const std::string& description);

}  // namespace gradewell
