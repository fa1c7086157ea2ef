// Values the portable code hands an adapter that only name a choice: a message box's style, a
// pointer's shape, a system colour. Each adapter maps the names to what its toolkit takes.
#pragma once

namespace fs {

enum class BoxIcon { None, Stop, Question, Exclamation, Information };
enum class BoxButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// A modal message box: its icon, its buttons, and whether it comes to the front over other
// programs' windows.
struct MessageBoxStyle {
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    bool foreground = false;
    bool operator==(const MessageBoxStyle& o) const {
        return icon == o.icon && buttons == o.buttons && foreground == o.foreground;
    }
};

// The style as MessageBoxW's flags: the buttons, an icon and MB_SETFOREGROUND. The simulated
// platform records the same number, so a recorded box reads as the system's call would.
unsigned win32MessageBoxFlags(MessageBoxStyle style);

// The styles the programs use.
namespace MessageStyle {
constexpr MessageBoxStyle Stop{BoxIcon::Stop, BoxButtons::Ok, false};
constexpr MessageBoxStyle Exclamation{BoxIcon::Exclamation, BoxButtons::Ok, false};
constexpr MessageBoxStyle Information{BoxIcon::Information, BoxButtons::Ok, false};
constexpr MessageBoxStyle QuestionYesNoFront{BoxIcon::Question, BoxButtons::YesNo, true};
}  // namespace MessageStyle

// Buttons a message box returns.
namespace MessageAnswer {
constexpr int Ok = 1;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace MessageAnswer

// An element's pointer shape, numbered as the form designer numbers them. A plain enum inside a
// struct: the shape reads back as its number, but a bare number is no shape.
struct MousePointer {
    enum Shape : int {
        Default = 0,
        Arrow = 1,
        Cross = 2,
        IBeam = 3,
        Icon = 4,
        SizeAll = 5,
        SizeNESW = 6,
        SizeNS = 7,
        SizeNWSE = 8,
        SizeWE = 9,
        UpArrow = 10,
        Hourglass = 11,
        NoDrop = 12,
        ArrowHourglass = 13,
        ArrowQuestion = 14,
        SizeAllArrows = 15,  // the designer's second size-all shape
        Hand = 99,
    };
};

// A colour the person chooses in the system's settings, by the system's own index.
struct SystemColour {
    enum Index : int {
        MenuBar = 4,
        Window = 5,
        MenuText = 7,
        WindowText = 8,
        Highlight = 13,
        HighlightText = 14,
        ButtonFace = 15,
        GreyText = 17,
        ButtonText = 18,
        InfoText = 23,
        InfoBackground = 24,
    };
};

}  // namespace fs
