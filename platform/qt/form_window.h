// One native window for one form: a widget for each element at the form's twips, kept in step
// with every change the portable code makes, the form's timers, and its input, handed to the
// form's own routing.
#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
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

private:
    QWidget* createWidget(Element& element);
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
    std::map<const Element*, QWidget*> widgets_;
    std::map<const Timer*, QTimer*> timers_;
    bool pressOverNative_ = false;
    bool mirroringEdit_ = false;
    int fullScreenAsks_ = 0;
    int turns_ = 0;
    std::vector<Element*> visibilityDue_;
};

}  // namespace fs::qt
