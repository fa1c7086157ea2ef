/*
 * Both public calls share one loop that takes characters straight from the stream's buffer, so it
 * must set the stream's state bits itself; those bits make later calls stop at once.
 */
#include "database/lines.h"

#include <exception>

namespace fs {

LineStatus LineReader::read(std::string& line) {
    line.clear();
    return consume(&line);
}

LineStatus LineReader::skip() { return consume(nullptr); }

LineStatus LineReader::consume(std::string* line) {
    using Traits = std::char_traits<char>;
    std::streambuf* buffer = in_.rdbuf();
    if (!buffer || !in_.good()) return in_.bad() ? LineStatus::ReadError : LineStatus::End;
    bool tooLong = false;
    try {
        Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in_.setstate(std::ios::eofbit);
            return LineStatus::End;
        }
        // Counted once a first character exists, so an empty line counts but the end of the file
        // does not.
        ++lineNumber_;
        while (!Traits::eq_int_type(c, Traits::eof())) {
            if (c == '\r') {
                // Peeks first, so a character other than LF stays for the next line.
                if (buffer->sgetc() == '\n') buffer->sbumpc();
                break;
            }
            if (line && !tooLong) {
                if (line->size() < maxLength_) {
                    line->push_back(Traits::to_char_type(c));
                } else {
                    // Reading continues to the line end, so the next call starts on a fresh line.
                    tooLong = true;
                    line->clear();
                    line->shrink_to_fit();
                }
            }
            c = buffer->sbumpc();
        }
    } catch (const std::exception&) {
        // A file buffer reports a failed read by throwing; it means the same as a bad stream.
        in_.setstate(std::ios::badbit);
        return LineStatus::ReadError;
    }
    return tooLong ? LineStatus::TooLong : LineStatus::Read;
}

}  // namespace fs
