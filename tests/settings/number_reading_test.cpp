/*
 * Pins down how readNumber turns typed text into a double: it reads as far as the text makes
 * sense, ignores the rest and gives 0 when no number is found.
 */
#include "settings/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fs {
namespace {

TEST(ReadNumber, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks are skipped even between digits, so "1\t5\n0" is 150. &H is hexadecimal (1E is 16 +
    // 14 = 30) and &O octal (36 is 24 + 6 = 30). D works like E, and an exponent without digits is
    // dropped.
    const Case cases[] = {
        {"7", 7},         {"2", 2},         {"30", 30},       {"7.5", 7.5},      {" 10", 10},
        {"10s", 10},      {"1 5", 15},      {"1\t5\n0", 150}, {"&H1E", 30},      {"&h1e", 30},
        {"&O36", 30},     {"&o7", 7},       {"&H", 0},        {"&X1", 0},        {"3E1", 30},
        {"3e1", 30},      {"3D1", 30},      {"25E-1", 2.5},   {"1E", 1},         {"1E+", 1},
        {"-5", -5},       {"+6", 6},        {"- 5", -5},      {"", 0},           {"abc", 0},
        {".5", 0.5},      {"1.2.3", 1.2},   {"1,5", 1},       {"1.99", 1.99},    {"30.01", 30.01},
        {"0", 0},         {"1e-400", 0},    {"&H7FFFFFFF", 2147483647.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(readNumber(c.text), c.value) << "text: \"" << c.text << "\"";
}

TEST(ReadNumber, TooLargeForADoubleIsInfinite) {
    // Overflow gives an infinity with the number's sign, whether it comes from the exponent or
    // from 400 plain digits, so callers need a range check.
    EXPECT_TRUE(std::isinf(readNumber("1E400")));
    EXPECT_GT(readNumber("1E400"), 0);
    EXPECT_LT(readNumber("-9e999"), 0);
    EXPECT_TRUE(std::isinf(readNumber(std::string(400, '9'))));
}

}  // namespace
}  // namespace fs
