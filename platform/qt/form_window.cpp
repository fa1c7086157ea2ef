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
#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTimer>
#include <QToolTip>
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

// The shape each pointer is drawn in.
Qt::CursorShape cursorShape(Pointer pointer) {
    switch (pointer) {
        case Pointer::Arrow: return Qt::ArrowCursor;
        case Pointer::Cross: return Qt::CrossCursor;
        case Pointer::IBeam: return Qt::IBeamCursor;
        case Pointer::SizeAll: return Qt::SizeAllCursor;
        case Pointer::SizeNESW: return Qt::SizeBDiagCursor;
        case Pointer::SizeNS: return Qt::SizeVerCursor;
        case Pointer::SizeNWSE: return Qt::SizeFDiagCursor;
        case Pointer::SizeWE: return Qt::SizeHorCursor;
        case Pointer::UpArrow: return Qt::UpArrowCursor;
        case Pointer::Wait: return Qt::WaitCursor;
        case Pointer::NoDrop: return Qt::ForbiddenCursor;
        case Pointer::ArrowWait: return Qt::BusyCursor;
        case Pointer::ArrowQuestion: return Qt::WhatsThisCursor;
        case Pointer::Hand: return Qt::PointingHandCursor;
    }
    return Qt::ArrowCursor;
}

Key keyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return: case Qt::Key_Enter: return Key::Return;
        case Qt::Key_Escape: return Key::Escape;
        default: return Key::Other;
    }
}

Modifiers modifiersOf(Qt::KeyboardModifiers m) {
    return Modifiers{m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
}

MouseButtons buttonsOf(Qt::MouseButtons b) {
    return MouseButtons{b.testFlag(Qt::LeftButton), b.testFlag(Qt::RightButton), b.testFlag(Qt::MiddleButton)};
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

// A window manager places a managed window where it likes (sway's Xwayland opens each on the
// focused output) and may float it; an override-redirect window stays exactly where it is put.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The scale a form measures itself in: a monitor cover counts in its monitor's twips, as the
// monitor's size was given; any other form in the primary screen's.
TwipsScale scaleOf(const Form& form, bool embedded) {
    if (embedded || !form.coversMonitor()) return TwipsScale::ofPrimaryScreen();
    const QScreen* screen = QGuiApplication::screenAt(desktopPixel(form, TwipsScale::ofPrimaryScreen()));
    return screen ? TwipsScale::of(screen) : TwipsScale::ofPrimaryScreen();
}

// A form painted by its window holds nothing that takes input or draws as a control of its own.
bool onlyPaintedElements(const Form& form) {
    for (const auto& e : form.elements())
        if (e->kind() != ElementKind::Label && e->kind() != ElementKind::Picture && e->kind() != ElementKind::Panel)
            return false;
    return true;
}

// A sunken one-pixel panel, as a QFrame of that style draws its frame.
void drawSunkenPanel(QPainter& painter, const QRect& rect, const QPalette& palette, const QWidget* window) {
    QStyleOptionFrame option;
    option.initFrom(window);
    option.rect = rect;
    option.palette = palette;
    option.frameShape = QFrame::Panel;
    option.state |= QStyle::State_Sunken;
    option.lineWidth = 1;
    option.midLineWidth = 0;
    window->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, window);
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
            if (!w.paints_) return;
            // Where each element changed by the handler was, and where it is now.
            auto damaged = std::move(w.damaged_);
            w.damaged_.clear();
            for (const auto& [element, before] : damaged) {
                if (!before.isEmpty()) w.update(before);
                if (const QRect after = w.shownArea(*element); !after.isEmpty() && after != before) w.update(after);
            }
            // What now lies under a pointer that did not move shows its own shape.
            if (w.pointer_) w.pointAt(*w.pointer_);
        }
    } guard{*this};
    ++turns_;
    return handler();
}

void FormWindow::applyVisible(Element& element, QWidget* w) {
    if (element.kind() == ElementKind::Picture) applyPicture(element, w);
    if (w->isVisibleTo(w->parentWidget()) != element.visible()) w->setVisible(element.visible());
}

FormWindow::FormWindow(QtPlatform& platform, Form& form)
    : QWidget(nullptr),
      platform_(platform),
      form_(&form),
      embedded_(platform.host() != nullptr),
      scale_(scaleOf(form, embedded_)),
      desktop_(TwipsScale::ofPrimaryScreen()),
      paints_(onlyPaintedElements(form)),
      holdsElements_(paints_) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::ArrowCursor);  // the pointer the window shows when it is not hidden
    applyFormFrame();
    formChanged(form, Change::Other);
    if (paints_) {
        for (const auto& e : form.elements()) {
            drawn_[e.get()];
            (e->container() ? contents_[e->container()] : roots_).push_back(e.get());
        }
    } else {
        for (const auto& e : form.elements()) widgets_[e.get()] = createWidget(*e);
    }
    for (const auto& e : form.elements()) apply(*e, Change::Other);
    for (const auto& t : form.timers()) {
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);  // the default coarse timer may fire 5% early
        Timer* model = t.get();
        connect(timer, &QTimer::timeout, this, [this, model] {
            if (form_ && !platform_.ended()) turn([model] { model->fire(); });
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
                if (!form_ || platform_.ended()) return;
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
                if (form_ && !platform_.ended()) turn([model] { model->form().deliverPress(*model); });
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

const FormWindow::Drawn* FormWindow::drawnOf(const Element& element) const {
    const auto it = drawn_.find(&element);
    return it == drawn_.end() ? nullptr : &it->second;
}

QRect FormWindow::areaOf(const Element& element) const {
    const Drawn& d = drawn_.at(&element);
    if (!element.container()) return d.geometry;
    QPoint origin;
    for (const Element* c = element.container(); c; c = c->container()) origin += drawn_.at(c).geometry.topLeft();
    return d.geometry.translated(origin).intersected(areaOf(*element.container()));
}

QRect FormWindow::shownArea(const Element& element) const {
    for (const Element* e = &element; e; e = e->container()) {
        const Drawn* d = drawnOf(*e);
        if (!d || !d->shown) return {};
    }
    return areaOf(element);
}

void FormWindow::mirrorText(const Element& element, Drawn& d) {
    d.font = platform_.fonts().get(element.font()).font;
    d.wraps = element.wraps();
    // As a label's widget would show it: without access keys the text the platform measured.
    const bool marks = element.accessKeys() && !element.font().isSymbol();
    d.text = marks ? labelText(element.text(), true) : platform_.shownText(element.font(), element.text());
    d.laysOut = !marks && !d.wraps;
    d.laid.reset();
}

void FormWindow::mirrorPicture(const Element& element, Drawn& d) {
    // An image is decoded when its picture is first shown, not before the first frame.
    const qint64 before = d.picture.cacheKey();
    if (element.image().empty()) {
        d.picture = QPixmap();
    } else if (element.visible() || !d.picture.isNull()) {
        d.picture = platform_.image(element.image());
    }
    if (d.picture.cacheKey() != before) d.scaled = QPixmap();  // the same image keeps its stretched copy
}

void FormWindow::mirror(Element& element, Change what) {
    Drawn& d = drawn_.at(&element);
    // Within a handler only where the element was before it and where it is after it are
    // painted again, however many steps it took.
    const bool inTurn = turns_ > 0;
    if (inTurn) damaged_.try_emplace(&element, shownArea(element));
    const QRect before = inTurn ? QRect() : shownArea(element);
    const bool label = element.kind() == ElementKind::Label;
    switch (what) {
        case Change::Text:
        case Change::Font:
            if (label) mirrorText(element, d);
            break;
        case Change::Colours: {
            const QPalette system = QApplication::palette();
            d.fore = toQColor(element.foreColour(), system);
            d.back = toQColor(element.backColour(), system);
            d.fills = !element.transparent();
            break;
        }
        case Change::Visible:
            d.shown = element.visible();
            if (element.kind() == ElementKind::Picture) mirrorPicture(element, d);
            break;
        case Change::Position:
        case Change::Size:
            d.geometry = QRect(scale_.toPixelsX(element.left()), scale_.toPixelsY(element.top()),
                               scale_.toPixelWidth(element.width()), scale_.toPixelHeight(element.height()));
            d.scaled = QPixmap();
            break;
        case Change::Alignment:
        case Change::Other:
            d.alignment = horizontal(element.alignment()) | Qt::AlignTop;
            d.border = element.border();
            d.toolTip = element.toolTip().empty() ? QString() : displayText(element.toolTip());
            if (label) mirrorText(element, d);
            if (element.kind() == ElementKind::Picture) mirrorPicture(element, d);
            if (what == Change::Other) {
                mirror(element, Change::Colours);
                mirror(element, Change::Size);
                d.shown = element.visible();
            }
            break;
    }
    if (inTurn) return;
    // Only where it was and where it is are painted again.
    const QRect after = shownArea(element);
    if (!before.isEmpty()) update(before);
    if (!after.isEmpty() && after != before) update(after);
}

void FormWindow::paintEvent(QPaintEvent* event) {
    if (!paints_ || !form_ || holdsElements_) return;
    QPainter painter(this);
    for (const Element* e : roots_) paintElement(painter, *e, event->rect(), QPoint());
    if (!fontsAsked_) {
        fontsAsked_ = true;
        std::vector<Font> fonts;
        for (const auto& e : form_->elements())
            if (e->kind() == ElementKind::Label && !e->text().empty()) fonts.push_back(e->font());
        platform_.prepareFonts(fonts);  // found once this frame is sent
    }
}

// Paints as the element's widget would, then its contents over it, each cut by its container.
void FormWindow::paintElement(QPainter& painter, const Element& element, const QRect& clip, QPoint origin) {
    Drawn& d = drawn_.at(&element);
    if (!d.shown) return;
    const QRect rect = d.geometry.translated(origin);
    const QRect within = clip.intersected(rect);
    if (within.isEmpty()) return;
    painter.save();
    painter.setClipRect(within);
    if (d.fills) painter.fillRect(rect, d.back);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, d.fore);
    palette.setColor(QPalette::Window, d.back);
    switch (element.kind()) {
        case ElementKind::Label:
            if (d.text.isEmpty()) break;
            painter.setPen(d.fore);
            // The layout is made in the primary screen's DPI; it draws in its own font, so the
            // painter's is not set (a font set on a painter is resolved again each time).
            if (const QScreen* primary = QGuiApplication::primaryScreen();
                d.laysOut && primary && logicalDpiY() == qRound(primary->logicalDotsPerInchY())) {
                if (!d.laid) d.laid = platform_.laidOut(element.font(), element.text());
                drawLaidOut(painter, *d.laid, rect, d.alignment, within);
            } else {
                // The label's own font, its engine held by the kept font it shares, so the
                // engine and its glyphs outlive this paint.
                platform_.fonts().forPainter(element.font());
                painter.setFont(d.font);
                const Qt::LayoutDirection direction = d.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
                int flags = QStyle::visualAlignment(direction, d.alignment) | Qt::TextExpandTabs |
                            (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
                if (d.wraps) flags |= Qt::TextWordWrap;
                painter.drawText(rect, flags, d.text);
            }
            break;
        case ElementKind::Picture: {
            if (d.border) drawSunkenPanel(painter, rect, palette, this);
            const QRect contents = d.border ? rect.adjusted(1, 1, -1, -1) : rect;
            if (d.picture.isNull() || contents.isEmpty()) break;
            // Stretched to the element's size, smoothly, as a label of scaled contents draws it.
            const qreal ratio = devicePixelRatioF();
            if (d.scaled.isNull()) {
                d.scaled = d.picture.scaled(contents.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                d.scaled.setDevicePixelRatio(ratio);
            }
            style()->drawItemPixmap(&painter, contents, Qt::AlignLeft | Qt::AlignVCenter, d.scaled);
            break;
        }
        case ElementKind::Panel:
            if (d.border) drawSunkenPanel(painter, rect, palette, this);
            break;
        default:
            break;
    }
    painter.restore();
    if (const auto it = contents_.find(&element); it != contents_.end())
        for (const Element* e : it->second) paintElement(painter, *e, within, rect.topLeft());
}

void FormWindow::pointAt(QPointF pixel) {
    if (!form_) return;
    const Qt::CursorShape shape = cursorShape(form_->pointerAt(toTwips(pixel)));
    if (cursor().shape() != shape) setCursor(shape);
}

bool FormWindow::event(QEvent* event) {
    if (paints_ && form_ && event->type() == QEvent::ToolTip) {
        // The tip of the element under the pointer, else of the nearest container that has one.
        auto* help = static_cast<QHelpEvent*>(event);
        for (const Element* e = form_->hitTest(toTwips(help->pos())); e; e = e->container()) {
            if (const Drawn* d = drawnOf(*e); d && !d->toolTip.isEmpty()) {
                QToolTip::showText(help->globalPos(), d->toolTip, this, shownArea(*e));
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void FormWindow::apply(Element& element, Change what) {
    if (paints_) {
        mirror(element, what);
        return;
    }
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
            const bool marks = element.accessKeys() && !element.font().isSymbol();
            auto* label = static_cast<TextLabel*>(w);
            label->setSource(!marks && !element.wraps() ? &element.font() : nullptr,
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
    // Every element its own pointer, never its container's.
    w->setCursor(cursorShape(element.shownPointer()));
    switch (element.kind()) {
        case ElementKind::Label: {
            auto* label = static_cast<QLabel*>(w);
            label->setAlignment(horizontal(element.alignment()) | Qt::AlignTop);
            label->setWordWrap(element.wraps());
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
        if (form_->coversScreen()) flags |= Qt::WindowStaysOnTopHint;
        // On X11 a monitor cover is left to no window manager: none may move or float it off
        // its monitor. The saver window stays managed, full screen, and keeps the keyboard.
        if (form_->coversMonitor() && onX11())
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
    if (!form_->coversMonitor()) activateWindow();
}

QScreen* FormWindow::screenToFill() const {
    if (embedded_ || !form_) return nullptr;
    if (form_->fillsPrimaryScreen()) return QGuiApplication::primaryScreen();
    if (!form_->coversMonitor() || onX11()) return nullptr;
    // A cover laid exactly over a screen asks that screen's output to show it full screen:
    // Wayland has no positions, and a compositor floats a window of fixed size.
    const QRect area = formArea();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry() == area) return screen;
    return nullptr;
}

QRect FormWindow::formArea() const {
    return QRect(desktopPixel(*form_, desktop_),
                 QSize(scale_.toPixelWidth(form_->width()), scale_.toPixelHeight(form_->height())));
}

void FormWindow::fillScreen(QScreen* screen) {
    QWindow* handle = windowHandle();
    const QRect area = formArea();
    if (isFullScreen() && handle && handle->screen() == screen && geometry() == area) return;
    // The output a full-screen window asks for is its window's screen. Without a window manager
    // full screen alone would leave the default size: the window takes the form's own, which
    // the form was given for that screen.
    if (handle && handle->screen() != screen) handle->setScreen(screen);
    setGeometry(area);
    showFullScreen();
}

void FormWindow::refit() {
    if (embedded_ || !form_ || !form_->fillsPrimaryScreen()) return;  // a window manager keeps a framed one maximised
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        if (QWindow* handle = windowHandle(); handle && handle->screen() != screen) handle->setScreen(screen);
        setGeometry(formArea());
    }
}

void FormWindow::elementChanged(Element& element, Change what) { apply(element, what); }

void FormWindow::timerChanged(Timer& timer) {
    QTimer* t = timerOf(timer);
    if (!t) return;
    // Enabling again or a new interval restarts the countdown.
    if (form_ && form_->isOpen() && timer.running() && !platform_.ended())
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
    switch (form_->windowState()) {
        case WindowState::Maximised:
            if (form_->fillsPrimaryScreen()) {
                if (QScreen* screen = screenToFill(); screen && !isFullScreen())
                    fillScreen(screen);
                else if (!isFullScreen())
                    showFullScreen();
            } else if (!isMaximized()) {
                showMaximized();  // framed: the window manager's maximised size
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
        if (!platform_.ended()) form_->deliverCloseRequest();
        return;
    }
    event->accept();
}

PointF FormWindow::toTwips(QPointF at) const { return PointF{at.x() * scale_.x, at.y() * scale_.y}; }

bool FormWindow::overNativeControl(QPointF at) const { return isNativeControl(childAt(at.toPoint())); }

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) {
        // The first frame on the screen is painted; the elements come in the next.
        if (holdsElements_ && event->type() == QEvent::Expose && windowHandle()->isExposed())
            QTimer::singleShot(0, this, [this] {
                holdsElements_ = false;
                update();
            });
        return turn([this, event] { return route(event); });
    }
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
    if (!form_ || platform_.ended()) return true;  // the program is ending: nothing more
    if (embedded_) return true;                        // the host ends the saver, not its input
    Form& form = *form_;
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            form.deliverKey(keyOf(key->key()), modifiersOf(key->modifiers()), charCode(key));
            // A key that closed the form or ended the program goes no further.
            return !form_ || !form.isOpen() || platform_.ended();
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
            return !form_ || !form.isOpen() || platform_.ended();
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (paints_) {
                pointer_ = mouse->position();
                pointAt(*pointer_);
            }
            form.deliverMouseMove(toTwips(mouse->position()), buttonsOf(mouse->buttons()),
                                  modifiersOf(mouse->modifiers()));
            return !form_ || !form.isOpen() || platform_.ended();
        }
        default:
            return false;
    }
}

}  // namespace fs::qt
