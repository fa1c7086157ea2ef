/*
 * Checks the conversions between UTF-8 and UTF-16 against tables of literal byte and unit
 * sequences. Well-formed rows are run in both directions; ill-formed rows in one only, because a
 * replacement character cannot lead back to the input it stands for. Each row carries a
 * description that is printed when it fails.
 */
#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace fs {
namespace {

// Well-formed text goes both ways and comes back as it was.
struct RoundTrip {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

// Some literals are split because a hexadecimal escape takes in every hex digit after it: "\x9Fe"
// would be read as one escape. The row with a NUL gives its length, or the string would end at the
// NUL. U+1F600 is the pair D83D DE00 in UTF-16.
const RoundTrip ROUND_TRIPS[] = {
    {"empty", "", u""},
    {"ASCII with a separator", "C:\\Saver\\halmoor.sdf", u"C:\\Saver\\halmoor.sdf"},
    {"Latin-1 (two bytes)", "Gr\xC3\xBC\xC3\x9F" "e \xC3\xA9t\xC3\xA9", u"Gr\u00FC\u00DFe \u00E9t\u00E9"},
    {"Cyrillic (two bytes)", "\xD0\x9C\xD0\xB0\xD1\x82\xD1\x87", u"\u041C\u0430\u0442\u0447"},
    {"three bytes: euro sign", "\xE2\x82\xAC" "5", u"\u20AC5"},
    {"highest three-byte value", "\xEF\xBF\xBF", u"\uFFFF"},
    {"surrogate pair (four bytes)", "a\xF0\x9F\x98\x80" "b", u"a\U0001F600b"},
    {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"a NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

TEST(Unicode, WellFormedTextConvertsBothWays) {
    for (const RoundTrip& c : ROUND_TRIPS) {
        EXPECT_EQ(utf16OfUtf8(c.utf8), c.utf16) << c.what;
        EXPECT_EQ(utf8OfUtf16(c.utf16), c.utf8) << c.what;
    }
}

// Ill-formed UTF-8: one U+FFFD for each maximal ill-formed part, and what follows it is read.
struct BadUtf8 {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

// E2 82 could begin a valid character, so the two bytes give one U+FFFD. E0 80 could not, so each
// byte of E0 80 AF is replaced separately.
const BadUtf8 BAD_UTF8[] = {
    {"stray continuation byte", "a\x80" "b", u"a\uFFFDb"},
    {"byte never used (0xFF)", "\xFF" "x", u"\uFFFDx"},
    {"lead cut off at the end", "x\xC3", u"x\uFFFD"},
    {"three-byte lead with one of two", "\xE2\x82" "A", u"\uFFFDA"},
    {"lead followed by a lead", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
    {"overlong slash (0xC0 never starts)", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"four-byte lead with two of three", "\xF0\x9F\x98" "z", u"\uFFFDz"},
};

TEST(Unicode, IllFormedUtf8BecomesReplacementCharacters) {
    for (const BadUtf8& c : BAD_UTF8) EXPECT_EQ(utf16OfUtf8(c.utf8), c.utf16) << c.what;
}

// A surrogate without its partner becomes U+FFFD (EF BF BD); the rest is kept.
struct LoneSurrogate {
    const char* what;
    std::u16string utf16;
    std::string utf8;
};

const LoneSurrogate LONE_SURROGATES[] = {
    {"high surrogate at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
    {"high surrogate before a letter", u"\xD83Dx", "\xEF\xBF\xBDx"},
    {"low surrogate alone", u"\xDE00y", "\xEF\xBF\xBDy"},
    {"low before high", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"two highs, then a low: the second pairs", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
};

TEST(Unicode, LoneSurrogatesBecomeReplacementCharacters) {
    for (const LoneSurrogate& c : LONE_SURROGATES) EXPECT_EQ(utf8OfUtf16(c.utf16), c.utf8) << c.what;
}

}  // namespace
}  // namespace fs
