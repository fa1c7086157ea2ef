// The port's conformance suite on a real QtPlatform, under whichever Qt platform the run chose
// (offscreen, or xcb on an X server). Input goes through Qt's own input path: QTest hands each
// event to the window system interface of the form's native window, as the platform plugin
// hands it what the display reports, so the adapter's event filter and Qt's delivery to the
// widget under the pointer both run. What the window shows is read back from Qt's widgets and
// windows, and on X11 from the window's own properties as a window manager reads them.
#include "port_rig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/codepage.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_platform.h"
#include "support/temp_folder.h"

namespace fs::test {
namespace {

xcb_connection_t* x11() {
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t found = XCB_ATOM_NONE;
    if (reply) found = reply->atom;
    std::free(reply);
    return found;
}

// The atoms of a window's property of atoms (_NET_WM_STATE, _NET_WM_WINDOW_TYPE).
std::vector<xcb_atom_t> atomsOf(xcb_connection_t* c, xcb_window_t window, const char* property) {
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom(c, property), XCB_ATOM_ATOM, 0, 64), nullptr);
    if (reply) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

bool has(const std::vector<xcb_atom_t>& atoms, xcb_atom_t a) {
    for (xcb_atom_t x : atoms)
        if (x == a) return true;
    return false;
}

bool overrideRedirect(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool bypass = reply && reply->override_redirect;
    std::free(reply);
    return bypass;
}

QMessageBox::StandardButton buttonOf(BoxAnswer answer) {
    switch (answer) {
        case BoxAnswer::Ok: return QMessageBox::Ok;
        case BoxAnswer::Cancel: return QMessageBox::Cancel;
        case BoxAnswer::Abort: return QMessageBox::Abort;
        case BoxAnswer::Retry: return QMessageBox::Retry;
        case BoxAnswer::Ignore: return QMessageBox::Ignore;
        case BoxAnswer::Yes: return QMessageBox::Yes;
        case BoxAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// What a person sees of each of Qt's shapes.
std::optional<Pointer> pointerOfShape(Qt::CursorShape shape) {
    switch (shape) {
        case Qt::ArrowCursor: return Pointer::Arrow;
        case Qt::CrossCursor: return Pointer::Cross;
        case Qt::IBeamCursor: return Pointer::IBeam;
        case Qt::SizeAllCursor: return Pointer::SizeAll;
        case Qt::SizeBDiagCursor: return Pointer::SizeNESW;
        case Qt::SizeVerCursor: return Pointer::SizeNS;
        case Qt::SizeFDiagCursor: return Pointer::SizeNWSE;
        case Qt::SizeHorCursor: return Pointer::SizeWE;
        case Qt::UpArrowCursor: return Pointer::UpArrow;
        case Qt::WaitCursor: return Pointer::Wait;
        case Qt::ForbiddenCursor: return Pointer::NoDrop;
        case Qt::BusyCursor: return Pointer::ArrowWait;
        case Qt::WhatsThisCursor: return Pointer::ArrowQuestion;
        case Qt::PointingHandCursor: return Pointer::Hand;
        default: return std::nullopt;  // a shape no pointer of the port is drawn in
    }
}

class QtRig final : public PortRig {
public:
    QtRig() : platform_(std::make_unique<qt::QtPlatform>(folder_.path())) {}

    ~QtRig() override {
        const bool ended = platform_->ended();
        platform_.reset();
        if (ended) {
            // The end of the program stops every later event loop until the application's own
            // loop has run once; let it, so the next case starts afresh.
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QApplication::exec();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string name() const override { return "qt " + QGuiApplication::platformName().toStdString(); }
    Platform& platform() override { return *platform_; }

    void pump(int ms) override {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && !platform_->ended())
            QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(ms - clock.elapsed()));
        if (x11()) xcb_flush(x11());
    }

    bool pressKey(Form& form, Key key, char typed) override {
        QWindow* window = handleOf(form);
        if (!window) return false;
        switch (key) {
            case Key::Return: QTest::keyClick(window, Qt::Key_Return); break;
            case Key::Escape: QTest::keyClick(window, Qt::Key_Escape); break;
            case Key::Other: QTest::keyClick(window, typed); break;
        }
        return true;
    }

    bool clickAt(Form& form, PointF twips) override {
        QWindow* window = handleOf(form);
        if (!window) return false;
        QTest::mouseClick(window, Qt::LeftButton, {}, pixelOf(form, twips));
        return true;
    }

    bool movePointer(Form& form, PointF twips) override {
        QWindow* window = handleOf(form);
        if (!window) return false;
        QTest::mouseMove(window, pixelOf(form, twips));
        return true;
    }

    std::optional<NativeWindow> window(const Form& form) override {
        // A Wayland client learns nothing of where its window stands, what is above it or what a
        // taskbar lists: Qt's window there holds only what the adapter asked for.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return std::nullopt;
        qt::FormWindow* w = platform_->windowOf(form);
        QWindow* handle = w ? w->windowHandle() : nullptr;
        if (!handle) return NativeWindow{};  // no window: nothing shows
        NativeWindow seen;
        seen.visible = handle->isVisible();
        const Qt::WindowFlags flags = handle->flags();
        seen.frameless = flags.testFlag(Qt::FramelessWindowHint);
        seen.onTop = flags.testFlag(Qt::WindowStaysOnTopHint);
        seen.inTaskbar = (flags & Qt::WindowType_Mask) != Qt::Tool;
        if (xcb_connection_t* c = x11()) {
            // As a window manager and a taskbar read it: the states and type Qt gave the window.
            const auto id = static_cast<xcb_window_t>(handle->winId());
            const std::vector<xcb_atom_t> states = atomsOf(c, id, "_NET_WM_STATE");
            const std::vector<xcb_atom_t> types = atomsOf(c, id, "_NET_WM_WINDOW_TYPE");
            seen.onTop = has(states, atom(c, "_NET_WM_STATE_ABOVE"));
            // The first type a taskbar knows is the one asked for, the others fallbacks (KDE's
            // own type for a frameless window comes before them); a taskbar lists a normal
            // window or a dialog.
            const xcb_atom_t kdeOverride = atom(c, "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE");
            xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE_NORMAL");
            for (xcb_atom_t t : types)
                if (t != kdeOverride) {
                    type = t;
                    break;
                }
            const bool listedType =
                type == atom(c, "_NET_WM_WINDOW_TYPE_NORMAL") || type == atom(c, "_NET_WM_WINDOW_TYPE_DIALOG");
            seen.inTaskbar = !overrideRedirect(c, id) && !has(states, atom(c, "_NET_WM_STATE_SKIP_TASKBAR")) && listedType;
        }
        // Qt's offscreen plugin gives the focus to every window it shows, whatever the program
        // asks, so there the focus tells nothing.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            seen.active = QGuiApplication::focusWindow() == handle;
        // The client area on the desktop, counted from the primary screen's corner in its twips.
        const QScreen* primary = QGuiApplication::primaryScreen();
        const QPoint origin = primary ? primary->geometry().topLeft() : QPoint();
        const qt::TwipsScale desktop = qt::TwipsScale::ofPrimaryScreen();
        const qt::TwipsScale& own = w->scale();
        const QRect g = handle->geometry();
        seen.area = RectF{(g.x() - origin.x()) * desktop.x, (g.y() - origin.y()) * desktop.y, g.width() * own.x,
                          g.height() * own.y};
        seen.caption = utf8ToWindows1252(handle->title().toStdString());
        return seen;
    }

    std::optional<bool> drawnWrapping(const Element& label) override {
        if (const qt::FormWindow::Drawn* drawn = drawnOf(label)) return drawn->wraps;
        const auto* widget = qobject_cast<const QLabel*>(widgetOf(label));
        if (!widget) return std::nullopt;
        return widget->wordWrap();
    }

    std::optional<Pointer> shownPointer(Form& form, PointF twips) override {
        qt::FormWindow* w = platform_->windowOf(form);
        if (!w) return std::nullopt;
        if (w->paintsItself()) {
            // The shape the painted window takes when the mouse moves there.
            w->pointAt(pixelOf(form, twips));
            return pointerOfShape(w->cursor().shape());
        }
        const QWidget* under = w->childAt(pixelOf(form, twips));
        // What a widget shows: its own shape, else its parent's, as Qt draws it.
        return pointerOfShape((under ? under : w)->cursor().shape());
    }

    std::optional<std::string> drawnText(const Element& label) override {
        if (const qt::FormWindow::Drawn* drawn = drawnOf(label)) return drawn->text.toStdString();
        const auto* widget = qobject_cast<const QLabel*>(widgetOf(label));
        if (!widget) return std::nullopt;
        return widget->text().toStdString();
    }

    std::optional<AnsweredBox> showAndAnswerBox(const std::string& text, MessageBoxStyle style,
                                                BoxAnswer press) override {
        const Form* owner = nullptr;
        bool pressed = false;
        // A person waits for the box, then presses its button with the mouse.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || pressed) return;
            QAbstractButton* button = box->button(buttonOf(press));
            if (!button) return;
            pressed = true;
            owner = formOfWindow(box->parentWidget());
            QTest::mouseClick(button, Qt::LeftButton);
        });
        poll.start();
        const BoxAnswer answer = platform_->messageBox(text, "Conformance", style);
        poll.stop();
        return AnsweredBox{answer, pressed ? owner : nullptr};
    }

private:
    const qt::FormWindow::Drawn* drawnOf(const Element& element) const {
        qt::FormWindow* w = platform_->windowOf(element.form());
        return w ? w->drawnOf(element) : nullptr;
    }
    QWidget* widgetOf(const Element& element) const {
        qt::FormWindow* w = platform_->windowOf(element.form());
        return w ? w->widgetOf(element) : nullptr;
    }
    QWindow* handleOf(const Form& form) const {
        qt::FormWindow* w = platform_->windowOf(form);
        return w ? w->windowHandle() : nullptr;
    }
    QPoint pixelOf(const Form& form, PointF twips) const {
        const qt::TwipsScale& s = platform_->windowOf(form)->scale();
        return QPoint(s.toPixelsX(twips.x), s.toPixelsY(twips.y));
    }
    const Form* formOfWindow(const QWidget* window) const {
        if (!window) return nullptr;
        for (const Form* f : platform_->openForms())
            if (platform_->windowOf(*f) == window) return f;
        return nullptr;
    }

    TempFolder folder_;
    std::unique_ptr<qt::QtPlatform> platform_;
};

}  // namespace

std::unique_ptr<PortRig> makePortRig() { return std::make_unique<QtRig>(); }

}  // namespace fs::test
