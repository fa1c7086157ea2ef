// One native window for one form, kept in step with every change the portable code makes, the
// form's timers, and its input, handed to the form's own routing. A form of labels, pictures and
// panels only (the saver's windows) is painted by the window itself from what it keeps of each
// element; a form with controls (text boxes, buttons, frames) has a native widget for each element.
#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

#include "platform/form.h"
#include "platform/qt/qt_text.h"

class QScreen;
class QTimer;

namespace fs::qt {

class QtPlatform;

class FormWindow final : public QWidget, public FormObserver {
    Q_OBJECT

public:
    FormWindow(QtPlatform& platform, Form& form);
    ~FormWindow() override;

    // nullptr once the form is closed.
    Form* form() const { return form_; }
    // The form has closed: its timers stop, nothing more is mirrored or routed.
    void detach();
    // Shows the window as the form's state and border ask.
    void showAsForm();
    // The monitors changed and the form took the primary screen's new size: a window that fills
    // the primary screen lies over it again, at the form's size.
    void refit();

    // What the window paints for one element of a form it paints itself.
    struct Drawn {
        QRect geometry;     // in its container's pixels (the window's for an element of the form)
        bool shown = true;  // its own visibility; a hidden container hides it too
        QString text;       // a label's text as drawn
        QFont font;         // the kept font it is drawn in (FontStore)
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
        bool wraps = false;
        // A label that does not wrap draws the layout it was measured by, made when first drawn.
        bool laysOut = false;
        std::shared_ptr<const LaidOutText> laid;
        QColor fore, back;
        bool fills = true;
        bool border = false;
        QString toolTip;
        QPixmap picture;
        QPixmap scaled;  // the picture at its element's size, made when first drawn
    };
    // The form holds only elements the window paints: no widget per element.
    bool paintsItself() const { return paints_; }
    // nullptr for an element drawn by a widget of its own.
    const Drawn* drawnOf(const Element& element) const;
    // Where an element shows on the window, cut by its containers; empty while it or one of its
    // containers is hidden.
    QRect shownArea(const Element& element) const;
    // Until the first frame is on the screen a painted window paints only the form's colour.
    bool holdsElements() const { return holdsElements_; }
    // Takes the pointer shown at `pixel` of the window, as a move of the mouse there does.
    void pointAt(QPointF pixel);

    // nullptr for an element the window paints itself.
    QWidget* widgetOf(const Element& element) const;
    QTimer* timerOf(const Timer& timer) const;
    const TwipsScale& scale() const { return scale_; }

    void elementChanged(Element& element, Change what) override;
    void timerChanged(Timer& timer) override;
    void formChanged(Form& form, Change what) override;
    QString shownCaption(const Form& form) const;
    void formDestroyed(Form& form) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* createWidget(Element& element);
    // The painted form's side of a change: what is kept of the element, and a repaint of where it
    // was and where it is.
    void mirror(Element& element, Change what);
    void mirrorText(const Element& element, Drawn& drawn);
    void mirrorPicture(const Element& element, Drawn& drawn);
    QRect areaOf(const Element& element) const;
    void paintElement(QPainter& painter, const Element& element, const QRect& clip, QPoint origin);
    void apply(Element& element, Change what);
    void applyText(Element& element, QWidget* widget);
    void applyColours(Element& element, QWidget* widget);
    void applyGeometry(Element& element, QWidget* widget);
    void applyOther(Element& element, QWidget* widget);
    void applyPicture(Element& element, QWidget* widget);
    void applyFormFrame();
    void applyFormGeometry();
    void applyFormState();
    // The screen a form that covers a screen shows full screen on: the primary one for the
    // maximised saver, its own monitor's for a cover (off X11); nullptr for any other form.
    QScreen* screenToFill() const;
    // Where the form's position and size put the window on the desktop, in pixels.
    QRect formArea() const;
    void fillScreen(QScreen* screen);
    bool route(QEvent* event);
    // Runs one of the form's handlers. Elements it hides and shows again (the message, hidden
    // while a new one is set) are shown or hidden only as they stand when it ends: Qt asks the
    // X server where the pointer is each time a child widget is shown.
    template <typename Handler>
    auto turn(Handler handler);
    void applyVisible(Element& element, QWidget* widget);
    bool overNativeControl(QPointF at) const;
    PointF toTwips(QPointF at) const;

    QtPlatform& platform_;
    Form* form_;
    // Drawn inside the platform's host window: no state, frame or input of its own.
    bool embedded_;
    // Twips of the window's own screen (its size and contents) and of the desktop (its position).
    TwipsScale scale_;
    TwipsScale desktop_;
    bool paints_;
    std::map<const Element*, Drawn> drawn_;
    // The painted form's elements in the order they stack: each after its container, a later
    // one over an earlier one.
    std::map<const Element*, std::vector<const Element*>> contents_;
    std::vector<const Element*> roots_;
    // The first frame on the screen is the form's colour alone; its elements follow in the next,
    // so the font system starts after the window shows.
    bool holdsElements_;
    // Once the elements are on the screen, the fonts of the labels not yet shown (the panels')
    // are found, so that a panel's first showing does not wait on the font system.
    bool fontsAsked_ = false;
    // Where each element a running handler changed was shown before it.
    std::map<const Element*, QRect> damaged_;
    std::optional<QPointF> pointer_;  // where the mouse last moved over the painted window
    std::map<const Element*, QWidget*> widgets_;
    std::map<const Timer*, QTimer*> timers_;
    bool pressOverNative_ = false;
    bool mirroringEdit_ = false;
    int fullScreenAsks_ = 0;
    int turns_ = 0;
    std::vector<Element*> visibilityDue_;
};

}  // namespace fs::qt
