/*
 * Turns one call into a configured label or picture and returns the form's reference to it, which
 * the caller keeps for later changes.
 */
#include "saver/window_parts.h"

namespace fs {

Element& declareLabel(Form& form, Element* container, const std::string& name, const std::string& text,
                      Colour colour, const Font& font, RectF box, Alignment alignment, bool wordWrap) {
    Element& label = form.add(ElementKind::Label, name, container);
    label.setText(text);
    label.setForeColour(colour);
    label.setTransparent(true);
    label.setFont(font);
    label.move(box.left, box.top);
    label.setSize(box.width, box.height);
    label.setAlignment(alignment);
    label.setWordWrap(wordWrap);
    return label;
}

Element& declarePicture(Form& form, Platform& platform, const std::string& name, const std::string& image) {
    Element& picture = form.add(ElementKind::Picture, name);
    picture.setBorder(false);
    picture.setVisible(false);
    picture.setImage(image);
    // The size is asked for in twips, the unit of the window's layout, so a replaced image brings
    // its own size along.
    const SizeF size = platform.imageSizeTwips(image);
    picture.setSize(size.width, size.height);
    return picture;
}

// With no image to take a size from, the caller supplies one, 2250 by 2250 twips for PicFlag.
Element& declareBlankPicture(Form& form, const std::string& name, SizeF designSize) {
    Element& picture = form.add(ElementKind::Picture, name);
    picture.setBorder(false);
    picture.setVisible(false);
    picture.setSize(designSize.width, designSize.height);
    return picture;
}

}  // namespace fs
