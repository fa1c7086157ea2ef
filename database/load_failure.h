// Why a database load ended early, sorted into the kinds the loader answers differently.
#pragma once

#include <string>

#include "database/lines.h"

namespace fs {

enum class FailureKind {
    FileNotFound,      // no database beside the program
    NotAccessible,     // the folder is missing or the file name cannot be used
    ReadPastEnd,       // a header line, a section or its terminator is missing
    NewerVersionNeeded,
    Other              // shown to the user in the error box
};

// Failure codes. The first four are the system's own codes for those conditions; the
// others are this program's, listed for support staff in docs/database-format.md.
namespace FailureCode {
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int InputPastEnd = 62;
constexpr int PathNotFound = 76;

constexpr int NotAFile = 1001;          // a folder or device stands where the file should be
constexpr int CannotOpen = 1002;        // the file exists but cannot be opened (permission, lock)
constexpr int ReadError = 1003;         // the system failed to read the file part way through
constexpr int LineTooLong = 1004;
constexpr int TooManySpecialFixtures = 1010;
constexpr int FixtureListFull = 1011;
constexpr int TriviaListFull = 1012;
constexpr int AdListFull = 1013;
constexpr int NotADate = 1020;
constexpr int NotATime = 1021;
constexpr int TeamsLineNotSplit = 1022;
constexpr int MatchLineNotSplit = 1023;
}  // namespace FailureCode

struct LoadFailure {
    FailureKind kind = FailureKind::Other;
    int code = 0;
    std::string description;  // what went wrong and where in the file
    std::string source;       // the routine that found it
};

// A line of the file as a short quoted text for a failure description.
std::string quotedForMessage(const std::string& line);

// "Line N of halmoor.sdf", the place of a failure as a support person reads it.
std::string lineOfFile(int lineNumber);

// The failure for a line that could not be read: read past the end, too long, or a read error.
LoadFailure lineReadFailure(LineStatus status, const LineReader& reader, const std::string& source);

}  // namespace fs
