// The parts of ScreenSaverWindow's declaration, each adding its elements in drawing order
// (a later element lies above an earlier one, children above their panel).
#pragma once

#include <string>

#include "platform/fonts.h"
#include "platform/form.h"
#include "platform/platform.h"

namespace fs {

// Picture1 and its four labels; the texts come with load().
Element& declareSplash(Form& form);

// A borderless, hidden picture showing `image` at its image's size.
Element& declarePicture(Form& form, Platform& platform, const std::string& name, const std::string& image);
// A borderless, hidden picture without an image, at its design size.
Element& declareBlankPicture(Form& form, const std::string& name, SizeF designSize);

// The two promotion panels with everything on them.
Element& declarePicture2(Form& form);
Element& declarePicture3(Form& form);

// A label with a transparent background, in `container` at a fixed place and size.
Element& declareLabel(Form& form, Element* container, const std::string& name, const std::string& text,
                      Colour colour, const Font& font, RectF box, Alignment alignment, bool wordWrap);

}  // namespace fs
