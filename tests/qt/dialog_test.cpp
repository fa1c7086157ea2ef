// The dialog side of the adapter: native controls at the form's twips, fonts, colours,
// tooltips, pointer shapes, title-bar buttons, Escape as cancel and the close button.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qt_fixture.h"
#include "startup/settings_files.h"

namespace fs::test {
namespace {

const Colour kMenu = Colour::systemColour(SystemColour::MenuBar);
const Colour kWindowText = Colour::systemColour(SystemColour::WindowText);

// Builds one dialog with a control of each kind the tests probe, positioned in twips at 15 to the
// pixel. The handlers capture this, and the OK and Cancel handlers also hold the platform by
// reference, so an instance must stay where it was built and must not outlive the platform.
struct SetupLikeForm {
    SetupLikeForm(Platform& platform, const std::string& folder) : form("setupWindow", platform) {
        form.setCaption("Halmoor FC Screensaver Setup");
        form.setBorderStyle(BorderStyle::FixedSingle);
        form.setTitleButtons(true, false);
        form.setBackColour(kMenu);
        form.setIcon("crest");
        form.move(0, 0);
        form.setSize(10095, 4875);
        frame.move(120, 1080);
        frame.setSize(6615, 3255);
        frame.setText("Screensaver settings");
        frame.setFont(Font{"Verdana", 9.75, true, false});
        frame.setBackColour(kMenu);
        frame.setForeColour(kWindowText);
        text.move(120, 600);
        text.setSize(855, 375);
        text.setToolTip("Enter delay in seconds");
        text.setText("7");
        link.move(120, 4200);
        link.setSize(3135, 375);
        link.setText("Visit example.test/cheapcalls/");
        link.setFont(Font{"Verdana", 8.25, true, true});
        link.setForeColour(Colour::rgb(0, 0, 255));
        link.setTransparent(true);
        link.setMousePointer(MousePointer::UpArrow);
        link.onClick = [this] { ++linkClicks; };
        ok.move(1800, 4440);
        ok.setSize(1215, 375);
        ok.setText("&OK");
        ok.setAccessKeys(true);
        ok.setToolTip("Save settings and return to control panel");
        // The folder is captured by value because the constructor's parameter is gone by the time
        // of a click. The form closes only when the write reports success; otherwise the dialog
        // stays open with the typed text.
        ok.onClick = [this, &platform, folder] {
            if (writeConfigFile(folder, text.text())) platform.closeForm(form);
        };
        cancel.move(3240, 4440);
        cancel.setSize(1335, 375);
        cancel.setText("&Cancel");
        cancel.setAccessKeys(true);
        cancel.onClick = [this, &platform] { platform.closeForm(form); };
        // Escape has no handler of its own here; this pointer leads it to the Cancel button, whose
        // click closes the form.
        form.cancelButton = &cancel;
        form.onUnload = [this] { ++unloads; };
    }
    // The form must be declared before the references below, since members initialise in
    // declaration order and each reference comes from form.add. For the same reason the frame
    // precedes the text box that takes it as parent.
    Form form;
    Element& frame = form.add(ElementKind::Frame, "Frame2");
    Element& text = form.add(ElementKind::TextBox, "Text1", &frame);
    Element& link = form.add(ElementKind::Label, "Label15");
    Element& ok = form.add(ElementKind::Button, "Command1");
    Element& cancel = form.add(ElementKind::Button, "Command3");
    // Counters rather than flags, so that a handler running twice shows up as 2 where a test
    // expects 1.
    int linkClicks = 0, unloads = 0;
};

using Dialog = QtPlatformTest;

TEST_F(Dialog, ControlsStandWhereTheFormPutsThemWithTheirLooks) {
    SetupLikeForm f(*platform, folder.path());
    platform->showForm(f.form);
    qt::FormWindow& w = windowOf(f.form);

    // Twips divided by 15: 10095 / 15 = 673 and 4875 / 15 = 325. QWidget::size leaves out the
    // window frame, so the form's size is that of its inner area.
    EXPECT_EQ(w.size(), QSize(673, 325));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());  // a fixed single border
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Halmoor FC Screensaver Setup"));

    auto* frame = qobject_cast<QGroupBox*>(w.widgetOf(f.frame));
    auto* edit = qobject_cast<QLineEdit*>(w.widgetOf(f.text));
    auto* link = qobject_cast<QLabel*>(w.widgetOf(f.link));
    auto* ok = qobject_cast<QPushButton*>(w.widgetOf(f.ok));
    // A cast gives null when the control is of another widget class, so this checks the native
    // kinds and stops before a null is dereferenced below.
    ASSERT_TRUE(frame && edit && link && ok);
    EXPECT_EQ(frame->geometry(), QRect(8, 72, 441, 217));
    EXPECT_EQ(frame->title(), QStringLiteral("Screensaver settings"));
    EXPECT_TRUE(frame->font().bold());
    EXPECT_EQ(edit->parentWidget(), frame);
    // Relative to the frame, not the form: 120 / 15 = 8 and 600 / 15 = 40, which puts the box at
    // (16, 112) in the window.
    EXPECT_EQ(edit->geometry(), QRect(8, 40, 57, 25));
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Enter delay in seconds"));
    EXPECT_EQ(ok->geometry(), QRect(120, 296, 81, 25));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Save settings and return to control panel"));
    EXPECT_FALSE(ok->isDefault());
    EXPECT_FALSE(ok->autoDefault());

    // System colours vary with the desktop, so the expected values come from the application's
    // palette instead of fixed RGB numbers.
    const QPalette system = QApplication::palette();
    EXPECT_EQ(w.palette().color(QPalette::Window), system.color(QPalette::Window));
    EXPECT_EQ(frame->palette().color(QPalette::WindowText), system.color(QPalette::WindowText));
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::UpArrowCursor);
    EXPECT_FALSE(link->autoFillBackground());
    EXPECT_TRUE(link->wordWrap());  // a label of fixed size wraps within its box
}

TEST_F(Dialog, TypingAndOkWriteTheConfigFileAndCloseTheDialog) {
    SetupLikeForm f(*platform, folder.path());
    platform->showForm(f.form);
    qt::FormWindow& w = windowOf(f.form);
    auto* edit = qobject_cast<QLineEdit*>(w.widgetOf(f.text));
    // The keys below are sent to the window, which passes them to its focus widget, so the box
    // needs the focus first. With its text selected, the 1 replaces the 7 and the 2 follows,
    // giving 12.
    edit->setFocus();
    edit->selectAll();
    QWindow* window = handleOf(f.form);
    QTest::keyClick(window, Qt::Key_1);
    QTest::keyClick(window, Qt::Key_2);
    QTest::keyClick(window, Qt::Key_Return);  // no default button: Enter presses nothing
    EXPECT_TRUE(f.form.isOpen());
    EXPECT_FALSE(folder.exists("halmoor_config.ini"));
    // The point lies in OK (1800 to 3015 across, 4440 to 4815 down) and below the link, which
    // overlaps the button's top edge down to 4575.
    QTest::mouseClick(window, Qt::LeftButton, {}, pixelOf(f.form, 2400, 4620));
    EXPECT_FALSE(f.form.isOpen());
    EXPECT_EQ(f.unloads, 1);
    EXPECT_NE(folder.read("halmoor_config.ini").find("12"), std::string::npos);
    // The platform gives no window for a closed form, so w and edit are not used after the click.
    EXPECT_EQ(platform->windowOf(f.form), nullptr);
}

TEST_F(Dialog, EscapeAndTheCloseButtonCloseWithoutWriting) {
    {
        SetupLikeForm f(*platform, folder.path());
        platform->showForm(f.form);
        QTest::keyClick(handleOf(f.form), Qt::Key_Escape);
        EXPECT_FALSE(f.form.isOpen());
        EXPECT_EQ(f.unloads, 1);
    }
    {
        SetupLikeForm f(*platform, folder.path());
        platform->showForm(f.form);
        windowOf(f.form).close();  // the title bar's close button
        EXPECT_FALSE(f.form.isOpen());
        EXPECT_EQ(f.unloads, 1);
    }
    // Both dialogs used the same folder, so this one check covers both ways of closing.
    EXPECT_FALSE(folder.exists("halmoor_config.ini"));
}

TEST_F(Dialog, ALinkLabelReportsItsClickThroughTheForm) {
    SetupLikeForm f(*platform, folder.path());
    platform->showForm(f.form);
    // Inside the link, but left of OK's edge at 1800 and above its top at 4440, so only the label
    // can take the click.
    QTest::mouseClick(handleOf(f.form), Qt::LeftButton, {}, pixelOf(f.form, 600, 4350));
    EXPECT_EQ(f.linkClicks, 1);
    EXPECT_TRUE(f.form.isOpen());
}

}  // namespace
}  // namespace fs::test
