// The message rotation's shrink loop. The rotation itself is the saver window's showNextMessage
// (rotation.cpp), on the message timer.
#pragma once

#include <string>

#include "platform/form.h"

namespace fs {

// The size the rotation's shrink loop ends at for `text` in `font` (at its drawn size) on a
// window `windowWidth` twips wide: the largest, a whole number of points below the drawn size,
// at which the text is narrower than the window; the smallest size if none is.
double fittedFontSize(TextMeasurer& measurer, Font font, const std::string& text, double windowWidth);

}  // namespace fs
