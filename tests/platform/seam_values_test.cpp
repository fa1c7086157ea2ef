#include "platform/seam_values.h"

#include <gtest/gtest.h>

namespace fs {
namespace {

// The numbers MessageBoxW takes: the styles the programs use, as their designers wrote them.
TEST(MessageBoxStyle, TheProgramsStylesAreTheSystemsNumbers) {
    EXPECT_EQ(win32MessageBoxFlags(MessageStyle::Stop), 16u);
    EXPECT_EQ(win32MessageBoxFlags(MessageStyle::Exclamation), 48u);
    EXPECT_EQ(win32MessageBoxFlags(MessageStyle::Information), 64u);
    EXPECT_EQ(win32MessageBoxFlags(MessageStyle::QuestionYesNoFront), 65572u);
}

TEST(MessageBoxStyle, EachPartHasItsOwnBits) {
    const struct {
        MessageBoxStyle style;
        unsigned flags;
    } cases[] = {
        {{BoxIcon::None, BoxButtons::Ok, false}, 0x0},
        {{BoxIcon::None, BoxButtons::OkCancel, false}, 0x1},
        {{BoxIcon::None, BoxButtons::AbortRetryIgnore, false}, 0x2},
        {{BoxIcon::None, BoxButtons::YesNoCancel, false}, 0x3},
        {{BoxIcon::None, BoxButtons::YesNo, false}, 0x4},
        {{BoxIcon::None, BoxButtons::RetryCancel, false}, 0x5},
        {{BoxIcon::Stop, BoxButtons::RetryCancel, false}, 0x15},
        {{BoxIcon::Question, BoxButtons::YesNoCancel, false}, 0x23},
        {{BoxIcon::Exclamation, BoxButtons::OkCancel, false}, 0x31},
        {{BoxIcon::Information, BoxButtons::AbortRetryIgnore, false}, 0x42},
        {{BoxIcon::None, BoxButtons::Ok, true}, 0x10000},
        {{BoxIcon::Stop, BoxButtons::YesNo, true}, 0x10014},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win32MessageBoxFlags(c.style), c.flags)
            << static_cast<int>(c.style.icon) << " " << static_cast<int>(c.style.buttons) << " " << c.style.foreground;
}

}  // namespace
}  // namespace fs
