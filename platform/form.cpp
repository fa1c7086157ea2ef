/*
 * Keeps the state of a form and its elements and timers, and tells observers when it changes.
 * Setters store the new value first and then notify, so an observer reading the model finds it up
 * to date. In the other direction, input comes in through the deliver methods, which do nothing
 * unless the form is open and pass it to an element's click, a text change or one of the form's
 * handlers. The form owns its elements and timers, while containers, children and observers are
 * plain pointers.
 */
#include "platform/form.h"

#include <algorithm>
#include <stdexcept>

namespace fs {

Element::Element(Form& form, ElementKind kind, std::string name, Element* container)
    : form_(form), kind_(kind), name_(std::move(name)), container_(container) {
    // The container only lists the child; the form owns both.
    if (container_) container_->children_.push_back(this);
}

void Element::changed(Change what) { form_.notifyElement(*this, what); }

// Fits an autosized label to its text and does nothing for other elements. Observers hear of a
// size only when it really differs, so a new text of equal extent brings no Size notice.
void Element::remeasure() {
    if (!autoSize_ || kind_ != ElementKind::Label) return;
    SizeF s = form_.measurer().measureText(font_, text_);
    if (s.width != width_ || s.height != height_) {
        width_ = s.width;
        height_ = s.height;
        changed(Change::Size);
    }
}

void Element::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    // Text is announced before the label is measured, so at this notice an observer still finds
    // the old size; a Size notice follows if it changed.
    changed(Change::Text);
    remeasure();
}

void Element::setTextAndFont(const std::string& text, const Font& font) {
    const bool newText = text != text_, newFont = !(font == font_);
    if (!newText && !newFont) return;
    // Both values are stored before either notice, so an observer told of the text already finds
    // the new font.
    text_ = text;
    font_ = font;
    if (newText) changed(Change::Text);
    if (newFont) changed(Change::Font);
    remeasure();
}

void Element::setForeColour(Colour c) {
    if (c == fore_) return;
    fore_ = c;
    changed(Change::Colours);
}

void Element::setBackColour(Colour c) {
    if (c == back_) return;
    back_ = c;
    changed(Change::Colours);
}

void Element::setTransparent(bool t) {
    if (t == transparent_) return;
    transparent_ = t;
    changed(Change::Colours);
}

void Element::setFont(const Font& f) {
    if (f == font_) return;
    font_ = f;
    changed(Change::Font);
    remeasure();
}

void Element::setFontSize(double points) {
    Font f = font_;
    f.size = points;
    setFont(f);
}

void Element::setFontBold(bool bold) {
    Font f = font_;
    f.bold = bold;
    setFont(f);
}

void Element::setAlignment(Alignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    changed(Change::Alignment);
}

void Element::setAutoSize(bool on) {
    if (on != autoSize_) {
        autoSize_ = on;
        changed(Change::Other);
    }
    // Measures even when the setting was already on, so switching it on again undoes a size set by
    // hand on a label.
    remeasure();
}

void Element::setWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    changed(Change::Other);
}

void Element::setAccessKeys(bool on) {
    if (on == accessKeys_) return;
    accessKeys_ = on;
    changed(Change::Other);
}

void Element::setToolTip(const std::string& t) {
    if (t == toolTip_) return;
    toolTip_ = t;
    changed(Change::Other);
}

void Element::setMousePointer(MousePointer::Shape p) {
    if (p == mousePointer_) return;
    mousePointer_ = p;
    changed(Change::Other);
}

Pointer Element::shownPointer() const {
    if (mousePointer_ == MousePointer::Default && kind_ == ElementKind::TextBox) return Pointer::IBeam;
    return pointerOf(mousePointer_);
}

void Element::setLive(bool on) {
    if (on == live_) return;
    // Clearing the flag on the whole form first keeps at most one element live. Switching an
    // element off leaves the others alone, and observers are not told in either case.
    if (on)
        for (const auto& e : form_.elements()) e->live_ = false;
    live_ = on;
}

void Element::setBorder(bool b) {
    if (b == border_) return;
    border_ = b;
    changed(Change::Other);
}

void Element::setImage(const std::string& image) {
    if (image == image_) return;
    image_ = image;
    changed(Change::Other);
}

void Element::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(Change::Visible);
}

// Goes through move(), so an unchanged coordinate brings no notice.
void Element::setLeft(double v) { move(v, top_); }
void Element::setTop(double v) { move(left_, v); }

void Element::move(double left, double top) {
    if (left == left_ && top == top_) return;
    left_ = left;
    top_ = top;
    changed(Change::Position);
}

void Element::setSize(double width, double height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    changed(Change::Size);
}

// Positions are relative to the container, so the offsets of the whole chain are added: an element
// at 10 in a frame at 100 on a panel at 50 lies at 160. The size stays its own.
RectF Element::rectOnForm() const {
    RectF r = rect();
    for (const Element* c = container_; c; c = c->container_) {
        r.left += c->left_;
        r.top += c->top_;
    }
    return r;
}

bool Element::shownOnForm() const {
    for (const Element* e = this; e; e = e->container_)
        if (!e->visible_) return false;
    return true;
}

void Element::click() {
    if (onClick) onClick();
}

Timer::Timer(Form& form, std::string name, int intervalMs, bool enabled)
    : form_(form), name_(std::move(name)), interval_(intervalMs), enabled_(enabled) {}

// No test for an equal value, unlike in the element setters: the notice is what lets an observer
// restart the countdown, so it must go out each time.
void Timer::setEnabled(bool on) {
    enabled_ = on;
    form_.notifyTimer(*this);
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    form_.notifyTimer(*this);
}

void Timer::fire() {
    // Tested again here, so a tick that was already on its way when the timer was disabled runs
    // nothing.
    if (running() && onTimer) onTimer();
}

Form::Form(std::string name, TextMeasurer& measurer) : name_(std::move(name)), measurer_(measurer) {}

Form::~Form() {
    // Told from the destructor's body, while the elements and timers still exist; a derived
    // class's own part is already gone. The copy lets observers detach meanwhile.
    const auto observers = observers_;
    for (FormObserver* o : observers) o->formDestroyed(*this);
}

Element& Form::add(ElementKind kind, const std::string& name, Element* container) {
    // Each element is allocated on its own, so references handed out stay valid when the vector
    // grows.
    elements_.push_back(std::make_unique<Element>(*this, kind, name, container));
    return *elements_.back();
}

Timer& Form::addTimer(const std::string& name, int intervalMs, bool enabled) {
    timers_.push_back(std::make_unique<Timer>(*this, name, intervalMs, enabled));
    return *timers_.back();
}

// Names are not checked for duplicates when added; the first element added under a name is the one
// found.
Element* Form::find(const std::string& name) const {
    for (const auto& e : elements_)
        if (e->name() == name) return e.get();
    return nullptr;
}

Element& Form::element(const std::string& name) const {
    Element* e = find(name);
    if (!e) throw std::out_of_range("no element " + name + " on " + name_);
    return *e;
}

Timer* Form::findTimer(const std::string& name) const {
    for (const auto& t : timers_)
        if (t->name() == name) return t.get();
    return nullptr;
}

void Form::setCaption(const std::string& c) {
    if (c == caption_) return;
    caption_ = c;
    notifyForm(Change::Text);
}

void Form::setBackColour(Colour c) {
    back_ = c;
    notifyForm(Change::Colours);
}

void Form::setBorderStyle(BorderStyle b) {
    if (b == border_) return;
    border_ = b;
    notifyForm(Change::Other);
}

void Form::setShowInTaskbar(bool on) {
    if (on == showInTaskbar_) return;
    showInTaskbar_ = on;
    notifyForm(Change::Other);
}

void Form::setTitleButtons(bool minimise, bool maximise) {
    if (minimise == minButton_ && maximise == maxButton_) return;
    minButton_ = minimise;
    maxButton_ = maximise;
    notifyForm(Change::Other);
}

void Form::setIcon(const std::string& icon) {
    if (icon == icon_) return;
    icon_ = icon;
    notifyForm(Change::Other);
}

// Notifies even when the state is unchanged, as move() and setSize() do for the form.
void Form::setWindowState(WindowState s) {
    state_ = s;
    notifyForm(Change::Other);
}

void Form::move(double left, double top) {
    left_ = left;
    top_ = top;
    notifyForm(Change::Position);
}

void Form::setSize(double width, double height) {
    width_ = width;
    height_ = height;
    notifyForm(Change::Size);
}

bool Form::coversScreen() const { return border_ == BorderStyle::None && !showInTaskbar_; }

bool Form::fillsPrimaryScreen() const { return border_ == BorderStyle::None && state_ == WindowState::Maximised; }

// A borderless, maximised form without a taskbar entry covers a screen and fills the primary one,
// yet fails this test; in the normal state the same form passes it.
bool Form::coversMonitor() const { return coversScreen() && state_ == WindowState::Normal; }

Element* Form::liveElement() const {
    for (const auto& e : elements_)
        if (e->live()) return e.get();
    return nullptr;
}

Pointer Form::pointerAt(PointF at) const {
    const Element* e = hitTest(at);
    return e ? e->shownPointer() : Pointer::Arrow;
}

Element* Form::hitTest(PointF at) const {
    // Later elements lie above earlier ones; a child is added after its container, so the
    // last shown element containing the point is the one on top.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const Element& e = **it;
        // Only the element's own rectangle counts: a part reaching outside its container is still
        // hit.
        if (e.shownOnForm() && e.rectOnForm().contains(at)) return it->get();
    }
    return nullptr;
}

void Form::deliverClick(PointF at) {
    if (!open_) return;
    if (Element* e = hitTest(at)) {
        e->click();
        // A click on an element ends here even if it has no handler, so the form's onClick is not
        // run.
        return;
    }
    if (onClick) onClick();
}

void Form::deliverMouseMove(PointF at, MouseButtons buttons, Modifiers modifiers) {
    if (!open_) return;
    if (hitTest(at)) return;  // elements have no pointer handlers of their own
    if (onMouseMove) onMouseMove(buttons, modifiers, at.x, at.y);
}

void Form::deliverKey(Key key, Modifiers modifiers, int charCode) {
    if (!open_) return;
    // The handler may close the form, which is why open_ is tested again below. It must not
    // destroy the form, as its members are still read afterwards.
    if (onKeyDown) onKeyDown(key, modifiers);
    if (!open_) return;
    if (key == Key::Escape && cancelButton) {
        cancelButton->click();
        // The key is used up by the button, so its character does not reach onKeyPress. Without a
        // cancel button, Escape's character goes on to it like any other.
        return;
    }
    if (key == Key::Return && defaultButton) {
        defaultButton->click();
        return;
    }
    if (charCode != 0 && onKeyPress) onKeyPress(charCode);
}

// Carries a character only, so Escape and Enter do not press their buttons by this way.
void Form::deliverKeyPress(int charCode) {
    if (open_ && onKeyPress) onKeyPress(charCode);
}

void Form::deliverSurfaceClick() {
    if (open_ && onClick) onClick();
}

void Form::deliverPress(Element& element) {
    if (open_) element.click();
}

void Form::deliverEdit(Element& element, const std::string& text) {
    // An adapter that is also an observer hears its own edit back. If it returns the same text,
    // setText() ends the round at its equality test.
    if (open_) element.setText(text);
}

void Form::deliverCloseRequest() {
    if (!open_) return;
    // Only asks: open_ stays set and onUnload is not run here, both being left to whoever set
    // requestUnload.
    if (requestUnload) requestUnload();
}

void Form::deliverForegroundLost() {
    if (!open_) return;
    if (onForegroundLost) onForegroundLost();
}

// Runs the handler without touching the stored size. setSize() in turn does not call onResize, so
// a caller with a new size needs both, setSize() first if the handler is to read it.
void Form::deliverResize() {
    if (!open_) return;
    if (onResize) onResize();
}

void Form::addObserver(FormObserver* o) {
    // An observer added twice is still told once. The pointer is not owned, so an observer must
    // remove itself before it goes away.
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void Form::removeObserver(FormObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

// Observers may detach while being told, so each notification walks a copy.
void Form::notifyElement(Element& e, Change what) {
    // An observer added during the walk first hears of the next change.
    const auto observers = observers_;
    for (FormObserver* o : observers) o->elementChanged(e, what);
}

void Form::notifyTimer(Timer& t) {
    const auto observers = observers_;
    for (FormObserver* o : observers) o->timerChanged(t);
}

void Form::notifyForm(Change what) {
    const auto observers = observers_;
    for (FormObserver* o : observers) o->formChanged(*this, what);
}

}  // namespace fs
