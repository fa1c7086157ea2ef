/*
 * Builds the start-up panel with its four labels and fills them from the product identity. The
 * constructor leaves the texts empty, writeTexts supplies them in a separate step, and end hides
 * the panel together with the labels on it.
 */
#include "saver/splash.h"

#include "platform/fonts.h"
#include "saver/window_parts.h"
#include "startup/product_identity.h"

namespace fs {

namespace {

const Colour kBlack = Colour::rgb(0, 0, 0);
const Colour kRed = Colour::rgb(255, 0, 0);
const Colour kLightGrey = Colour::rgb(192, 192, 192);

Element& declarePanel(Form& form) {
    Element& panel = form.add(ElementKind::Panel, "Picture1");
    panel.setBackColour(kLightGrey);
    panel.setBorder(false);
    // The label boxes are measured from this panel's corner: the credits end at 2640 + 495 = 3135,
    // exactly its bottom edge, so a taller credits box needs a taller panel.
    panel.setSize(4215, 3135);
    return panel;
}

}  // namespace

// The labels lie on the panel in this order, bottom to top.
Splash::Splash(Form& form)
    : panel(declarePanel(form)),
      presenter(declareLabel(form, &panel, "Label5", "", kBlack, verdana(11.25, true), {360, 0, 3615, 615},
                             Alignment::Centre, false)),
      title(declareLabel(form, &panel, "Label3", "", kRed, verdana(15.75, true), {120, 720, 2895, 1455},
                         Alignment::Left, true)),
      version(declareLabel(form, &panel, "Label4", "", kRed, verdana(26.25, true), {3120, 840, 975, 855},
                           Alignment::Centre, false)),
      credits(declareLabel(form, &panel, "Label10", "", kBlack, verdana(8.25), {120, 2640, 3975, 495},
                           Alignment::Left, true)) {}

void Splash::writeTexts() {
    using ID = ProductIdentity;
    title.setText(ID::SCREENSAVER_NAME);
    version.setText(ID::APP_VERSION);
    presenter.setText(ID::SCREENSAVER_COMPANY + " presents...");
    credits.setText(creditsLine());
}

// The splash timer can call this twice; hiding a hidden panel changes nothing.
void Splash::end() { panel.setVisible(false); }

std::string creditsLine() {
    using ID = ProductIdentity;
    return ID::CREDITS_NOTICE + " Written by " + ID::SCREENSAVER_AUTHOR + " - " + ID::FRIENDLY_URL;
}

}  // namespace fs
