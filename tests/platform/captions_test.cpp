// The caption rule: equal regardless of case, Windows-1252's accented letters included, and
// otherwise exact.
#include "platform/captions.h"

#include <gtest/gtest.h>

namespace fs {
namespace {

TEST(SameCaption, IgnoresCaseOfEveryWindows1252LetterAndNothingElse) {
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"Screensaver Main Form", "screensaver main form", true},
        {"Screensaver Main Form", "Screensaver Main Form 2", false},
        {"Screensaver Main Form", "Screensaver Main Form ", false},
        {"", "", true},
        {"\xC9t\xE9", "\xE9T\xC9", true},            // Été, éTÉ
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", true},  // ŠŒŽŸ, šœžÿ
        {"\xD7", "\xF7", false},                        // × and ÷ are no letters
        {"\xDF", "\xFF", false},                        // ß has no capital here
        {"[", "{", false},                                // 0x5B and 0x7B differ by 0x20 too
        {"@", "`", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(sameCaption(c.a, c.b), c.same);
        EXPECT_EQ(sameCaption(c.b, c.a), c.same);
    }
}

}  // namespace
}  // namespace fs
