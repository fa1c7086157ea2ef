/*
 * Turns a line the reader could not deliver into a LoadFailure whose kind, code and text the
 * loader acts on, with helpers that quote file text and name a place in the database.
 */
#include "database/load_failure.h"

#include "startup/product_identity.h"

namespace fs {

std::string quotedForMessage(const std::string& line) {
    // A line of 60 characters is quoted whole; one of 61 keeps its first 60 and gains three dots
    // before the closing quote.
    constexpr std::size_t kShown = 60;
    if (line.size() <= kShown) return "\"" + line + "\"";
    return "\"" + line.substr(0, kShown) + "...\"";
}

std::string lineOfFile(int lineNumber) {
    return "Line " + std::to_string(lineNumber) + " of " + ProductIdentity::DATABASE_FILE;
}

LoadFailure lineReadFailure(LineStatus status, const LineReader& reader, const std::string& source) {
    switch (status) {
    case LineStatus::TooLong:
        return LoadFailure{FailureKind::Other, FailureCode::LineTooLong,
                           lineOfFile(reader.lineNumber()) + " is longer than " +
                               std::to_string(LineReader::DefaultMaxLength) + " characters.",
                           source};
    case LineStatus::ReadError:
        return LoadFailure{FailureKind::Other, FailureCode::ReadError,
                           ProductIdentity::DATABASE_FILE + " could not be read from the disk after line " +
                               std::to_string(reader.lineNumber()) + ".",
                           source};
    case LineStatus::End:
    // Read shares the past-end result below, so a caller must rule it out first, as the loader's
    // read and skip do.
    case LineStatus::Read:
        break;
    }
    return LoadFailure{FailureKind::ReadPastEnd, FailureCode::InputPastEnd,
                       "Input past end of file: " + ProductIdentity::DATABASE_FILE + " ends after line " +
                           std::to_string(reader.lineNumber()) + ".",
                       source};
}

}  // namespace fs
