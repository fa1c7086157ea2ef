// The faces the programs' windows are designed in.
#pragma once

#include "platform/platform.h"

namespace fs {

inline Font verdana(double size, bool bold = false, bool underline = false) {
    return Font{"Verdana", size, bold, underline};
}

inline Font wingdings(double size) { return Font{"Wingdings", size, false, false}; }

}  // namespace fs
