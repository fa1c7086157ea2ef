#include "platform/seam_values.h"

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

}  // namespace fs
