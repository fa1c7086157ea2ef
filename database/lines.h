// Reading the database by lines: a line is every character up to the next CR; an LF right
// after that CR belongs to the line end, any other LF is an ordinary character. The last line
// may lack its line end; asking for a line when the end of the file has been reached fails.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace fs {

enum class LineStatus {
    Read,      // a line was read
    End,       // the end of the file had been reached: nothing was read
    TooLong,   // the line is longer than the reader keeps; it has been consumed
    ReadError  // the system could not read the file
};

// Reads lines from a stream opened in binary mode, one character at a time, so the memory
// held is never more than the line being read, and counts them for messages.
class LineReader {
public:
    // Lines stored in the catalogue are shown on one screen; anything near this length is
    // a damaged file, and keeping it would let one line take all the memory.
    static constexpr std::size_t DefaultMaxLength = 65535;

    explicit LineReader(std::istream& in, std::size_t maxLength = DefaultMaxLength)
        : in_(in), maxLength_(maxLength) {}

    // Reads the next line into `line` (without its line end).
    LineStatus read(std::string& line);
    // Reads the next line and drops it, however long it is.
    LineStatus skip();

    // Number of the line read or skipped last (1-based), 0 before the first.
    int lineNumber() const { return lineNumber_; }

private:
    LineStatus consume(std::string* line);

    std::istream& in_;
    std::size_t maxLength_;
    int lineNumber_ = 0;
};

}  // namespace fs
