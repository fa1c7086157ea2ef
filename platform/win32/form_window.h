// One form as one native top-level window. Labels, pictures, panels and frames are painted by
// the window itself, straight into the clipped DC of its paint (the system composes windows and
// wine buffers them already); text boxes and buttons are the system's own controls. The window
// mirrors every change the form reports, marking what changed for repainting once a handled
// message, and hands input back to the form in twips.
#pragma once

#include <map>
#include <vector>

#include "platform/form.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_headers.h"

namespace fs::win32 {

class Win32Platform;

class FormWindow final : public FormObserver {
public:
    FormWindow(Win32Platform& platform, Form& form);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    Form& form() const { return form_; }
    HWND hwnd() const { return hwnd_; }
    bool closed() const { return closed_; }
    // Native controls that take the focus: the dialog manager's keys (Tab, access keys) apply.
    bool hasControls() const { return !controls_.empty(); }
    int dpi() const { return dpi_; }
    HWND tooltips() const { return tooltip_; }

    void show();
    // Puts the window where the form stands, at the form's size (after the host refitted it).
    void place();
    // Stops the timers, lets go of the form and destroys the window. The object stays until
    // the platform reaps it, since this may run inside one of the window's own messages.
    void close();

    // The native control of an element (text box, button), or nullptr.
    HWND controlOf(const Element& element) const;
    // Paints the form's drawn content as the window shows it, within the DC's clipping.
    void paint(HDC dc, const RECT& client);
    // Marks for repainting, in one call, the union of what changed since the last time: the
    // platform calls it once a message is handled (and before a loop of its own waits).
    void flushRepaint();
    // The pixel rectangle of an element on the client area.
    RECT pixelRect(const Element& element) const;

    void elementChanged(Element& element, Change what) override;
    void timerChanged(Timer& timer) override;
    void formChanged(Form& form, Change what) override;
    // The form goes while its window is open: the window goes with it.
    void formDestroyed(Form& form) override;

    static void registerClass();
    static constexpr const wchar_t* ClassName = L"FixtureSaverForm";
    // Posted behind the system's reports of a monitor change: the burst is over.
    static constexpr UINT MonitorsSettled = WM_APP + 1;
    // How a label's text is laid out when drawn: its alignment, wrapping and access keys.
    static TextLayout layoutOf(const Element& label);

private:
    struct Control {
        Element* element;
        HWND hwnd;
        int id;
    };

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void createWindow();
    void createControls();
    // With `changed`, only the controls and tooltips of that element and what it holds.
    void layoutControls(const Element* changed = nullptr);
    void applyText(const Control& control);
    void applyFont(const Control& control);
    void updateTooltips(const Element* changed = nullptr);
    void drawElement(HDC dc, const Element& element);
    const Control* controlFor(const Element& element) const;
    const Control* controlById(int id) const;
    PointF toTwips(LPARAM lParam) const;
    HBRUSH brush(COLORREF colour);
    COLORREF behind(const Element& element) const;
    // Marks for repainting where an element and what it holds showed before the change and show
    // now; the rest of the window keeps its pixels.
    void invalidateElement(const Element& element);
    // Adds to what the next flushRepaint marks: a rectangle, or the whole window.
    void toRepaint(const RECT& rect);
    void toRepaintAll();
    RECT shownRect(const Element& element) const;
    // What every drawn element covers now, after a change of the whole window.
    void rememberShownRects();
    void startTimers();
    void stopTimers();
    void setCursorFor(PointF at);
    // A DPI change: borderless windows stand in desktop pixels and take the screen anew.
    void dpiChanged(int dpi, const RECT& suggested);

    Win32Platform& platform_;
    Form& form_;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    int dpi_ = 96;
    bool closed_ = false;
    bool syncing_ = false;  // while the form is told of a native change, do not echo it back
    bool pressed_ = false;
    std::vector<Control> controls_;
    std::vector<const Element*> tooltipElements_;  // drawn elements with a tooltip, by tool id
    std::map<COLORREF, HBRUSH> brushes_;
    // Where each element last showed, as last marked for repainting (empty while hidden).
    std::map<const Element*, RECT> shown_;
    HRGN pending_ = nullptr;  // what changed since the last flush, empty when nothing did
    HRGN scratch_ = nullptr;
    bool pendingAll_ = false;
    // A window that covers the screen shows its bare background first and its elements in the
    // next frame, so its first frame waits for no text to be drawn.
    bool bareFirstFrame_ = false;
};

// A colour of the form model as the system paints it (system colours by their index).
COLORREF toColorRef(Colour colour);

// Loads and registers the common controls once, before the first of them is made.
void readyCommonControls();

// Whether the system's high-contrast mode is on; a test may say instead (nullptr: ask again).
bool highContrastOn();
void useHighContrast(const bool* on);

}  // namespace fs::win32
