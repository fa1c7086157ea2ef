#include "platform/win32_encoding.h"

namespace fs {

unsigned win32MessageBoxFlags(MessageBoxStyle style) {
    // MB_OK .. MB_RETRYCANCEL are 0 .. 5, in the order BoxButtons lists them.
    unsigned flags = static_cast<unsigned>(style.buttons);
    switch (style.icon) {
        case BoxIcon::None: break;
        case BoxIcon::Stop: flags |= 0x10; break;         // MB_ICONSTOP
        case BoxIcon::Question: flags |= 0x20; break;     // MB_ICONQUESTION
        case BoxIcon::Exclamation: flags |= 0x30; break;  // MB_ICONEXCLAMATION
        case BoxIcon::Information: flags |= 0x40; break;  // MB_ICONINFORMATION
    }
    if (style.foreground) flags |= 0x10000;  // MB_SETFOREGROUND
    return flags;
}

// IDOK 1, IDCANCEL 2, IDABORT 3, IDRETRY 4, IDIGNORE 5, IDYES 6, IDNO 7: in BoxAnswer's order.
int win32AnswerCode(BoxAnswer answer) { return static_cast<int>(answer) + 1; }

std::optional<BoxAnswer> boxAnswerOfWin32Code(int code) {
    if (code < 1 || code > 7) return std::nullopt;
    return static_cast<BoxAnswer>(code - 1);
}

int win32ColourIndex(SystemColour colour) {
    switch (colour) {
        case SystemColour::None: return -1;
        case SystemColour::MenuBar: return 4;          // COLOR_MENU
        case SystemColour::Window: return 5;           // COLOR_WINDOW
        case SystemColour::MenuText: return 7;         // COLOR_MENUTEXT
        case SystemColour::WindowText: return 8;       // COLOR_WINDOWTEXT
        case SystemColour::Highlight: return 13;       // COLOR_HIGHLIGHT
        case SystemColour::HighlightText: return 14;   // COLOR_HIGHLIGHTTEXT
        case SystemColour::ButtonFace: return 15;      // COLOR_BTNFACE
        case SystemColour::GreyText: return 17;        // COLOR_GRAYTEXT
        case SystemColour::ButtonText: return 18;      // COLOR_BTNTEXT
        case SystemColour::InfoText: return 23;        // COLOR_INFOTEXT
        case SystemColour::InfoBackground: return 24;  // COLOR_INFOBK
    }
    return -1;
}

}  // namespace fs
