/*
 * Builds two advertising panels on a form and lets one of them at a time take the place of the
 * saver's message and pictures. The declare functions lay out fixed texts on panels that start
 * hidden. Showing one stops messageTimer, clears the screen, picks a panel by a random draw and
 * starts promotionEndTimer; hiding undoes this and asks for the next message. The two timers are
 * switched in opposite directions, so messages do not advance by messageTimer while a panel is up.
 */
#include "saver/promotion_panels.h"

#include "saver/screen_saver_window.h"
#include "saver/window_parts.h"
#include "startup/product_identity.h"

namespace fs {

namespace {

using ID = ProductIdentity;

const Colour kBlack = Colour::rgb(0, 0, 0);
const Colour kDarkRed = Colour::rgb(192, 0, 0);
const Colour kBlue = Colour::rgb(0, 0, 255);

// Symbols of the Wingdings font, kept as their character codes.
const std::string kTelephone(1, static_cast<char>(40));
const std::string kDesktopComputer(1, static_cast<char>(58));
// Above 127, so where char is signed this holds -97; converting it to unsigned char gives back
// 159, the code wingdingsSymbol looks up.
const std::string kBullet(1, static_cast<char>(159));
// The pound sign in the Windows Latin-1 code page.
const std::string kPound(1, static_cast<char>(0xA3));

// Both panels share this fixed size, and the label boxes below are written to fit it: a text at
// left 360 with width 5055 ends exactly at 5415. Changing the size means going through those boxes
// again. The panel starts invisible and stays so until showPromotionPanel picks it.
Element& declarePanel(Form& form, const std::string& name, Colour background) {
    Element& panel = form.add(ElementKind::Panel, name);
    panel.setBackColour(background);
    panel.setBorder(false);
    panel.setVisible(false);
    panel.setSize(5415, 6735);
    return panel;
}

// Every text on a panel wraps within its box.
void text(Form& form, Element& panel, const std::string& name, const std::string& content, Colour colour,
          const Font& font, RectF box, Alignment alignment = Alignment::Left) {
    declareLabel(form, &panel, name, content, colour, font, box, alignment, true);
}

}  // namespace

// Boxes are left, top, width and height, measured within the panel, so moving the panel is enough
// to place its texts. The last box ends at 6120 + 615 = 6735, the panel's full height, which
// leaves no room for another line below it.
Element& declareCallsPanel(Form& form) {
    Element& p = declarePanel(form, "Picture2", Colour::rgb(255, 255, 0));
    text(form, p, "Label13", kTelephone, kBlack, wingdings(48), {120, 120, 1215, 975});
    text(form, p, "Label6", "Cheap International Phone Calls!", kDarkRed, verdana(20.25), {1080, 120, 4455, 1095},
         Alignment::Centre);
    text(form, p, "Label7",
         "You can now phone most of Europe, USA, Canada, Australia, New Zealand and more for the price of a "
         "national call! ",
         kBlack, verdana(12), {120, 1320, 5175, 975});
    // These three lines sit 240 twips apart in boxes 375 high, so the boxes overlap: the first
    // reaches 2280 + 375 = 2655, past the next top at 2520. Each text must therefore stay short
    // enough for one line.
    text(form, p, "Label8", "No credit card needed", kBlue, verdana(12, true), {1200, 2280, 3375, 375});
    text(form, p, "Label9", "No account to open", kBlue, verdana(12, true), {1320, 2520, 2775, 375});
    text(form, p, "Label11", "No bill from us", kBlue, verdana(12, true), {1680, 2760, 2775, 375});
    text(form, p, "Label14", "Just instant access, from any phone: landline or mobile.", kBlack, verdana(12, true),
         {720, 3120, 4335, 735});
    text(form, p, "Label15", "Here's how it works: ", kBlack, verdana(12), {120, 3840, 2655, 375});
    text(form, p, "Label16",
         "1. Dial " + ID::DIALIN_NUMBER + " (or, at weekends, " + ID::DIALIN_WEEKEND_NUMBER + ")", kBlack,
         verdana(12), {120, 4200, 5055, 495});
    text(form, p, "Label17", "2. Dial the full international number. ", kBlack, verdana(12), {120, 4800, 5055, 375});
    text(form, p, "Label18", "3. That's it: you're instantly connected! ", kBlack, verdana(12),
         {120, 5160, 5055, 375});
    // The same constant as in step 1, so the two places cannot show different numbers.
    text(form, p, "Label19", ID::DIALIN_NUMBER, kBlack, verdana(18, true), {960, 5520, 3375, 375});
    text(form, p, "Label20",
         "Try the service now, and visit " + ID::PUBLISHER_DOMAIN +
             "/uk for a full list of countries as well as tips and tricks. ",
         kBlack, verdana(9.75), {120, 6120, 5175, 615});
    return p;
}

Element& declareDialUpPanel(Form& form) {
    Element& p = declarePanel(form, "Picture3", Colour::rgb(128, 255, 128));
    text(form, p, "Label28", kDesktopComputer, kBlack, wingdings(48), {120, 120, 1215, 975});
    text(form, p, "Label34", "Local rate (0845) pay as you go Internet access", kDarkRed, verdana(15.75),
         {1200, 240, 4215, 855}, Alignment::Centre);
    text(form, p, "Label33",
         "Do you use pay-as-you-go Internet access (i.e. any Internet access that is not 'Anytime' or "
         "'unmetered')?",
         kBlack, verdana(12), {120, 1320, 5175, 975});
    text(form, p, "Label27", "If so, please consider switching to Marrowfen Internet! ", kBlack, verdana(12, true),
         {120, 2280, 5055, 615});
    // Each bullet is a label of its own because it needs the Wingdings font while its text uses
    // Verdana. The pair is tied together only by an equal top, so a row has to be moved in both
    // calls. Rows with two lines of text take 600 twips, the first, with one, 360.
    text(form, p, "Label26", kBullet, kBlack, wingdings(12), {120, 3000, 255, 375});
    text(form, p, "Label30", "Fast, reliable ISP (no engaged tones!)", kBlack, verdana(12), {360, 3000, 5055, 375});
    text(form, p, "Label31", kBullet, kBlack, wingdings(12), {120, 3360, 255, 375});
    text(form, p, "Label32", "Very easy to set-up: no long forms to fill in! Only 3 minutes to get started!", kBlack,
         verdana(12), {360, 3360, 5055, 615});
    text(form, p, "Label36", kBullet, kBlack, wingdings(12), {120, 3960, 255, 375});
    // The pound sign goes in as the single byte 0xA3, so this string is not valid UTF-8 and has to
    // be read in that code page when drawn.
    text(form, p, "Label25",
         "National-rate support line, no rip off " + kPound + "1 per minute charges like many ISPs", kBlack,
         verdana(12), {360, 3960, 5055, 615});
    text(form, p, "Label37", kBullet, kBlack, wingdings(12), {120, 4560, 255, 375});
    text(form, p, "Label24", "Low cost local rate access, from 1p per minute", kBlack, verdana(12),
         {360, 4560, 5055, 495});
    text(form, p, "Label38", kBullet, kBlack, wingdings(12), {120, 5160, 255, 375});
    text(form, p, "Label23", "Supports more screensaver development", kBlack, verdana(12), {360, 5160, 5055, 375});
    text(form, p, "Label22", "To sign up....", kBlack, verdana(12, true), {120, 5520, 1935, 375});
    text(form, p, "Label21",
         "Either go to the screensaver's settings and click \"Install Marrowfen Internet\" or visit " +
             ID::PUBLISHER_DOMAIN + "/uk/ and be ready in 3 minutes! ",
         kBlack, verdana(9.75), {120, 5880, 5175, 735});
    return p;
}

// Hiding the pictures also hides the flag, which setPicturesVisible(true) does not bring back.
void ScreenSaverWindow::showPromotionPanel() {
    const SizeF screen = platform_.screenSizeTwips();
    messageTimer.setEnabled(false);
    jokeLabel.setVisible(false);
    setPicturesVisible(false);
    // One draw from the rotation's sequence, without reseeding.
    const int r = drawBelow(random_, 49) + 1;
    // A draw of 24 makes r 25 and picks the calls panel; a draw of 23 makes it 24 and picks the
    // dial-up one.
    Element& panel = r >= 25 ? callsPanel : dialUpPanel;
    panel.setVisible(true);
    // Centred on the screen as it measures now, on each showing: 15360 twips across gives a left
    // of (15360 - 5415) / 2 = 4972.5.
    panel.move((screen.width - panel.width()) / 2, (screen.height - panel.height()) / 2);
    promotionEndTimer.setEnabled(true);
}

// Which panel was picked is not remembered, so both are hidden; for the other one this changes
// nothing.
void ScreenSaverWindow::hidePromotionPanel() {
    callsPanel.setVisible(false);
    dialUpPanel.setVisible(false);
    jokeLabel.setVisible(true);
    promotionEndTimer.setEnabled(false);
    messageTimer.setEnabled(true);
    setPicturesVisible(true);
    showNextMessage();  // a fresh message as soon as the panel is gone
}

}  // namespace fs
