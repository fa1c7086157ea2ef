// What the port's conformance suite needs of an adapter to drive it as a person would and read
// back what it shows. One rig per adapter (the simulated platform, Qt, Win32); the suite
// (tests/port/conformance_test.cpp) is written once and compiled into each adapter's tests.
// A rig answers std::nullopt / false for what its adapter or its display cannot do, and the
// case then skips, saying which capability is missing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/form.h"
#include "platform/platform.h"

namespace fs::test {

// What the native window of an open form shows, read back from the window system.
struct NativeWindow {
    bool visible = false;
    bool frameless = false;   // no title bar or border
    bool onTop = false;       // kept above other programs' windows
    bool inTaskbar = false;   // has a taskbar entry
    std::optional<bool> active;  // has the keyboard focus; nullopt where the rig cannot tell
    RectF area;               // its client area in twips on the virtual desktop
    std::string caption;      // Windows-1252, as the form's caption
};

class PortRig {
public:
    virtual ~PortRig() = default;
    // Names the rig in skip messages: "sim", "qt offscreen", "qt xcb", "win32", ...
    virtual std::string name() const = 0;
    virtual Platform& platform() = 0;
    // Runs the adapter's own event loop for about `ms` milliseconds (virtual time on the
    // simulated platform), or until the program ends.
    virtual void pump(int ms) = 0;

    // Input as a person gives it, through the adapter's own input path (native events where the
    // adapter has them). False when the rig cannot give it.
    virtual bool pressKey(Form& form, Key key, char typed) = 0;
    virtual bool clickAt(Form& form, PointF twips) = 0;
    virtual bool movePointer(Form& form, PointF twips) = 0;

    // The native window of an open form; nullopt where the rig cannot read it back.
    virtual std::optional<NativeWindow> window(const Form& form) = 0;
    // Whether a label is drawn breaking its text into lines; nullopt where unreadable.
    virtual std::optional<bool> drawnWrapping(const Element& label) = 0;
    // The pointer the window shows over a point of the form; nullopt where unreadable.
    virtual std::optional<Pointer> shownPointer(Form& form, PointF twips) = 0;
    // The characters a label of a symbol face is drawn with (UTF-8); nullopt where unreadable.
    virtual std::optional<std::string> drawnText(const Element& label) = 0;
    // Shows a box through the platform's messageBox and answers it as a person would, pressing
    // `press`: what messageBox returned, and the form that owned the native box (nullptr: none).
    // Where no box shows (the program is over), nothing is pressed: what messageBox returned,
    // and nullptr. Nullopt where the rig cannot see or press the box.
    struct AnsweredBox {
        BoxAnswer answer;
        const Form* owner;
    };
    virtual std::optional<AnsweredBox> showAndAnswerBox(const std::string& text, MessageBoxStyle style,
                                                        BoxAnswer press) = 0;
};

// Made by the rig of the test binary the suite is compiled into.
std::unique_ptr<PortRig> makePortRig();

}  // namespace fs::test
