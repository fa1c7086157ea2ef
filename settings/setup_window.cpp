/*
 * Lays out the settings window and runs it: one delay to edit, some web actions, and two promotion
 * panels that take turns in the same place. startSettingsMode reads the stored settings, builds
 * the window, which attaches its handlers, and has load copy the settings into the controls before
 * the form is shown. The delay box is free text until OK checks it; an accepted delay goes both to
 * the shared settings object and to the settings file. OK and Cancel both finish by closing the
 * form through unload.
 */
#include "settings/setup_window.h"

#include "platform/fonts.h"
#include "settings/web_actions.h"
#include "startup/delay.h"
#include "startup/number_reading.h"
#include "startup/product_identity.h"
#include "startup/text.h"

namespace fs {

using ID = ProductIdentity;

namespace {

const Colour kRed = Colour::rgb(255, 0, 0);
const Colour kBlue = Colour::rgb(0, 0, 255);
const Colour kBlack = Colour::rgb(0, 0, 0);
const Colour kYellow = Colour::rgb(255, 255, 0);
const Colour kLightGreen = Colour::rgb(128, 255, 128);
// These two come from the system's colours rather than fixed values, so the window's background
// and main text match the desktop.
const Colour kMenu = Colour::systemColour(SystemColour::MenuBar);
const Colour kWindowText = Colour::systemColour(SystemColour::WindowText);

// Adds an element at a place measured from the corner of `in`, or from the form's when `in` is
// null. A label at 120 on a panel at 6840 therefore stands 6960 twips from the form's left edge.
Element& place(Form& form, ElementKind kind, const char* name, Element* in, double left, double top, double width,
               double height) {
    Element& e = form.add(kind, name, in);
    e.move(left, top);
    e.setSize(width, height);
    return e;
}

// A fixed-size label draws no background of its own and wraps its text at its width.
Element& label(Form& form, const char* name, Element* in, double left, double top, double width, double height,
               const std::string& text, const Font& font) {
    Element& e = place(form, ElementKind::Label, name, in, left, top, width, height);
    e.setText(text);
    e.setFont(font);
    e.setTransparent(true);
    e.setWordWrap(true);
    return e;
}

// A button with an access key in its caption.
Element& button(Form& form, const char* name, Element* in, double left, double top, double width, double height,
                const std::string& caption, const Font& font, const std::string& toolTip) {
    Element& e = place(form, ElementKind::Button, name, in, left, top, width, height);
    e.setText(caption);
    // The ampersand in a caption marks the letter after it as the key, so "Check for &upgrades"
    // answers to U.
    e.setAccessKeys(true);
    e.setFont(font);
    e.setToolTip(toolTip);
    return e;
}

// Gives an existing label the look of a link. The font is copied and only its underline changed,
// so the family, size and weight chosen by the caller stay. The click itself is attached later, in
// the SetupWindow constructor.
Element& link(Element& e, MousePointer::Shape pointer, const std::string& toolTip) {
    Font f = e.font();
    f.underline = true;
    e.setFont(f);
    e.setForeColour(kBlue);
    e.setMousePointer(pointer);
    e.setToolTip(toolTip);
    return e;
}

}  // namespace

// Creates every control with its fixed text and place, and returns references to those the window
// works with afterwards. The width is used up exactly: the panels start at 6840 and are 3255 wide,
// which ends at 10095, the form's width. Widening a panel means widening the form too.
SetupControls layoutSetupWindow(Form& form) {
    form.setSize(10095, 4875);
    form.setBackColour(kMenu);
    form.setBorderStyle(BorderStyle::FixedSingle);
    form.setTitleButtons(true, false);
    form.setIcon("fixturesaver");
    // Runs from the start, so the panels change places every 20 seconds.
    Timer& panelTimer = form.addTimer("Timer1", 20000, true);

    // The dial-up panel, hidden until the first turn.
    Element& dialUp = place(form, ElementKind::Panel, "Picture2", nullptr, 6840, 0, 3255, 4935);
    dialUp.setBackColour(kLightGreen);
    dialUp.setBorder(false);
    dialUp.setVisible(false);
    Element& installer = button(form, "Command2", &dialUp, 120, 4320, 3015, 495, "&Install Marrowfen Internet now!",
                                verdana(9), "Switch to Marrowfen pay-as-you-go");
    label(form, "Label28", &dialUp, 120, 0, 3015, 735, "Pay-as-you-go Dial-Up Internet Access", verdana(12, true))
        .setAlignment(Alignment::Centre);
    // This box starts at 600, inside the heading's, which reaches down to 735. Neither label draws
    // a background, so the overlap hides nothing; an opaque label here would cover the heading's
    // lower edge.
    label(form, "Label27", &dialUp, 120, 600, 2895, 1335,
          "Support Marrowfen UK by using our low cost 0845 (local rate) dial-up Internet access. Use it yourself "
          "and tell your mates about it!",
          verdana(9.75));
    label(form, "Label26", &dialUp, 480, 1920, 2055, 255, "No forms to fill in!", verdana(9.75, true)).setForeColour(kRed);
    label(form, "Label25", &dialUp, 480, 2160, 2655, 255, "Fast, reliable ISP.", verdana(9.75, true)).setForeColour(kRed);
    label(form, "Label24", &dialUp, 120, 2400, 3015, 255, "National rate tech support.", verdana(9.75, true))
        .setForeColour(kRed);
    Element& easy = label(form, "Label23", &dialUp, 120, 2640, 2895, 495, "Only takes 3 minutes to install, very easy!",
                          verdana(9.75, true));
    easy.setForeColour(kBlack);
    easy.setAlignment(Alignment::Centre);
    Element& dialUpLink = link(label(form, "Label18", &dialUp, 120, 3240, 3135, 375,
                                     "Visit " + ID::PUBLISHER_DOMAIN + "/uk/", verdana(9.75, true)),
                               MousePointer::UpArrow, "Click here to sign up to Marrowfen Internet");
    // The designer's box (3255 wide) ran 120 twips past the panel, whose edge cut its lines;
    // it ends at the panel's edge, so the text wraps where it shows.
    label(form, "Label17", &dialUp, 120, 3480, 3135, 735,
          "to sign up to Marrowfen Internet. It only takes 3 minutes! Or just click the button:", verdana(9));

    // The calls panel, shown first.
    Element& calls = place(form, ElementKind::Panel, "Picture1", nullptr, 6840, 0, 3255, 4935);
    // This panel fills the same box as the dial-up panel and is left visible while that one is
    // hidden. swapPanels relies on this starting state of exactly one visible panel.
    calls.setBackColour(kYellow);
    calls.setBorder(false);
    // The labels of this panel are declared from the bottom up. That order decides only which lies
    // on top; where each one stands comes from its coordinates.
    label(form, "Label16", &calls, 120, 4440, 2895, 375, "for full list of countries as well as mobile tips and tricks!",
          verdana(8.25));
    // The address is only the label's text. A click passes the key "cheapcalls" to
    // openTrackedLink, so editing the text does not change what is opened.
    Element& callsLink = link(label(form, "Label15", &calls, 120, 4200, 3135, 375,
                                    "Visit " + ID::PUBLISHER_DOMAIN + "/cheapcalls/", verdana(8.25, true)),
                              MousePointer::Arrow, "Click here to go to the Cheap Calls web site!");
    label(form, "Label14", &calls, 120, 3840, 2895, 255, "3. That's it--you're connected!", verdana(8.25));
    label(form, "Label13", &calls, 120, 3360, 2895, 495, "2. Dial your international number as normal. ", verdana(8.25));
    label(form, "Label12", &calls, 120, 2880, 2895, 495,
          "1. Dial " + ID::DIALIN_NUMBER + " (or, at weekends " + ID::DIALIN_WEEKEND_NUMBER + ")", verdana(8.25));
    label(form, "Label11", &calls, 120, 2640, 2895, 255, "Here's how it works: ", verdana(8.25));
    label(form, "Label10", &calls, 360, 2280, 2655, 255, "Just instant access! ", verdana(9.75, true)).setForeColour(kBlack);
    label(form, "Label9", &calls, 600, 2040, 2655, 255, "No bill from us!", verdana(9.75, true)).setForeColour(kRed);
    label(form, "Label8", &calls, 360, 1800, 2655, 255, "No account to open!", verdana(9.75, true)).setForeColour(kRed);
    label(form, "Label7", &calls, 240, 1560, 2655, 255, "No credit card needed!", verdana(9.75, true)).setForeColour(kRed);
    label(form, "Label4", &calls, 120, 600, 2895, 855,
          "Call abroad to most of Europe, USA, Canada, Australia, New Zealand and more for the price of a national "
          "call.",
          verdana(8.25));
    label(form, "Label3", &calls, 120, 0, 2895, 735, "Cheap International Phone Calls", verdana(12, true))
        .setAlignment(Alignment::Centre);

    // The setting and the web features.
    Element& settingsFrame = place(form, ElementKind::Frame, "Frame2", nullptr, 120, 1080, 6615, 3255);
    settingsFrame.setText("Screensaver settings");
    settingsFrame.setFont(verdana(9.75, true));
    settingsFrame.setBackColour(kMenu);
    settingsFrame.setForeColour(kWindowText);
    // This frame lies inside the settings frame, so offsets add up: the upgrade button's top is
    // 1080 + 1560 + 480 = 3120 twips down the form. Moving the outer frame moves everything in
    // both.
    Element& webFrame = place(form, ElementKind::Frame, "Frame1", &settingsFrame, 120, 1560, 6375, 1575);
    webFrame.setText("Cool Web Features!");
    webFrame.setFont(verdana(9.75));
    webFrame.setForeColour(kRed);
    webFrame.setBackColour(kMenu);  // as the frame around it
    Element& site = button(form, "Command5", &webFrame, 3360, 480, 2655, 735, "&Visit Marrowfen Football Zone",
                           verdana(9), "Visit Marrowfen for lots of great jokes, screensavers and more");
    // As wide as its neighbour: at the designer's 2295 some systems wrap the caption into three
    // lines, and the third is cut at the bottom.
    Element& upgrade = button(form, "Command4", &webFrame, 360, 480, 2655, 735,
                              "Check for &upgrades (update fixture list)", verdana(9),
                              "Update your fixture list and screensaver");
    // Accepts any text while typing; the range is checked only when OK is pressed.
    Element& delay = place(form, ElementKind::TextBox, "Text1", &settingsFrame, 120, 600, 855, 375);
    delay.setFont(verdana(9.75));
    delay.setToolTip("Enter delay in seconds");
    label(form, "Label5", &settingsFrame, 120, 240, 6255, 255,
          "Enter the delay between each fixture and team fact/trivia:  ", verdana(9.75))
        .setForeColour(kWindowText);
    Element& hint = label(form, "Label6", &settingsFrame, 1080, 600, 5415, 735,
                          "This is measured in seconds. Enter a number between 2 and 30. Most people choose something "
                          "around 7 seconds.",
                          verdana(9.75));
    // label() made this transparent, which is undone here so that the background colour set next
    // is drawn.
    hint.setTransparent(false);
    hint.setBackColour(kMenu);
    hint.setForeColour(kWindowText);

    // OK and Cancel in the platform's default dialog font. Escape presses Cancel; nothing is
    // pressed by Enter.
    Element& ok = button(form, "Command1", nullptr, 1800, 4440, 1215, 375, "&OK", Font{},
                         "Save settings and return to control panel");
    Element& cancel =
        button(form, "Command3", nullptr, 3240, 4440, 1335, 375, "&Cancel", Font{}, "Leave settings unchanged");
    form.cancelButton = &cancel;
    form.defaultButton = nullptr;

    // Name and version, set at load.
    Element& name = place(form, ElementKind::Label, "Label1", nullptr, 120, 120, 5895, 855);
    name.setFont(verdana(15.75, true));
    name.setForeColour(kRed);
    // The name and version are built with place() rather than label(), which would have made them
    // transparent, so they are given a background to match the form's.
    name.setBackColour(kMenu);
    name.setWordWrap(true);
    Element& version = place(form, ElementKind::Label, "Label2", nullptr, 6000, 120, 735, 615);
    version.setFont(verdana(12, true));
    version.setForeColour(kRed);
    version.setBackColour(kMenu);
    version.setAlignment(Alignment::Centre);
    version.setWordWrap(true);

    // The values are matched by position, and most are element references, so two swapped entries
    // would still compile and attach handlers to the wrong controls. Keep this order in step with
    // the fields of SetupControls.
    return SetupControls{panelTimer, dialUp, installer, dialUpLink, calls, callsLink, upgrade,
                         site, delay, ok, cancel, name, version};
}

// The limits are written out here and again in the hint beside the box, while the test itself is
// delayAccepted. A changed range has to be changed in all three.
std::string invalidDelayText() {
    return "The delay you entered was invalid. Please enter a delay between 2 and 30 seconds.";
}

std::string invalidDelayTitle() { return ID::SCREENSAVER_NAME; }

std::string couldNotWriteTitle() { return ID::SCREENSAVER_NAME + ": couldn't open file!"; }

std::string couldNotWriteText() {
    return ID::SCREENSAVER_NAME + " could not write to the settings file " + ID::CONFIG_FILE + "." + CRLF + CRLF +
           "Please contact " + ID::SCREENSAVER_COMPANY + " for support: " + CRLF + CRLF + "Web: " + ID::SITE_URL +
           CRLF + "E-mail: " + ID::SUPPORT_EMAIL;
}

// The layout needs a finished form, and members are built in the order the class declares them, so
// form_ has to stay declared before controls_.
SetupWindow::SetupWindow(Platform& platform, SaverSettings& settings)
    : platform_(platform),
      settings_(settings),
      form_("setupWindow", platform),
      controls_(layoutSetupWindow(form_)) {
    // Each handler holds a plain pointer to this object, so the window must stay at one address
    // and outlive any event its form can still deliver.
    controls_.okButton.onClick = [this] { onOk(); };
    controls_.cancelButton.onClick = [this] { onCancel(); };
    controls_.installerButton.onClick = [this] { onInstallerLaunch(); };
    controls_.upgradeButton.onClick = [this] { onUpgradeCheck(); };
    controls_.siteButton.onClick = [this] { onSiteVisit(); };
    controls_.callsLink.onClick = [this] { onCallsLink(); };
    controls_.dialUpLink.onClick = [this] { onDialUpLink(); };
    controls_.panelTimer.onTimer = [this] { swapPanels(); };
}

// Fills in what the layout left empty. The settings must have been read before this runs, since
// the delay box takes its text from them once and does not follow later changes.
void SetupWindow::load() {
    form_.move(0, 0);
    controls_.nameLabel.setText(ID::SCREENSAVER_NAME);
    controls_.versionLabel.setText(ID::APP_VERSION);
    form_.setCaption(ID::SCREENSAVER_NAME + " Setup");
    controls_.delayBox.setText(settings_.delaySeconds);
}

// Checks the entry, stores it and closes the window. A refused entry returns early: the window
// stays open with the typed text still in the box, and neither the settings nor the file is
// touched.
void SetupWindow::onOk() {
    const std::string typed = controls_.delayBox.text();
    const double seconds = readLeadingNumber(typed);
    if (!delayAccepted(seconds)) {
        platform_.messageBox(invalidDelayText(), invalidDelayTitle(), MessageStyle::Exclamation);
        return;
    }
    // Memory gets the text made from the number that was read, not the raw entry, so anything
    // using these settings from here on sees a delay that passed the check.
    settings_.delaySeconds = delayText(seconds);
    // The file keeps the entry as typed; the saver reads it back the same way.
    if (!saveConfigFile(settingsFolders(platform_), typed))
        platform_.messageBox(couldNotWriteText(), couldNotWriteTitle(), MessageStyle::Exclamation);
    // Reached after a failed write as well: once the message is dismissed the window closes, and
    // the new delay remains in memory but not in the file.
    unload();
}

// The typed text is simply dropped; the settings object is written only by onOk.
void SetupWindow::onCancel() { unload(); }

// Looks at the calls panel alone and sets both from it. The visible panel is hidden before the
// other is shown, so the two are never up together: dial-up appears after 20 seconds, calls again
// after 40.
void SetupWindow::swapPanels() {
    Element& calls = controls_.callsPanel;
    Element& dialUp = controls_.dialUpPanel;
    if (calls.visible()) {
        calls.setVisible(false);
        dialUp.setVisible(true);
    } else {
        dialUp.setVisible(false);
        calls.setVisible(true);
    }
}

void SetupWindow::onInstallerLaunch() { installerLaunch(platform_); }
void SetupWindow::onUpgradeCheck() { upgradeCheck(platform_, form_); }
void SetupWindow::onSiteVisit() { siteVisit(platform_, form_); }
// The two links share one function and differ only in the key they pass.
void SetupWindow::onCallsLink() { openTrackedLink(platform_, form_, "cheapcalls"); }
void SetupWindow::onDialUpLink() { openTrackedLink(platform_, form_, "internet"); }

// Closes the form but does not destroy this object, which belongs to whoever holds the pointer
// from startSettingsMode.
void SetupWindow::unload() { platform_.closeForm(form_); }

// The file is read before load, so the box opens with the stored delay. The caller must keep the
// returned window for as long as the form is in use, because the form and its handlers live inside
// it.
std::unique_ptr<SetupWindow> startSettingsMode(Platform& platform, SaverSettings& settings) {
    readConfigFile(settingsFolders(platform), settings);
    auto window = std::make_unique<SetupWindow>(platform, settings);
    window->load();
    platform.showForm(window->form());
    return window;
}

}  // namespace fs
