// Values that cross the seam between the portable code and an adapter, in the port's own words:
// a message box's style and answer, a key, the modifiers and mouse buttons held, a pointer's
// shape, a system colour. Each adapter maps them to what its toolkit takes; the Win32 numbers of
// those that have one are in platform/win32_encoding, the one place that knows them.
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

// The styles the programs use.
namespace MessageStyle {
constexpr MessageBoxStyle Stop{BoxIcon::Stop, BoxButtons::Ok, false};
constexpr MessageBoxStyle Exclamation{BoxIcon::Exclamation, BoxButtons::Ok, false};
constexpr MessageBoxStyle Information{BoxIcon::Information, BoxButtons::Ok, false};
constexpr MessageBoxStyle QuestionYesNoFront{BoxIcon::Question, BoxButtons::YesNo, true};
}  // namespace MessageStyle

// The button that answered a message box.
enum class BoxAnswer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// Whether a box of these buttons offers this answer.
bool offers(BoxButtons buttons, BoxAnswer answer);
// The answer that goes no further: No where the box has it, else Cancel, else Abort, else OK.
// A box nobody can press (the program is over) answers it.
BoxAnswer answerThatGoesNoFurther(BoxButtons buttons);

// A key pressed. The portable code tells Return and Escape apart (a form's default and cancel
// buttons); every other key is Other, and what it types comes as a character.
enum class Key { Other, Return, Escape };

// The modifier keys held.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool operator==(const Modifiers& o) const { return shift == o.shift && control == o.control && alt == o.alt; }
};

// The mouse buttons held.
struct MouseButtons {
    bool left = false;
    bool right = false;
    bool middle = false;
    bool operator==(const MouseButtons& o) const { return left == o.left && right == o.right && middle == o.middle; }
};

// An element's pointer shape, numbered as the form designer numbers them (a form's declaration
// reads as the designer's). A plain enum inside a struct: the shape reads back as its number,
// but a bare number is no shape.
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

// The pointer a person sees: every designer shape resolved to one the desktops draw alike.
enum class Pointer { Arrow, Cross, IBeam, SizeAll, SizeNESW, SizeNS, SizeNWSE, SizeWE, UpArrow, Wait, NoDrop, ArrowWait, ArrowQuestion, Hand };

// The pointer an element of this shape shows: Default and the designer's icon shape are the
// arrow, and its two size-all shapes are one.
Pointer pointerOf(MousePointer::Shape shape);

// A colour the person chooses in the system's settings.
enum class SystemColour {
    None,  // not a system colour
    MenuBar,
    Window,
    MenuText,
    WindowText,
    Highlight,
    HighlightText,
    ButtonFace,
    GreyText,
    ButtonText,
    InfoText,
    InfoBackground,
};

}  // namespace fs
