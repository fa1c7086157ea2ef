// The program's own two windows on the Qt platform: the saver from start-up to its end, and
// the settings dialog from its controls to the config file.
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <filesystem>

#include "app/program.h"
#include "saver/screen_saver_window.h"
#include "qt_fixture.h"

namespace fs::test {
namespace {

// Runs the whole program on the fixture's Qt platform in an installed folder, with real waits and
// synthetic input. A test hands a command text to run(), which starts the program: "/s" leads to
// the saver and "/c" to the settings dialog. The test then finds the form's window through the
// platform and checks what it shows, what ends it and what reaches the disk. The order of steps
// matters, since the saver changes with time and the ended platform cannot be used for a second
// act.
class RealWindows : public InstalledFolderTest {
protected:
    // The program was built on the platform, so it goes while that still lives; the base
    // destructor resets the platform afterwards.
    ~RealWindows() override { program.reset(); }

    // A second call replaces the program of the first, so the returned reference holds until the
    // next call or the end of the test.
    FixtureSaverProgram& run(const std::string& commandText) {
        program = std::make_unique<FixtureSaverProgram>(*platform, 7);
        program->run(commandText);
        return *program;
    }

    std::unique_ptr<FixtureSaverProgram> program;
};

TEST_F(RealWindows, TheSaverShowsItsSplashThenItsPicturesAndEndsOnAKeyOnceArmed) {
    FixtureSaverProgram& p = run("/s");
    ASSERT_TRUE(p.saverWindow);
    Form& form = p.saverWindow->form;
    qt::FormWindow& w = windowOf(form);
    EXPECT_EQ(w.geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Screensaver Main Form"));
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    ASSERT_TRUE(w.paintsItself());
    // The elements are painted by the window itself, so this test asks shownArea() and drawnOf()
    // where the dialog's test can ask for widgets.
    EXPECT_TRUE(w.findChildren<QWidget*>().isEmpty()) << "no widget per element";
    const Element& splash = form.element("Picture1");
    EXPECT_FALSE(w.shownArea(splash).isEmpty());
    // One pixel of slack, because the centre of a rectangle with an even side is rounded to a
    // whole pixel.
    EXPECT_LE(std::abs(w.shownArea(splash).center().x() - w.rect().center().x()), 1);
    EXPECT_LE(std::abs(w.shownArea(splash).center().y() - w.rect().center().y()), 1);
    Element& crest = form.element("PicLogo");
    EXPECT_DOUBLE_EQ(crest.width(), 181 * 15);  // the crest takes its image's size
    EXPECT_TRUE(w.shownArea(crest).isEmpty());

    QTest::qWait(1700);
    EXPECT_TRUE(w.shownArea(splash).isEmpty());
    EXPECT_FALSE(w.shownArea(crest).isEmpty());
    Element& message = form.element("jokeLabel");
    const qt::FormWindow::Drawn* label = w.drawnOf(message);
    ASSERT_TRUE(label && !w.shownArea(message).isEmpty());
    EXPECT_FALSE(label->text.isEmpty());
    // The shrink loop read the width the window draws, and the message fits the window.
    const QRectF drawn = QFontMetricsF(label->font, &w)
                             .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, label->text);
    // The label's rectangle of 1e6 a side keeps the text from wrapping, so this is its natural
    // width; 15 twips a pixel turn it into the element's unit.
    EXPECT_NEAR(message.width(), drawn.width() * 15, 1e-6);
    EXPECT_LE(label->geometry.right(), w.width());
    EXPECT_GE(label->geometry.top(), w.height() * 3 / 4 - 1);

    QWindow* window = handleOf(form);
    QTest::keyClick(window, Qt::Key_A);  // not armed yet
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(platform->ended());
    QTest::qWait(2100);
    // The key just below ends the saver, so this click is ignored for where it lands and not for
    // want of arming.
    QTest::mouseClick(window, Qt::LeftButton, {}, w.shownArea(crest).center());  // the crest: nothing
    EXPECT_FALSE(platform->ended());
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_TRUE(platform->ended());
    EXPECT_EQ(platform->cursorCount(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(RealWindows, TheSettingsDialogPutsItsControlsWhereTheFormSaysAndOkWritesTheDelay) {
    run("/c");
    ASSERT_EQ(platform->openForms().size(), 1u);
    Form* form = platform->openForms().front();
    ASSERT_EQ(form->name(), "setupWindow");
    qt::FormWindow& w = windowOf(*form);
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    auto* edit = qobject_cast<QLineEdit*>(w.widgetOf(form->element("Text1")));
    auto* ok = qobject_cast<QPushButton*>(w.widgetOf(form->element("Command1")));
    ASSERT_TRUE(edit && ok);
    EXPECT_EQ(edit->geometry(), QRect(8, 40, 57, 25));  // (120, 600) in the frame at (120, 1080)
    // Geometry is relative to the frame: 120 / 15 = 8 and 600 / 15 = 40. The frame stands at (8,
    // 72), which gives (16, 112) in the window.
    EXPECT_EQ(edit->mapTo(&w, QPoint(0, 0)), QPoint(16, 112));
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    EXPECT_EQ(ok->geometry(), QRect(120, 296, 81, 25));
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));

    // An entry out of range: the warning, and the dialog stays.
    edit->setFocus();
    edit->selectAll();
    QWindow* window = handleOf(*form);
    QTest::keyClick(window, Qt::Key_1);
    QString warning;
    // Set before the click, which does not return while the modal warning is up; the box's own
    // event loop fires this timer.
    QTimer::singleShot(100, [&warning] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warning = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    QTest::mouseClick(window, Qt::LeftButton, {}, ok->geometry().center());
    EXPECT_TRUE(warning.startsWith(QStringLiteral("The delay you entered was invalid.")));
    EXPECT_TRUE(form->isOpen());
    EXPECT_FALSE(folder.exists("halmoor_config.ini"));

    edit->setFocus();
    // Selecting everything lets the new digits replace whatever the refused entry left, so the
    // field reads 12.
    edit->selectAll();
    QTest::keyClick(window, Qt::Key_1);
    QTest::keyClick(window, Qt::Key_2);
    QTest::mouseClick(window, Qt::LeftButton, {}, ok->geometry().center());
    EXPECT_FALSE(form->isOpen());
    EXPECT_EQ(folder.read("halmoor_config.ini").substr(0, 2), "12");
}

}  // namespace
}  // namespace fs::test
