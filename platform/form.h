// The form model: a retained description of a window (elements, timers, handlers) that the
// portable code declares and changes, and that an adapter mirrors as a native window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/platform.h"
#include "platform/seam_values.h"

namespace fs {

struct Colour {
    int r = 0, g = 0, b = 0;
    SystemColour system = SystemColour::None;  // None: the RGB value
    static Colour rgb(int r, int g, int b) { return Colour{r, g, b, SystemColour::None}; }
    static Colour systemColour(SystemColour colour) { return Colour{0, 0, 0, colour}; }
    bool operator==(const Colour& o) const {
        return r == o.r && g == o.g && b == o.b && system == o.system;
    }
    bool operator!=(const Colour& o) const { return !(*this == o); }
};

enum class ElementKind { Label, Picture, Panel, TextBox, Button, Frame };
enum class Alignment { Left, Right, Centre };

// What changed, so an adapter updates only that. Other: any remaining property (tooltip,
// pointer shape, word wrap, access keys, border, image, autosize; a form's border style,
// title buttons, taskbar entry, icon), which an adapter mirrors all at once.
enum class Change { Text, Colours, Font, Visible, Position, Size, Alignment, Other };

class Form;

class Element {
public:
    Element(Form& form, ElementKind kind, std::string name, Element* container);
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& name() const { return name_; }
    ElementKind kind() const { return kind_; }
    Element* container() const { return container_; }  // nullptr: the form itself
    Form& form() const { return form_; }
    const std::vector<Element*>& children() const { return children_; }

    // Text of a label, caption of a button or frame, contents of a text box. Bytes as in the
    // system's code page; "&" marks an access key only where `accessKeys` is set.
    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    // Text and font at once: an autosized label is measured once, in its new font.
    void setTextAndFont(const std::string& text, const Font& font);

    Colour foreColour() const { return fore_; }
    void setForeColour(Colour c);
    Colour backColour() const { return back_; }
    void setBackColour(Colour c);
    bool transparent() const { return transparent_; }
    void setTransparent(bool t);

    const Font& font() const { return font_; }
    void setFont(const Font& f);
    void setFontSize(double points);
    void setFontBold(bool bold);

    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);

    // A label that sizes itself to its text (no wrapping), measured through the platform.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    // A label's text breaks into lines at its width: it wraps when set to, and whenever it does
    // not size itself to its text.
    bool wraps() const { return wordWrap_ || !autoSize_; }
    bool accessKeys() const { return accessKeys_; }
    void setAccessKeys(bool on);

    bool visible() const { return visible_; }
    void setVisible(bool v);

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double v);
    void setTop(double v);
    void move(double left, double top);
    void setSize(double width, double height);
    RectF rect() const { return RectF{left_, top_, width_, height_}; }
    // Position relative to the form's client area.
    RectF rectOnForm() const;
    // Visible itself and every container up to the form.
    bool shownOnForm() const;

    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(const std::string& t);
    MousePointer::Shape mousePointer() const { return mousePointer_; }
    void setMousePointer(MousePointer::Shape p);
    // The pointer shown over the element: its shape resolved, a text box's default the I-beam.
    Pointer shownPointer() const;
    bool border() const { return border_; }
    void setBorder(bool b);
    const std::string& image() const { return image_; }  // picture's image name
    void setImage(const std::string& image);
    // The element's text is what its form announces as it changes: the one message a person
    // follows (the saver's rotating message). At most one element of a form is live.
    bool live() const { return live_; }
    void setLive(bool on);

    // Click handler; an element without one swallows clicks (they reach nothing).
    std::function<void()> onClick;
    void click();

private:
    void changed(Change what);
    void remeasure();

    Form& form_;
    ElementKind kind_;
    std::string name_;
    Element* container_;
    std::vector<Element*> children_;
    std::string text_;
    Colour fore_ = Colour::rgb(0, 0, 0);
    Colour back_ = Colour::rgb(255, 255, 255);
    bool transparent_ = false;
    Font font_;
    Alignment alignment_ = Alignment::Left;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool accessKeys_ = false;
    bool visible_ = true;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string toolTip_;
    MousePointer::Shape mousePointer_ = MousePointer::Default;
    bool border_ = false;
    std::string image_;
    bool live_ = false;
};

class Timer {
public:
    Timer(Form& form, std::string name, int intervalMs, bool enabled);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& name() const { return name_; }
    Form& form() const { return form_; }
    bool enabled() const { return enabled_; }
    int interval() const { return interval_; }
    // Enabling (even when already enabled) or setting the interval restarts the countdown.
    void setEnabled(bool on);
    void setInterval(int ms);
    // Runs only while enabled with an interval above 0 and the form is shown.
    bool running() const { return enabled_ && interval_ > 0; }

    std::function<void()> onTimer;
    void fire();

private:
    Form& form_;
    std::string name_;
    int interval_;
    bool enabled_;
};

enum class WindowState { Normal, Minimised, Maximised };
enum class BorderStyle { None, FixedSingle, Sizable };

// Told of every change, so adapters (and the simulated platform's recorder) mirror the form.
class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void elementChanged(Element& element, Change what) = 0;
    virtual void timerChanged(Timer& timer) = 0;
    virtual void formChanged(Form& form, Change what) = 0;
    // The form is going away; forget it (it may still be open).
    virtual void formDestroyed(Form& form) { (void)form; }
};

class Form {
public:
    Form(std::string name, TextMeasurer& measurer);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    TextMeasurer& measurer() const { return measurer_; }

    Element& add(ElementKind kind, const std::string& name, Element* container = nullptr);
    Timer& addTimer(const std::string& name, int intervalMs, bool enabled);
    Element* find(const std::string& name) const;
    Element& element(const std::string& name) const;  // throws std::out_of_range
    Timer* findTimer(const std::string& name) const;
    // In the order added: a later element lies above an earlier one; children above containers.
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& c);
    Colour backColour() const { return back_; }
    void setBackColour(Colour c);
    WindowState windowState() const { return state_; }
    void setWindowState(WindowState s);
    BorderStyle borderStyle() const { return border_; }
    void setBorderStyle(BorderStyle b);
    bool showInTaskbar() const { return showInTaskbar_; }
    void setShowInTaskbar(bool on);
    bool minButton() const { return minButton_; }
    bool maxButton() const { return maxButton_; }
    void setTitleButtons(bool minimise, bool maximise);
    const std::string& icon() const { return icon_; }
    void setIcon(const std::string& icon);

    // Position of the outer window and size of the client area (inside any title bar and borders),
    // in twips. A maximised form takes the screen's size when shown.
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void move(double left, double top);
    void setSize(double width, double height);

    // What the form's settings make of its window, answered once for every adapter:
    // A borderless form without a taskbar entry covers a screen, above every other window.
    bool coversScreen() const;
    // Borderless and maximised: the whole primary screen, no frame.
    bool fillsPrimaryScreen() const;
    // A cover in the normal state covers the monitor its own position and size give (one of the
    // saver's other monitors); it is not activated, so the keys stay with the saver window.
    bool coversMonitor() const;
    // The live element (see Element::live), or nullptr.
    Element* liveElement() const;
    // The pointer shown at a point: that of the topmost shown element there, else the arrow.
    Pointer pointerAt(PointF at) const;

    // The button pressed by Escape, and by Enter (none when nullptr).
    Element* cancelButton = nullptr;
    Element* defaultButton = nullptr;

    // Handlers of the form's own surface. Empty ones are skipped.
    std::function<void()> onClick;
    std::function<void(Key key, Modifiers modifiers)> onKeyDown;
    // A character typed: a Windows-1252 code, as the form's texts are.
    std::function<void(int charCode)> onKeyPress;
    std::function<void(MouseButtons buttons, Modifiers modifiers, double x, double y)> onMouseMove;
    // Another program took the foreground (the keyboard goes to it now).
    std::function<void()> onForegroundLost;
    // The platform gave the form a new size (a maximised form on a screen whose DPI changed).
    std::function<void()> onResize;
    // Runs when the form is closed by any means, before it is gone.
    std::function<void()> onUnload;

    // Input from an adapter, in twips relative to the client area. Keys always reach the
    // form's own handlers; clicks and pointer moves reach them only over the bare surface.
    void deliverClick(PointF at);
    void deliverMouseMove(PointF at, MouseButtons buttons = {}, Modifiers modifiers = {});
    // A key's down, then the character it types (0: none).
    void deliverKey(Key key, Modifiers modifiers, int charCode);
    // A character typed, where the system reports it apart from its key-down.
    void deliverKeyPress(int charCode);
    // A click on the form's own surface, whatever lies under the pointer.
    void deliverSurfaceClick();
    // A control of the form pressed, or a text box's contents edited, by the person.
    void deliverPress(Element& element);
    void deliverEdit(Element& element, const std::string& text);
    // The title bar's close button.
    void deliverCloseRequest();
    // The program lost the foreground to another program.
    void deliverForegroundLost();
    void deliverResize();
    // The topmost shown element under a point, or nullptr for the bare surface.
    Element* hitTest(PointF at) const;

    // Set by the platform while the form is open.
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }
    // Closes the form through its platform (set by whoever shows it).
    std::function<void()> requestUnload;

    void addObserver(FormObserver* o);
    void removeObserver(FormObserver* o);
    void notifyElement(Element& e, Change what);
    void notifyTimer(Timer& t);
    void notifyForm(Change what);

private:
    std::string name_;
    TextMeasurer& measurer_;
    std::vector<std::unique_ptr<Element>> elements_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<FormObserver*> observers_;
    std::string caption_;
    Colour back_ = Colour::rgb(0, 0, 0);
    WindowState state_ = WindowState::Normal;
    BorderStyle border_ = BorderStyle::Sizable;
    bool showInTaskbar_ = true;
    bool minButton_ = true, maxButton_ = true;
    std::string icon_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool open_ = false;
};

}  // namespace fs
