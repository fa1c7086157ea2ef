// The Windows platform: the services through the Win32 calls, each form as a native window
// (form_window.h), and the message loop that delivers timer ticks and input one at a time.
#pragma once

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/images.h"
#include "platform/win32/win32_headers.h"

namespace fs::win32 {

class FormWindow;

// A monitor as the system lists it: its rectangle in desktop pixels, and whether it is primary.
struct MonitorArea {
    RECT rect;
    bool primary;
};

// The monitors in twips read at `dpi`, the primary first and the others in the order given;
// `primaryScreen` (twips) stands in for a primary the list lacks.
std::vector<RectF> monitorsInTwips(const std::vector<MonitorArea>& monitors, int dpi, SizeF primaryScreen);

class Win32Platform final : public Platform {
public:
    Win32Platform();
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    SizeF screenSizeTwips() override;
    std::vector<RectF> monitorsTwips() override;
    SizeF measureText(const Font& font, const std::string& text) override;
    void shellOpen(const Form* owner, const std::string& address) override;
    ProgramStart startProgram(const std::string& path) override;
    void showCursor(bool show) override;
    bool topLevelWindowExists(const std::string& caption) override;
    // A named mutex in the session's namespace, kept until the process ends.
    bool takeInstanceLock(const std::string& name) override;
    LocalDateTime now() override;
    ShortDateForm shortDateForm() override;
    ShortTimeForm shortTimeForm() override;
    std::string programFolder() override;
    // The user's roaming application data folder, the publisher's folder and the product's.
    std::string userSettingsFolder() override;
    SizeF imageSizeTwips(const std::string& image) override;

    // Delivers messages until the program ends; returns the exit code.
    int runMessageLoop();
    // Delivers messages for about `ms` milliseconds, or until the program ends (for tests).
    void pumpFor(int ms);

    // The system reported that the monitors changed (it tells every top-level window, `from`
    // among them): the change is taken once, when the burst of reports is over.
    void monitorsReported(HWND from);
    // The burst is over (our own message, posted behind the reports, came back).
    void monitorsSettled();
    // A window's DPI changed: the change is taken now, so the window lays out at its new size
    // before it paints again.
    void monitorsChangedNow();

    // A form went away while its window was open: the window goes, and the form is dropped
    // from the open ones without closing.
    void formGone(Form& form);

    // The native window of an open form, or nullptr.
    HWND windowOf(const Form& form) const;
    FormWindow* formWindow(const Form& form) const;

    FontCache& fonts() { return fonts_; }
    ImageStore& images() { return images_; }
    // The DPI forms are laid out at, which measured texts, the screen's size and desktop
    // positions refer to: the primary monitor's, where every form of the program opens. Not
    // the system DPI, which keeps its sign-in value after the scale or the primary changes.
    // Kept, with the screen's size and the measuring DC, until the display or a DPI changes:
    // asking the system for the monitor and its DPI at every measure is a round trip each.
    int layoutDpi() const;
    // The display changed (a report of the system or a window's new DPI): what was kept of it
    // is read again when next needed.
    void forgetDisplay();
    // Marks for repainting, in one call a window, what the message just handled changed.
    void flushRepaints();

protected:
    BoxAnswer showMessageBox(const Form* owner, const std::string& text, const std::string& title,
                             MessageBoxStyle style) override;

private:
    void openWindow(Form& form) override;
    void closeWindow(Form& form) override;
    void refitWindow(Form& form) override;
    void endLoop() override;

    // The window of the form in front, which owns boxes and prompts; none when no form is open.
    HWND frontWindow() const;
    bool deliver(MSG& msg);
    FormWindow* windowFor(HWND hwnd) const;
    void reapClosed();

    // The calls of the system's heavier libraries load them at first use.
    void readyCom();

    FontCache fonts_;
    ImageStore images_;
    mutable int layoutDpi_ = 0;  // 0: to be read
    SIZE screenPixels_{0, 0};    // 0 x 0: to be read
    HDC measuringDc_ = nullptr;
    std::vector<std::unique_ptr<FormWindow>> windows_;
    bool comTried_ = false;
    bool comReady_ = false;
    bool monitorsPending_ = false;
    std::vector<std::string> instanceLocks_;  // their mutexes stay open until the process ends
};

// The modifier keys held now, as the keyboard's state stands for the message being handled.
Modifiers modifiersHeld();
// A virtual key as the port knows keys: Return and Escape, every other key Other.
Key keyOfVirtualKey(WPARAM virtualKey);
// The mouse buttons a pointer message says are down (its MK_ flags).
MouseButtons buttonsOfMouseFlags(WPARAM flags);

}  // namespace fs::win32
