/*
 * Describes message boxes and resolves designer pointer shapes, through plain switches that hold
 * no state. The table in offers is what says which answers a set of buttons has;
 * answerThatGoesNoFurther probes that table instead of keeping its own, so a set of buttons is
 * described once.
 */
#include "platform/seam_values.h"

#include <initializer_list>

namespace fs {

bool offers(BoxButtons buttons, BoxAnswer answer) {
    switch (buttons) {
        case BoxButtons::Ok: return answer == BoxAnswer::Ok;
        case BoxButtons::OkCancel: return answer == BoxAnswer::Ok || answer == BoxAnswer::Cancel;
        case BoxButtons::AbortRetryIgnore:
            return answer == BoxAnswer::Abort || answer == BoxAnswer::Retry || answer == BoxAnswer::Ignore;
        case BoxButtons::YesNoCancel:
            return answer == BoxAnswer::Yes || answer == BoxAnswer::No || answer == BoxAnswer::Cancel;
        case BoxButtons::YesNo: return answer == BoxAnswer::Yes || answer == BoxAnswer::No;
        case BoxButtons::RetryCancel: return answer == BoxAnswer::Retry || answer == BoxAnswer::Cancel;
    }
    // Reached only by a value that is no enumerator, as each case above returns.
    return false;
}

BoxAnswer answerThatGoesNoFurther(BoxButtons buttons) {
    // The order of this list is the preference: YesNoCancel offers both No and Cancel and gives
    // No, RetryCancel gives Cancel, AbortRetryIgnore gives Abort.
    for (BoxAnswer a : {BoxAnswer::No, BoxAnswer::Cancel, BoxAnswer::Abort})
        if (offers(buttons, a)) return a;
    // Of the named button sets only Ok gets here, having none of the three.
    return BoxAnswer::Ok;
}

Pointer pointerOf(MousePointer::Shape shape) {
    switch (shape) {
        case MousePointer::Cross: return Pointer::Cross;
        case MousePointer::IBeam: return Pointer::IBeam;
        case MousePointer::SizeAll:
        case MousePointer::SizeAllArrows: return Pointer::SizeAll;
        case MousePointer::SizeNESW: return Pointer::SizeNESW;
        case MousePointer::SizeNS: return Pointer::SizeNS;
        case MousePointer::SizeNWSE: return Pointer::SizeNWSE;
        case MousePointer::SizeWE: return Pointer::SizeWE;
        case MousePointer::UpArrow: return Pointer::UpArrow;
        case MousePointer::Hourglass: return Pointer::Wait;
        case MousePointer::NoDrop: return Pointer::NoDrop;
        case MousePointer::ArrowHourglass: return Pointer::ArrowWait;
        case MousePointer::ArrowQuestion: return Pointer::ArrowQuestion;
        case MousePointer::Hand: return Pointer::Hand;
        case MousePointer::Default:
        case MousePointer::Arrow:
        // Listed rather than left to a default label, so that a compiler can warn when a new shape
        // has no case.
        case MousePointer::Icon: break;
    }
    return Pointer::Arrow;
}

}  // namespace fs
