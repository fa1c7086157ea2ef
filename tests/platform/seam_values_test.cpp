/*
 * Pins the fixed tables that translate between the port's own enums and the numbers a Win32
 * desktop uses for message box styles, box answers and system colours, and the folding of designer
 * pointer shapes into pointers. Most tests walk a local table through one conversion function,
 * with the expected values written out as literals, so a changed enum order or a mistyped constant
 * shows up here. No window or platform object is made and no state passes from test to test.
 */
#include "platform/seam_values.h"
#include "platform/win32_encoding.h"

#include <gtest/gtest.h>

namespace fs {
namespace {

// The numbers MessageBoxW takes: the styles the programs use, as their designers wrote them.
TEST(MessageBoxStyle, TheProgramsStylesAreTheSystemsNumbers) {
    // In hexadecimal these are 0x10, 0x30 and 0x40: an icon alone, with the OK button adding
    // nothing because its value is 0.
    EXPECT_EQ(win32MessageBoxFlags(MessageStyle::Stop), 16u);
    EXPECT_EQ(win32MessageBoxFlags(MessageStyle::Exclamation), 48u);
    EXPECT_EQ(win32MessageBoxFlags(MessageStyle::Information), 64u);
    // 65572 is 0x10024: 0x10000 for the foreground flag, 0x20 for the question icon and 0x4 for
    // the Yes and No buttons.
    EXPECT_EQ(win32MessageBoxFlags(MessageStyle::QuestionYesNoFront), 65572u);
}

// The buttons fill the lowest hexadecimal digit, the icon the next one, and the foreground flag is
// 0x10000, so the parts add up without touching each other. Stop with Yes and No in the foreground
// is 0x10 + 0x4 + 0x10000 = 0x10014. Rows with a single part come beside mixed ones, so a part
// that leaked into another's bits would fail.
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

// The numbers MessageBoxW returns (IDOK 1 .. IDNO 7) read back as the answer they name, and
// fixturesim's --answer takes the same numbers.
TEST(BoxAnswer, EachAnswerIsTheSystemsButtonNumberAndBack) {
    const struct {
        BoxAnswer answer;
        int code;
    } cases[] = {{BoxAnswer::Ok, 1},    {BoxAnswer::Cancel, 2}, {BoxAnswer::Abort, 3}, {BoxAnswer::Retry, 4},
                 {BoxAnswer::Ignore, 5}, {BoxAnswer::Yes, 6},    {BoxAnswer::No, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(win32AnswerCode(c.answer), c.code);
        EXPECT_EQ(boxAnswerOfWin32Code(c.code), c.answer) << c.code;
    }
    // 0 and 8 stand just outside the range 1 to 7. A number that names no button must give an
    // empty optional, not the nearest answer.
    for (int code : {0, 8, -1, 65536}) EXPECT_FALSE(boxAnswerOfWin32Code(code).has_value()) << code;
}

// Each set of buttons has one fixed answer for when nobody can press it: the refusing one where
// there is a choice, and Ok where Ok is all there is. With Yes, No and Cancel it is No, not
// Cancel.
TEST(BoxAnswer, ABoxNobodyCanPressAnswersWhatGoesNoFurther) {
    const struct {
        BoxButtons buttons;
        BoxAnswer answer;
    } cases[] = {{BoxButtons::Ok, BoxAnswer::Ok},          {BoxButtons::OkCancel, BoxAnswer::Cancel},
                 {BoxButtons::AbortRetryIgnore, BoxAnswer::Abort}, {BoxButtons::YesNoCancel, BoxAnswer::No},
                 {BoxButtons::YesNo, BoxAnswer::No},       {BoxButtons::RetryCancel, BoxAnswer::Cancel}};
    for (const auto& c : cases) {
        EXPECT_EQ(answerThatGoesNoFurther(c.buttons), c.answer) << static_cast<int>(c.buttons);
        // The fallback must be a button the box really has, or a caller would get an answer it
        // never offered.
        EXPECT_TRUE(offers(c.buttons, c.answer));
    }
    // These two keep offers honest: one that said yes to everything would pass the loop above.
    EXPECT_FALSE(offers(BoxButtons::YesNo, BoxAnswer::Ok));
    EXPECT_FALSE(offers(BoxButtons::Ok, BoxAnswer::Cancel));
}

// None has no system colour behind it and maps to -1, which is no index, so a caller must test for
// it before asking the system for a colour.
TEST(SystemColour, EachHasGetSysColorsIndex) {
    const struct {
        SystemColour colour;
        int index;
    } cases[] = {{SystemColour::None, -1},          {SystemColour::MenuBar, 4},        {SystemColour::Window, 5},
                 {SystemColour::MenuText, 7},       {SystemColour::WindowText, 8},     {SystemColour::Highlight, 13},
                 {SystemColour::HighlightText, 14}, {SystemColour::ButtonFace, 15},    {SystemColour::GreyText, 17},
                 {SystemColour::ButtonText, 18},    {SystemColour::InfoText, 23},      {SystemColour::InfoBackground, 24}};
    for (const auto& c : cases) EXPECT_EQ(win32ColourIndex(c.colour), c.index) << c.index;
}

// Every desktop shows the same pointer for a designer's shape: the ones no desktop draws apart
// (its icon shape, its second size-all shape, the default) fold into one.
TEST(Pointer, EachDesignerShapeShowsOnePointer) {
    const struct {
        MousePointer::Shape shape;
        Pointer pointer;
    } cases[] = {
        {MousePointer::Default, Pointer::Arrow},        {MousePointer::Arrow, Pointer::Arrow},
        {MousePointer::Cross, Pointer::Cross},          {MousePointer::IBeam, Pointer::IBeam},
        {MousePointer::Icon, Pointer::Arrow},           {MousePointer::SizeAll, Pointer::SizeAll},
        {MousePointer::SizeNESW, Pointer::SizeNESW},    {MousePointer::SizeNS, Pointer::SizeNS},
        {MousePointer::SizeNWSE, Pointer::SizeNWSE},    {MousePointer::SizeWE, Pointer::SizeWE},
        {MousePointer::UpArrow, Pointer::UpArrow},      {MousePointer::Hourglass, Pointer::Wait},
        {MousePointer::NoDrop, Pointer::NoDrop},        {MousePointer::ArrowHourglass, Pointer::ArrowWait},
        {MousePointer::ArrowQuestion, Pointer::ArrowQuestion}, {MousePointer::SizeAllArrows, Pointer::SizeAll},
        {MousePointer::Hand, Pointer::Hand},
    };
    // The shape is printed as a number because several rows expect the same pointer, and the
    // pointer alone would not tell which row failed.
    for (const auto& c : cases) EXPECT_EQ(pointerOf(c.shape), c.pointer) << static_cast<int>(c.shape);
}

}  // namespace
}  // namespace fs
