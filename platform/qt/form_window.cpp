#include "platform/qt/form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "platform/qt/qt_platform.h"

namespace fs::qt {

namespace {

// A control that reports its own clicks and edits; the form's routing leaves it alone.
bool isNativeControl(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)) return true;
        if (w->isWindow()) break;
    }
    return false;
}

Qt::Alignment horizontal(Alignment a) {
    switch (a) {
        case Alignment::Right: return Qt::AlignRight;
        case Alignment::Centre: return Qt::AlignHCenter;
        case Alignment::Left: break;
    }
    return Qt::AlignLeft;
}

Qt::CursorShape cursorShape(MousePointer::Shape shape) {
    switch (shape) {
        case MousePointer::Cross: return Qt::CrossCursor;
        case MousePointer::IBeam: return Qt::IBeamCursor;
        case MousePointer::SizeAll: case MousePointer::SizeAllArrows: return Qt::SizeAllCursor;
        case MousePointer::SizeNESW: return Qt::SizeBDiagCursor;
        case MousePointer::SizeNS: return Qt::SizeVerCursor;
        case MousePointer::SizeNWSE: return Qt::SizeFDiagCursor;
        case MousePointer::SizeWE: return Qt::SizeHorCursor;
        case MousePointer::UpArrow: return Qt::UpArrowCursor;
        case MousePointer::Hourglass: return Qt::WaitCursor;
        case MousePointer::NoDrop: return Qt::ForbiddenCursor;
        case MousePointer::ArrowHourglass: return Qt::BusyCursor;
        case MousePointer::ArrowQuestion: return Qt::WhatsThisCursor;
        case MousePointer::Default: case MousePointer::Arrow: case MousePointer::Icon: case MousePointer::Hand: break;
    }
    return Qt::ArrowCursor;
}

// Shift state as the form's handlers take it: 1 Shift, 2 Ctrl, 4 Alt.
int shiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Mouse buttons as the form's handlers take them: 1 left, 2 right, 4 middle.
int buttonState(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// The character a key stroke types, as a Windows-1252 code; 0 for none.
int charCode(const QKeyEvent* key) {
    const QString text = key->text();
    if (text.isEmpty()) return 0;
    const std::string bytes = codePageText(text.left(1));
    return bytes.size() == 1 ? static_cast<unsigned char>(bytes[0]) : 0;
}

// A push button whose caption wraps onto more lines when it is wider than the button, as the
// system's buttons do; Qt's own draws one line and cuts it.
class WrappingButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap |
                          (style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                                           : Qt::TextHideMnemonic);
        painter.drawItemText(area, flags, palette(), isEnabled(), caption, QPalette::ButtonText);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

// A label. One that sizes itself to its text draws the text as the platform laid it out to
// measure it (a message is laid out once), and of a line wider than the screen only what shows.
class TextLabel final : public QLabel {
public:
    TextLabel(QtPlatform& platform, QWidget* parent) : QLabel(parent), platform_(platform) {}

    // The font and text to draw from the platform's layout; nullptr: drawn as any label.
    void setSource(const Font* font, const std::string& text) {
        laid_.reset();
        hasSource_ = font != nullptr;
        if (font) {
            font_ = *font;
            text_ = text;
        } else {
            text_.clear();
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QScreen* primary = QGuiApplication::primaryScreen();
        // The layout is made in the primary screen's DPI, and without a frame, margin or indent.
        const bool laidOut = hasSource_ && !wordWrap() && (alignment() & Qt::AlignTop) && margin() == 0 &&
                             frameWidth() == 0 && primary && logicalDpiY() == qRound(primary->logicalDotsPerInchY());
        if (!laidOut) {
            QLabel::paintEvent(event);
            return;
        }
        if (!laid_) laid_ = platform_.laidOut(font_, text_);
        QPainter painter(this);
        painter.setPen(isEnabled() ? palette().color(foregroundRole()) : palette().color(QPalette::Disabled, foregroundRole()));
        drawLaidOut(painter, *laid_, contentsRect(), alignment(), event->rect());
    }

private:
    QtPlatform& platform_;
    bool hasSource_ = false;
    Font font_;
    std::string text_;
    std::shared_ptr<const LaidOutText> laid_;
};

// Where a form's position puts its top-left corner on the desktop, in pixels: it counts from
// the primary screen's top-left corner in the primary screen's twips.
QPoint desktopPixel(const Form& form, const TwipsScale& desktop) {
    QPoint origin;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) origin = primary->geometry().topLeft();
    return origin + QPoint(desktop.toPixelsX(form.left()), desktop.toPixelsY(form.top()));
}

// A borderless form without a taskbar entry covers a screen: the saver window, maximised on the
// primary one, and each monitor cover, laid over another monitor.
bool coversAScreen(const Form& form) { return form.borderStyle() == BorderStyle::None && !form.showInTaskbar(); }
// A monitor cover: a form that covers a screen and is placed, not maximised.
bool isMonitorCover(const Form& form) { return coversAScreen(form) && form.windowState() == WindowState::Normal; }

// A window manager places a managed window where it likes (sway's Xwayland opens each on the
// focused output) and may float it; an override-redirect window stays exactly where it is put.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The scale a form measures itself in: a borderless form placed on another monitor (a monitor
// cover) counts in that monitor's twips, as the monitor's size was given; any other form in
// the primary screen's.
TwipsScale scaleOf(const Form& form, bool embedded) {
    if (embedded || form.borderStyle() != BorderStyle::None || form.windowState() != WindowState::Normal)
        return TwipsScale::ofPrimaryScreen();
    const QScreen* screen = QGuiApplication::screenAt(desktopPixel(form, TwipsScale::ofPrimaryScreen()));
    return screen ? TwipsScale::of(screen) : TwipsScale::ofPrimaryScreen();
}

}  // namespace

template <typename Handler>
auto FormWindow::turn(Handler handler) {
    struct Guard {
        FormWindow& w;
        ~Guard() {
            if (--w.turns_ > 0) return;
            auto due = std::move(w.visibilityDue_);
            w.visibilityDue_.clear();
            if (!w.form_) return;
            for (Element* e : due)
                if (QWidget* widget = w.widgetOf(*e)) w.applyVisible(*e, widget);
        }
    } guard{*this};
    ++turns_;
    return handler();
}

void FormWindow::applyVisible(Element& element, QWidget* w) {
    if (element.kind() == ElementKind::Picture) applyPicture(element, w);
    if (w->isVisibleTo(w->parentWidget()) != element.visible()) w->setVisible(element.visible());
}

int virtualKey(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 0x70 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Backspace: return 0x08;
        case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
        case Qt::Key_Return: case Qt::Key_Enter: return Key::Return;
        case Qt::Key_Shift: return 0x10;
        case Qt::Key_Control: return 0x11;
        case Qt::Key_Alt: case Qt::Key_AltGr: return 0x12;
        case Qt::Key_Pause: return 0x13;
        case Qt::Key_CapsLock: return 0x14;
        case Qt::Key_Escape: return Key::Escape;
        case Qt::Key_Space: return 0x20;
        case Qt::Key_PageUp: return 0x21;
        case Qt::Key_PageDown: return 0x22;
        case Qt::Key_End: return 0x23;
        case Qt::Key_Home: return 0x24;
        case Qt::Key_Left: return 0x25;
        case Qt::Key_Up: return 0x26;
        case Qt::Key_Right: return 0x27;
        case Qt::Key_Down: return 0x28;
        case Qt::Key_Print: return 0x2C;
        case Qt::Key_Insert: return 0x2D;
        case Qt::Key_Delete: return 0x2E;
        case Qt::Key_Meta: case Qt::Key_Super_L: return 0x5B;
        case Qt::Key_Super_R: return 0x5C;
        case Qt::Key_Menu: return 0x5D;
        case Qt::Key_NumLock: return 0x90;
        case Qt::Key_ScrollLock: return 0x91;
        default: return 0xFF;  // a key the code table lacks is still a key stroke
    }
}

FormWindow::FormWindow(QtPlatform& platform, Form& form)
    : QWidget(nullptr),
      platform_(platform),
      form_(&form),
      embedded_(platform.host() != nullptr),
      scale_(scaleOf(form, embedded_)),
      desktop_(TwipsScale::ofPrimaryScreen()) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::ArrowCursor);  // the pointer the window shows when it is not hidden
    applyFormFrame();
    formChanged(form, Change::Other);
    for (const auto& e : form.elements()) widgets_[e.get()] = createWidget(*e);
    for (const auto& e : form.elements()) apply(*e, Change::Other);
    for (const auto& t : form.timers()) {
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);  // the default coarse timer may fire 5% early
        Timer* model = t.get();
        connect(timer, &QTimer::timeout, this, [this, model] {
            if (form_ && !platform_.exiting()) turn([model] { model->fire(); });
        });
        timers_[model] = timer;
    }
    form.addObserver(this);
}

FormWindow::~FormWindow() {
    if (form_) form_->removeObserver(this);
}

void FormWindow::detach() {
    if (!form_) return;
    for (auto& [model, timer] : timers_) timer->stop();
    form_->removeObserver(this);
    form_ = nullptr;
}

QWidget* FormWindow::widgetOf(const Element& element) const {
    const auto it = widgets_.find(&element);
    return it == widgets_.end() ? nullptr : it->second;
}

QTimer* FormWindow::timerOf(const Timer& timer) const {
    const auto it = timers_.find(&timer);
    return it == timers_.end() ? nullptr : it->second;
}

QWidget* FormWindow::createWidget(Element& element) {
    QWidget* parent = element.container() ? widgetOf(*element.container()) : this;
    if (!parent) parent = this;
    QWidget* w = nullptr;
    switch (element.kind()) {
        case ElementKind::Label: {
            auto* label = new TextLabel(platform_, parent);
            label->setTextFormat(Qt::PlainText);  // a message holding markup shows it as it stands
            label->setMargin(0);
            label->setIndent(0);
            w = label;
            break;
        }
        case ElementKind::Picture: {
            auto* picture = new QLabel(parent);
            picture->setScaledContents(true);
            w = picture;
            break;
        }
        case ElementKind::Panel:
            w = new QFrame(parent);
            break;
        case ElementKind::TextBox: {
            auto* edit = new QLineEdit(parent);
            Element* model = &element;
            connect(edit, &QLineEdit::textEdited, this, [this, model](const QString& text) {
                if (!form_ || platform_.exiting()) return;
                mirroringEdit_ = true;
                form_->deliverEdit(*model, codePageText(text));
                mirroringEdit_ = false;
            });
            w = edit;
            break;
        }
        case ElementKind::Button: {
            auto* button = new WrappingButton(parent);
            button->setAutoDefault(false);  // only the form's default button answers Enter
            Element* model = &element;
            connect(button, &QPushButton::clicked, this, [this, model] {
                if (form_ && !platform_.exiting()) turn([model] { model->form().deliverPress(*model); });
            });
            w = button;
            break;
        }
        case ElementKind::Frame:
            w = new QGroupBox(parent);
            break;
    }
    w->setObjectName(QString::fromStdString(element.name()));
    return w;
}

void FormWindow::apply(Element& element, Change what) {
    QWidget* w = widgetOf(element);
    if (!w) return;
    switch (what) {
        case Change::Text:
            applyText(element, w);
            break;
        case Change::Colours:
            applyColours(element, w);
            break;
        case Change::Font:
            w->setFont(platform_.fonts().get(element.font()).font);
            applyText(element, w);  // a symbol font draws other characters
            break;
        case Change::Visible:
            if (turns_ > 0) {
                if (std::find(visibilityDue_.begin(), visibilityDue_.end(), &element) == visibilityDue_.end())
                    visibilityDue_.push_back(&element);
            } else {
                applyVisible(element, w);
            }
            break;
        case Change::Position:
        case Change::Size:
            applyGeometry(element, w);
            break;
        case Change::Alignment:
            applyOther(element, w);
            break;
        case Change::Other:
            w->setFont(platform_.fonts().get(element.font()).font);
            applyText(element, w);
            applyColours(element, w);
            applyGeometry(element, w);
            applyOther(element, w);
            w->setVisible(element.visible());
            break;
    }
}

void FormWindow::applyText(Element& element, QWidget* w) {
    switch (element.kind()) {
        case ElementKind::Label:
        {
            // Without access keys the label shows the text the platform measured, converted once,
            // and a label that sizes itself draws it as laid out to be measured.
            const bool marks = element.accessKeys() && !isSymbolFont(element.font().name);
            auto* label = static_cast<TextLabel*>(w);
            label->setSource(!marks && element.autoSize() && !element.wordWrap() ? &element.font() : nullptr,
                             element.text());
            label->setText(marks ? labelText(element.text(), true) : platform_.shownText(element.font(), element.text()));
        }
            break;
        case ElementKind::Button:
            static_cast<QPushButton*>(w)->setText(captionText(element.text(), element.accessKeys()));
            break;
        case ElementKind::Frame:
            static_cast<QGroupBox*>(w)->setTitle(captionText(element.text(), element.accessKeys()));
            break;
        case ElementKind::TextBox: {
            if (mirroringEdit_) break;  // the edit itself made this change
            auto* edit = static_cast<QLineEdit*>(w);
            const QString text = displayText(element.text());
            if (edit->text() != text) edit->setText(text);
            break;
        }
        case ElementKind::Picture:
        case ElementKind::Panel:
            break;
    }
}

void FormWindow::applyColours(Element& element, QWidget* w) {
    const QPalette system = QApplication::palette();
    QPalette p = w->palette();
    const QColor fore = toQColor(element.foreColour(), system);
    const QColor back = toQColor(element.backColour(), system);
    switch (element.kind()) {
        case ElementKind::TextBox:
            p.setColor(QPalette::Text, fore);
            p.setColor(QPalette::Base, back);
            break;
        case ElementKind::Button:
            p.setColor(QPalette::ButtonText, fore);
            break;
        default:
            p.setColor(QPalette::WindowText, fore);
            p.setColor(QPalette::Window, back);
            break;
    }
    w->setPalette(p);
    const bool fills = element.kind() != ElementKind::TextBox && element.kind() != ElementKind::Button;
    w->setAutoFillBackground(fills && !element.transparent());
}

void FormWindow::applyGeometry(Element& element, QWidget* w) {
    w->setGeometry(scale_.toPixelsX(element.left()), scale_.toPixelsY(element.top()),
                   scale_.toPixelWidth(element.width()), scale_.toPixelHeight(element.height()));
}

void FormWindow::applyOther(Element& element, QWidget* w) {
    w->setToolTip(element.toolTip().empty() ? QString() : displayText(element.toolTip()));
    if (element.mousePointer() == MousePointer::Default)
        w->unsetCursor();
    else
        w->setCursor(cursorShape(element.mousePointer()));
    switch (element.kind()) {
        case ElementKind::Label: {
            auto* label = static_cast<QLabel*>(w);
            label->setAlignment(horizontal(element.alignment()) | Qt::AlignTop);
            // A label that does not size itself wraps its text within its box, whatever its
            // word-wrap setting, which only says how a self-sizing label grows.
            label->setWordWrap(element.wordWrap() || !element.autoSize());
            break;
        }
        case ElementKind::Picture:
            static_cast<QLabel*>(w)->setFrameStyle(element.border() ? QFrame::Panel | QFrame::Sunken
                                                                     : QFrame::NoFrame);
            applyPicture(element, w);
            break;
        case ElementKind::Panel:
            static_cast<QFrame*>(w)->setFrameStyle(element.border() ? QFrame::Panel | QFrame::Sunken
                                                                     : QFrame::NoFrame);
            break;
        case ElementKind::TextBox:
            static_cast<QLineEdit*>(w)->setAlignment(horizontal(element.alignment()) | Qt::AlignVCenter);
            break;
        case ElementKind::Button:
        case ElementKind::Frame:
            applyText(element, w);  // access keys may have changed
            break;
    }
}

void FormWindow::applyPicture(Element& element, QWidget* w) {
    // An image is decoded when its picture is first shown, not before the first frame.
    auto* picture = static_cast<QLabel*>(w);
    if (element.image().empty()) {
        picture->clear();
    } else if (element.visible() || !picture->pixmap().isNull()) {
        picture->setPixmap(platform_.image(element.image()));
    }
}

void FormWindow::applyFormFrame() {
    if (embedded_) {
        // The host takes the pointer and the keys; the window under it only draws.
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        return;
    }
    Qt::WindowFlags flags = form_->showInTaskbar() ? Qt::Window : Qt::Tool;
    if (form_->borderStyle() == BorderStyle::None) {
        flags |= Qt::FramelessWindowHint;
        // A form that covers a screen stays above the other windows, panels included.
        if (coversAScreen(*form_)) flags |= Qt::WindowStaysOnTopHint;
        // On X11 a monitor cover is left to no window manager: none may move or float it off
        // its monitor. The saver window stays managed, full screen, and keeps the keyboard.
        if (isMonitorCover(*form_) && onX11())
            flags |= Qt::X11BypassWindowManagerHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (form_->minButton()) flags |= Qt::WindowMinimizeButtonHint;
        if (form_->maxButton()) flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
    if (!form_->icon().empty()) setWindowIcon(QIcon(platform_.image(form_->icon())));
}

void FormWindow::applyFormGeometry() {
    if (embedded_) {
        // At the form's twips inside the host, whatever its state.
        setFixedSize(scale_.toPixelWidth(form_->width()), scale_.toPixelHeight(form_->height()));
        move(scale_.toPixelsX(form_->left()), scale_.toPixelsY(form_->top()));
        return;
    }
    // The screen decides the size of a maximised form and of one that fills its screen.
    if (form_->windowState() == WindowState::Maximised || screenToFill()) return;
    // The form's size is taken as the client area, so nothing the form places near its
    // bottom or right edge is lost under the window manager's frame.
    const QSize size(scale_.toPixelWidth(form_->width()), scale_.toPixelHeight(form_->height()));
    if (form_->borderStyle() == BorderStyle::Sizable)
        resize(size);
    else
        setFixedSize(size);
    move(desktopPixel(*form_, desktop_));
}

void FormWindow::showAsForm() {
    create();
    if (QWindow* handle = windowHandle()) {
        handle->installEventFilter(this);
        if (embedded_) handle->setParent(platform_.host());
    }
    for (const auto& t : form_->timers()) timerChanged(*t);  // the timers count from now
    if (embedded_) {
        applyFormGeometry();
        show();
        return;
    }
    if (form_->windowState() == WindowState::Normal && !screenToFill())
        show();
    else
        applyFormState();
    raise();
    // A monitor cover leaves the keyboard with the saver window (its keys reach the same rule).
    if (!isMonitorCover(*form_)) activateWindow();
}

QScreen* FormWindow::screenToFill() const {
    if (embedded_ || !form_ || !coversAScreen(*form_)) return nullptr;
    if (form_->windowState() == WindowState::Maximised) return QGuiApplication::primaryScreen();
    if (form_->windowState() != WindowState::Normal || onX11()) return nullptr;
    // A cover laid exactly over a screen asks that screen's output to show it full screen:
    // Wayland has no positions, and a compositor floats a window of fixed size.
    const QRect area(desktopPixel(*form_, desktop_),
                     QSize(scale_.toPixelWidth(form_->width()), scale_.toPixelHeight(form_->height())));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry() == area) return screen;
    return nullptr;
}

void FormWindow::fillScreen(QScreen* screen) {
    QWindow* handle = windowHandle();
    if (isFullScreen() && handle && handle->screen() == screen && geometry() == screen->geometry()) return;
    // The output a full-screen window asks for is its window's screen. Without a window manager
    // full screen alone would leave the default size.
    if (handle && handle->screen() != screen) handle->setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
}

void FormWindow::followPrimaryScreen() {
    if (embedded_ || !form_ || form_->windowState() != WindowState::Maximised) return;
    if (form_->borderStyle() != BorderStyle::None) return;  // the window manager keeps it maximised
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        if (QWindow* handle = windowHandle(); handle && handle->screen() != screen) handle->setScreen(screen);
        setGeometry(screen->geometry());
    }
}

void FormWindow::elementChanged(Element& element, Change what) { apply(element, what); }

void FormWindow::timerChanged(Timer& timer) {
    QTimer* t = timerOf(timer);
    if (!t) return;
    // Enabling again or a new interval restarts the countdown.
    if (form_ && form_->isOpen() && timer.running() && !platform_.exiting())
        t->start(timer.interval());
    else
        t->stop();
}

// Inside a host's window the saver's window is no top-level window of its own: it bears no
// caption, so that a saver started beside a hosted one (a preview) never takes it for a saver.
QString FormWindow::shownCaption(const Form& form) const {
    return embedded_ ? QString() : displayText(form.caption());
}

void FormWindow::formChanged(Form& form, Change what) {
    switch (what) {
        case Change::Text:
            if (isVisible()) platform_.captionChanged(windowTitle(), shownCaption(form));
            setWindowTitle(shownCaption(form));
            break;
        case Change::Colours: {
            QPalette p = palette();
            p.setColor(QPalette::Window, toQColor(form.backColour(), QApplication::palette()));
            setPalette(p);
            setAutoFillBackground(true);
            break;
        }
        case Change::Position:
        case Change::Size:
            applyFormGeometry();
            break;
        default:
            setWindowTitle(shownCaption(form));
            formChanged(form, Change::Colours);
            if (isVisible())
                applyFormState();
            else
                applyFormFrame();  // new flags would hide a shown window
            applyFormGeometry();
            break;
    }
}

void FormWindow::applyFormState() {
    if (embedded_) return;  // the host's window has the state
    const bool borderless = form_->borderStyle() == BorderStyle::None;
    switch (form_->windowState()) {
        case WindowState::Maximised:
            if (borderless && !isFullScreen()) {
                QScreen* screen = screenToFill();
                if (!screen) screen = QGuiApplication::primaryScreen();
                if (screen)
                    fillScreen(screen);
                else
                    showFullScreen();
            } else if (!borderless && !isMaximized()) {
                showMaximized();
            }
            break;
        case WindowState::Minimised:
            if (!isMinimized()) showMinimized();
            break;
        case WindowState::Normal:
            if (QScreen* screen = screenToFill()) fillScreen(screen);
            else if (isMinimized() || isMaximized() || isFullScreen()) showNormal();
            break;
    }
}

void FormWindow::formDestroyed(Form& form) {
    for (auto& [model, timer] : timers_) timer->stop();
    form_ = nullptr;
    platform_.windowLostForm(this, form);
}

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A window manager took a screen-filling window out of full screen, or missed the state set
    // just after the window was made (sway 1.7's Xwayland does, about one start in five): it
    // asks again, a few times at most, so one that refuses is not asked for ever.
    if (event->type() != QEvent::WindowStateChange || isFullScreen() || !isVisible() || !screenToFill()) return;
    if (fullScreenAsks_ >= 3) return;
    ++fullScreenAsks_;
    QTimer::singleShot(0, this, [this] {
        if (QScreen* screen = form_ ? screenToFill() : nullptr; screen && isVisible() && !isFullScreen())
            fillScreen(screen);
    });
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The title bar's close button asks the form; the form decides whether it closes.
    if (form_ && form_->isOpen()) {
        event->ignore();
        if (!platform_.exiting()) form_->deliverCloseRequest();
        return;
    }
    event->accept();
}

PointF FormWindow::toTwips(QPointF at) const { return PointF{at.x() * scale_.x, at.y() * scale_.y}; }

bool FormWindow::overNativeControl(QPointF at) const { return isNativeControl(childAt(at.toPoint())); }

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) return turn([this, event] { return route(event); });
    return QWidget::eventFilter(watched, event);
}

// Every input event of the window passes here once, whatever child lies under the pointer,
// so the form's routing sees moves and clicks over labels and pictures too.
bool FormWindow::route(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            break;
        default:
            return false;
    }
    if (!form_ || platform_.exiting()) return true;  // the program is ending: nothing more
    if (embedded_) return true;                        // the host ends the saver, not its input
    Form& form = *form_;
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            form.deliverKey(virtualKey(key->key()), shiftState(key->modifiers()), charCode(key));
            // A key that closed the form or ended the program goes no further.
            return !form_ || !form.isOpen() || platform_.exiting();
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) pressOverNative_ = overNativeControl(mouse->position());
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            const bool native = pressOverNative_ || overNativeControl(mouse->position());
            pressOverNative_ = false;
            if (native) return false;  // the control reports its own click
            form.deliverClick(toTwips(mouse->position()));
            return !form_ || !form.isOpen() || platform_.exiting();
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            form.deliverMouseMove(toTwips(mouse->position()), buttonState(mouse->buttons()),
                                  shiftState(mouse->modifiers()));
            return !form_ || !form.isOpen() || platform_.exiting();
        }
        default:
            return false;
    }
}

}  // namespace fs::qt
