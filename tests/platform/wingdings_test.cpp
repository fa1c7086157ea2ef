#include "platform/wingdings.h"

#include <gtest/gtest.h>

namespace fs {
namespace {

// The symbols of the saver's panels, and a few of those a text could hold besides.
TEST(Wingdings, CodesHaveSymbolsOfTheSameMeaning) {
    const struct {
        unsigned char code;
        char32_t symbol;
        char16_t inBmp;
    } cases[] = {
        {40, U'\U0001F57F', u'\u260E'},  // telephone
        {58, U'\U0001F5B3', u'\u2328'},  // desktop computer
        {159, U'\u2022', u'\u2022'},     // bullet
        {108, U'\u25CF', u'\u25CF'},     {110, U'\u25A0', u'\u25A0'},  {252, U'\u2714', u'\u2714'},
        {33, U'\u270F', u'\u270F'},      {60, U'\U0001F4BE', 0},        // floppy disk: nothing near in the BMP
        {32, 0, 0},                      {0, 0, 0},                     {255, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wingdingsSymbol(c.code), c.symbol) << int(c.code);
        EXPECT_EQ(wingdingsSymbolInBmp(c.code), c.inBmp) << int(c.code);
    }
}

TEST(Wingdings, EveryBmpAnswerIsOneUnitAndStandsForACodeWithASymbol) {
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        const char32_t symbol = wingdingsSymbol(c);
        const char16_t inBmp = wingdingsSymbolInBmp(c);
        if (!symbol) {
            EXPECT_EQ(inBmp, 0) << code;
        } else if (symbol <= 0xFFFF) {
            EXPECT_EQ(char32_t{inBmp}, symbol) << code;
        }
        EXPECT_FALSE(inBmp >= 0xD800 && inBmp <= 0xDFFF) << code;
    }
}

}  // namespace
}  // namespace fs
