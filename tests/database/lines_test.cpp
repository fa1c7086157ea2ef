/*
 * Feeds byte strings to a LineReader and checks where lines end, how the length limit acts and
 * which status each call returns. The table cases go through allLines, while the other tests call
 * read and skip by hand because they depend on the order of calls and on the running line number.
 */
#include "database/lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace fs {
namespace {

// Stops at the first status other than Read, so a line over the limit would look like the end of
// the input here.
std::vector<std::string> allLines(const std::string& bytes) {
    std::istringstream in(bytes);
    LineReader reader(in);
    std::vector<std::string> lines;
    std::string line;
    while (reader.read(line) == LineStatus::Read) lines.push_back(line);
    return lines;
}

TEST(LineReader, EndsLinesAtCarriageReturnsOnly) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The NUL case gives its lengths because a plain literal would stop at the zero byte: 8
    // characters of content and CR LF make 10.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},                  // the last line may lack its line end
        {"a\rb\r", {"a", "b"}},                  // a lone CR ends a line
        {"a\nb\nc\r\n", {"a\nb\nc"}},            // a lone LF is content
        {"a\r\n\nb", {"a", "\nb"}},              // only the LF right after the CR is skipped
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"\r\n", {""}},
        {"", {}},
        {" spaced , \"quoted\" \r\n", {" spaced , \"quoted\" "}},  // nothing is trimmed
        {std::string("nul\0byte\r\n", 10), {std::string("nul\0byte", 8)}},
        {"\xA3" "5\r\n", {"\xA3" "5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(allLines(c.bytes), c.lines) << "bytes: " << c.bytes;
}

TEST(LineReader, ReadingAtTheEndFailsEveryTime) {
    std::istringstream in("only\r\n");
    LineReader reader(in);
    std::string line;
    EXPECT_EQ(reader.read(line), LineStatus::Read);
    EXPECT_EQ(reader.read(line), LineStatus::End);
    EXPECT_EQ(reader.skip(), LineStatus::End);
    EXPECT_EQ(reader.read(line), LineStatus::End);
    // The three calls that met the end did not advance the line number.
    EXPECT_EQ(reader.lineNumber(), 1);
}

TEST(LineReader, KeepsNoLineLongerThanItsLimitButSkipsAnyLength) {
    std::istringstream in("abcd\r\nabc\r\n" + std::string(100000, 'x') + "\r\nend");
    LineReader reader(in, 3);
    std::string line;
    // "abcd" is one over the limit of 3, yet it is consumed whole: the next read starts at "abc".
    EXPECT_EQ(reader.read(line), LineStatus::TooLong);
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(reader.read(line), LineStatus::Read);
    EXPECT_EQ(line, "abc");
    EXPECT_EQ(reader.skip(), LineStatus::Read);
    EXPECT_EQ(reader.lineNumber(), 3);
    EXPECT_EQ(reader.read(line), LineStatus::Read);
    EXPECT_EQ(line, "end");
    EXPECT_EQ(reader.lineNumber(), 4);
}

// A buffer that gives some bytes and then fails the way a file buffer does on a read error.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string bytes) : bytes_(std::move(bytes)) {
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

protected:
    // Reached once the given bytes are used up; returning end-of-file here would make the failure
    // look like a normal end.
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string bytes_;
};

TEST(LineReader, ReportsAReadErrorApartFromTheEnd) {
    FailingBuffer buffer("first\r\nsec");
    std::istream in(&buffer);
    LineReader reader(in);
    std::string line;
    EXPECT_EQ(reader.read(line), LineStatus::Read);
    EXPECT_EQ(line, "first");
    // The "sec" read before the error is not handed out as a line.
    EXPECT_EQ(reader.read(line), LineStatus::ReadError);
    EXPECT_EQ(reader.read(line), LineStatus::ReadError);
}

}  // namespace
}  // namespace fs
