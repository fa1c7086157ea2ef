// The building blocks of the saver window's declaration. Each part adds its elements in drawing
// order (a later element lies above an earlier one, children above their panel).
#pragma once

#include <string>

#include "platform/fonts.h"
#include "platform/form.h"
#include "platform/platform.h"

namespace fs {

// A borderless, hidden picture showing `image` at its image's size.
Element& declarePicture(Form& form, Platform& platform, const std::string& name, const std::string& image);
// A borderless, hidden picture without an image, at its design size.
Element& declareBlankPicture(Form& form, const std::string& name, SizeF designSize);

// A label with a transparent background, in `container` at a fixed place and size.
Element& declareLabel(Form& form, Element* container, const std::string& name, const std::string& text,
                      Colour colour, const Font& font, RectF box, Alignment alignment, bool wordWrap);

}  // namespace fs
