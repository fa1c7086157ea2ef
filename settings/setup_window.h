// SetupWindow (the form "setupWindow"): the settings dialog. It edits the one setting (the
// delay between messages), offers the web features and shows two promotion panels that take
// turns every 20 seconds.
#pragma once

#include <memory>
#include <string>

#include "platform/form.h"
#include "platform/platform.h"
#include "startup/settings_files.h"

namespace fs {

// The controls the dialog's handlers reach, bound as the form is declared; the strings are the
// element names.
struct SetupControls {
    Timer& panelTimer;         // "Timer1": the two panels take turns
    Element& dialUpPanel;      // "Picture2"
    Element& installerButton;  // "Command2"
    Element& dialUpLink;       // "Label18"
    Element& callsPanel;       // "Picture1"
    Element& callsLink;        // "Label15"
    Element& upgradeButton;    // "Command4"
    Element& siteButton;       // "Command5"
    Element& delayBox;         // "Text1"
    Element& okButton;         // "Command1"
    Element& cancelButton;     // "Command3"
    Element& nameLabel;        // "Label1"
    Element& versionLabel;     // "Label2"
};

// Puts every control of the dialog on `form`, with its container, place, size, text, font
// and colours, and sets the window's own properties. No handlers.
SetupControls layoutSetupWindow(Form& form);

class SetupWindow {
public:
    SetupWindow(Platform& platform, SaverSettings& settings);
    SetupWindow(const SetupWindow&) = delete;
    SetupWindow& operator=(const SetupWindow&) = delete;

    Form& form() { return form_; }
    const Form& form() const { return form_; }

    // Event handlers, wired to the controls by the constructor.
    void load();
    void onOk();               // "Command1": check the delay, save it, close
    void onCancel();           // "Command3", and the Escape key
    void swapPanels();         // "Timer1": the two panels take turns
    void onInstallerLaunch();  // "Command2"
    void onUpgradeCheck();     // "Command4"
    void onSiteVisit();        // "Command5"
    void onCallsLink();        // "Label15": tracked link of the calls panel
    void onDialUpLink();       // "Label18": tracked link of the dial-up panel

private:
    void unload();

    Platform& platform_;
    SaverSettings& settings_;
    Form form_;
    const SetupControls controls_;
};

// The texts of the two messages the OK button may show.
std::string invalidDelayText();
std::string invalidDelayTitle();
std::string couldNotWriteText();
std::string couldNotWriteTitle();

// Reads the config file, creates the dialog (its load step runs) and shows it modeless.
// The program runs on until the dialog closes.
std::unique_ptr<SetupWindow> startSettingsMode(Platform& platform, SaverSettings& settings);

}  // namespace fs
