/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 both ways: a round trip over the
 * defined bytes from 1 up, then fixed pairs, where whatever has no code turns into a question
 * mark.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace fs {
namespace {

TEST(CodePage, EveryDefinedByteSurvivesTheRoundTrip) {
    for (int b = 1; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;  // undefined
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(byte)), byte) << "byte " << b;
    }
}

TEST(CodePage, DecodesTheCodesThatDifferFromLatin1) {
    // The literal is split because a hex escape would otherwise take in the digit 1.
    EXPECT_EQ(windows1252ToUtf8("\xA3" "1"), "\xC2\xA3" "1");         // pound sign
    EXPECT_EQ(windows1252ToUtf8("\x80"), "\xE2\x82\xAC");               // euro sign
    EXPECT_EQ(windows1252ToUtf8("\x93q\x94"), "\xE2\x80\x9Cq\xE2\x80\x9D");  // curly quotes
    EXPECT_EQ(windows1252ToUtf8("\x81"), "\xEF\xBF\xBD");               // undefined code
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToWindows1252("a\xE2\x98\x8E" "b"), "a?b");        // telephone sign
    EXPECT_EQ(utf8ToWindows1252("\xF0\x9F\x96\xA5"), "?");              // four-byte character
    // 0xC2 opens a two-byte sequence that never ends; it still yields one question mark.
    EXPECT_EQ(utf8ToWindows1252("x\xC2"), "x?");                        // cut-off sequence
    EXPECT_EQ(utf8ToWindows1252("\xE2\x82\xAC"), "\x80");
}

}  // namespace
}  // namespace fs
