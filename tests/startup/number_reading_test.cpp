/*
 * Feeds texts to the number reader and checks the value it takes from their start, first for
 * ordinary and malformed texts, then at both ends of the range of a double.
 */
#include "startup/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fs {
namespace {

TEST(ReadLeadingNumber, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks are skipped even between digits, so "1\t5\n0" reads as 150. An exponent letter
    // without digits is dropped, as in "1E", and a prefix without digits gives 0.
    const Case cases[] = {
        {"7", 7},         {"2", 2},         {"30", 30},       {"7.5", 7.5},      {" 10", 10},
        {"10s", 10},      {"1 5", 15},      {"1\t5\n0", 150}, {"&H1E", 30},      {"&h1e", 30},
        {"&O36", 30},     {"&o7", 7},       {"&H", 0},        {"&X1", 0},        {"3E1", 30},
        {"3e1", 30},      {"3D1", 30},      {"25E-1", 2.5},   {"1E", 1},         {"1E+", 1},
        {"-5", -5},       {"+6", 6},        {"- 5", -5},      {"", 0},           {"abc", 0},
        {".5", 0.5},      {"1.2.3", 1.2},   {"1,5", 1},       {"1.99", 1.99},    {"30.01", 30.01},
        {"0", 0},         {"1e-400", 0},    {"&H7FFFFFFF", 2147483647.0},
        // Leading zeros of an exponent or a mantissa change nothing.
        {"1E0000000000005", 1e5},  {"3E000000000001", 30}, {"0000000000000012", 12},
        {"1\r5", 1},      {"\t\n 2 0", 20},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(readLeadingNumber(c.text), c.value) << "text: \"" << c.text << "\"";
}

TEST(ReadLeadingNumber, TooLargeForADoubleIsInfinite) {
    EXPECT_TRUE(std::isinf(readLeadingNumber("1E400")));
    EXPECT_GT(readLeadingNumber("1E400"), 0);
    EXPECT_LT(readLeadingNumber("-9e999"), 0);
    EXPECT_TRUE(std::isinf(readLeadingNumber(std::string(400, '9'))));
    // The mantissa's own scale counts: 0.1E310 is 1e309, just past the largest double of about
    // 1.8e308.
    EXPECT_TRUE(std::isinf(readLeadingNumber("0.1E310")));
    EXPECT_TRUE(std::isinf(readLeadingNumber("&H" + std::string(300, 'F'))));
}

TEST(ReadLeadingNumber, TooSmallForADoubleIsZeroWhateverItsZeros) {
    // Many zeros before the first digit that counts make a tiny number, not a large one.
    EXPECT_EQ(readLeadingNumber(std::string(500, '0') + "1E-400"), 0.0);
    EXPECT_EQ(readLeadingNumber("0." + std::string(400, '0') + "1"), 0.0);
    // A zero mantissa stays zero under an exponent too large for 32 bits.
    EXPECT_EQ(readLeadingNumber("0E999999999999999999"), 0.0);
    // Neither part may be judged alone: the mantissa is 1e-301, and 1e-301 times 1e305 is 10000.
    EXPECT_DOUBLE_EQ(readLeadingNumber("0." + std::string(300, '0') + "1E305"), 1e4);
}

}  // namespace
}  // namespace fs
