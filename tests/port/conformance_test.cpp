// The contract of the port, written once and run against every adapter through its rig
// (port_rig.h). Each case makes a fresh rig; what a rig cannot give or read back, the case skips,
// naming the rig and the capability. Expected values come from the contract, never from the
// form's own answers: an adapter that works a rule out its own way must fail here.
#include "port_rig.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/form.h"

namespace fs::test {
namespace {

// One pixel at 96 dots an inch: what a native round trip of a position may round away.
constexpr double kPixel = 15;

// A plain window at a known place on the primary screen, roomy enough for every case's elements.
void place(Form& form) {
    form.setCaption("Conformance \xE9");  // one letter beyond ASCII: the caption's code page shows
    // In twips, 15 to the pixel: 100 and 80 pixels from the corner, and 480 by 360 in size. Whole
    // pixels keep rounding out of the comparisons, and the points the cases aim at must stay
    // inside this size.
    form.move(1500, 1200);
    form.setSize(7200, 5400);
}

// Takes the place in twips relative to the form. Elements added later lie over earlier ones, so
// the order of the calls matters where rectangles overlap.
Element& addAt(Form& form, ElementKind kind, const std::string& name, RectF at) {
    Element& e = form.add(kind, name);
    e.move(at.left, at.top);
    e.setSize(at.width, at.height);
    return e;
}

PointF centreOf(const Element& e) {
    const RectF r = e.rectOnForm();
    return PointF{r.left + r.width / 2, r.top + r.height / 2};
}

// Names each row of a table after its `name` (and PrintTo beside each row type prints it so,
// keeping the tests' listed names the same from run to run).
struct ByName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        // GoogleTest accepts only letters, digits and underscores here and wants each name once in
        // a suite, so a row's name is a single word.
        return row.param.name;
    }
};

// Base of the fixtures. The rig belongs to the base class, so it exists before a derived fixture's
// forms are built with platform() in their initialisers, and it outlives them when the fixture is
// destroyed.
struct Rigged : ::testing::Test {
    std::unique_ptr<PortRig> rig = makePortRig();
    Platform& platform() { return rig->platform(); }
    // Shows the form and lets the adapter put its window up.
    void show(Form& form) {
        platform().showForm(form);
        // Milliseconds of running the adapter's loop. This time counts toward the timers of the
        // form just shown.
        rig->pump(200);
    }
};

// ---- Timers -------------------------------------------------------------------------------

struct Ticking : Rigged {
    // A short interval in milliseconds, so that a second of pumping leaves room for many ticks
    // even on a slow machine.
    static constexpr int kFast = 100;
    Form form{"tickingForm", platform()};
    Timer& timer = form.addTimer("ticker", kFast, true);
    int ticks = 0;
    // The timer is enabled from the start, but the form is not shown here: each test decides when
    // the countdown may begin.
    Ticking() {
        place(form);
        timer.onTimer = [this] { ++ticks; };
    }
};

TEST_F(Ticking, AnEnabledTimerFiresAboutEveryIntervalOnlyWhileItsFormIsOpen) {
    rig->pump(500);
    EXPECT_EQ(ticks, 0) << "a form not shown runs no timer";
    platform().showForm(form);
    rig->pump(2000);
    // Twenty intervals: a loaded loop runs late, but never a whole interval early.
    EXPECT_GE(ticks, 5);
    // 2000 ms hold twenty intervals of 100; one more is let through for a pump that runs slightly
    // past its time. Two timers running for the same form would give about forty.
    EXPECT_LE(ticks, 21);
}

TEST_F(Ticking, DisablingStopsItAndAnIntervalSetWhileDisabledDoesNotStartIt) {
    show(form);
    rig->pump(1000);
    ASSERT_GT(ticks, 0);
    timer.setEnabled(false);
    // Read straight after the timer is disabled, with no pumping between, so a tick that was
    // already waiting and still arrived would be counted against the adapter.
    const int atStop = ticks;
    rig->pump(1000);
    EXPECT_EQ(ticks, atStop);
    // It is the interval the timer already has: setting it restarts a running timer, as the
    // Restarting cases show, but must leave a stopped one stopped.
    timer.setInterval(kFast);
    rig->pump(1000);
    EXPECT_EQ(ticks, atStop) << "an interval set on a disabled timer started it";
}

TEST_F(Ticking, ClosingTheFormStopsItsTimers) {
    show(form);
    rig->pump(1000);
    ASSERT_GT(ticks, 0);
    // The form closes while its timer is still enabled, so it is the closing alone that has to
    // stop the ticks.
    platform().closeForm(form);
    const int atClose = ticks;
    rig->pump(1000);
    EXPECT_EQ(ticks, atClose);
    EXPECT_FALSE(platform().ended()) << "the entry routine has not returned";
}

// What restarts a running timer's countdown.
struct Restart {
    const char* name;
    std::function<void(Timer&)> restart;
};
// GoogleTest finds this by the namespace of its argument, so it must stay beside the row type.
// Without it the raw bytes of the row would be printed, pointers included.
void PrintTo(const Restart& row, std::ostream* os) { *os << row.name; }

struct Restarting : Ticking, ::testing::WithParamInterface<Restart> {};

TEST_P(Restarting, TheCountdownBeginsAgain) {
    // Due at 1.5 s; restarted at 1 s it is due at 2.5 s: half a second of margin either side.
    timer.setInterval(1500);
    show(form);
    // With the 200 ms pumped in show this makes the 1 s at which the countdown is restarted. The
    // next pump ends at 2 s, past the old due time of 1.5 s, and the last at 3 s, past the new one
    // of 2.5 s.
    rig->pump(800);
    ASSERT_EQ(ticks, 0) << "fired before its interval";
    GetParam().restart(timer);
    rig->pump(1000);
    EXPECT_EQ(ticks, 0) << "the countdown went on from before the restart";
    rig->pump(1000);
    EXPECT_GE(ticks, 1) << "it stopped instead of starting again";
}

// Each row leaves the timer with the settings it had, so an adapter that skips calls which change
// nothing would let the old countdown run on and fail.
INSTANTIATE_TEST_SUITE_P(
    Port, Restarting,
    ::testing::Values(Restart{"EnabledAgain", [](Timer& timer) { timer.setEnabled(true); }},
                      Restart{"TheSameIntervalSetAgain", [](Timer& timer) { timer.setInterval(timer.interval()); }},
                      Restart{"DisabledThenEnabled",
                              [](Timer& timer) {
                                  timer.setEnabled(false);
                                  timer.setEnabled(true);
                              }}),
    ByName());

// ---- Keys ---------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    Key key;
    // The character the key types, handed to the rig along with the key, because a key such as
    // Other does not say which letter it is.
    char typed;
    std::vector<std::string> heard;  // in order, by the form's handlers and its buttons
};
void PrintTo(const KeyCase& row, std::ostream* os) { *os << row.name; }

// One list collects what the form's handlers and both buttons hear, so a case checks the order
// between them as well as who was reached.
struct Keys : Rigged, ::testing::WithParamInterface<KeyCase> {
    Form form{"keyForm", platform()};
    std::vector<std::string> heard;
    Keys() {
        place(form);
        // Controls that take the keyboard focus: the form still hears every key first.
        addAt(form, ElementKind::TextBox, "entryBox", RectF{300, 300, 3000, 400});
        Element& ok = addAt(form, ElementKind::Button, "okButton", RectF{300, 1200, 1500, 500});
        Element& cancel = addAt(form, ElementKind::Button, "cancelButton", RectF{2100, 1200, 1500, 500});
        ok.setText("OK");
        cancel.setText("Cancel");
        ok.onClick = [this] { heard.push_back("default button"); };
        cancel.onClick = [this] { heard.push_back("cancel button"); };
        // Return presses the default button and Escape the cancel button, wherever the focus is.
        // No test here clicks them, so an entry from a button can only have come from the
        // keyboard.
        form.defaultButton = &ok;
        form.cancelButton = &cancel;
        form.onKeyDown = [this](Key key, Modifiers) {
            // Every key but Return and Escape is logged alike; the character that follows is what
            // tells a letter apart.
            heard.push_back(key == Key::Return ? "down Return" : key == Key::Escape ? "down Escape" : "down Other");
        };
        form.onKeyPress = [this](int code) { heard.push_back("typed " + std::to_string(code)); };
    }
};

TEST_P(Keys, ReachTheFormFirstAndPressTheirButtons) {
    show(form);
    // The rig reports by its return value whether it could send the key. The skip must come before
    // the comparison, or a rig without a keyboard would fail for hearing nothing.
    if (!rig->pressKey(form, GetParam().key, GetParam().typed))
        GTEST_SKIP() << rig->name() << " cannot press a key";
    rig->pump(100);
    EXPECT_EQ(heard, GetParam().heard);
}

// A letter reaches onKeyDown and then onKeyPress, with 97 for 'a'. Escape and Return are heard
// going down and then press their button, and no "typed 27" or "typed 13" may follow.
INSTANTIATE_TEST_SUITE_P(Port, Keys,
                         ::testing::Values(KeyCase{"ALetter", Key::Other, 'a', {"down Other", "typed 97"}},
                                           KeyCase{"Escape", Key::Escape, '\x1b', {"down Escape", "cancel button"}},
                                           KeyCase{"Return", Key::Return, '\r', {"down Return", "default button"}}),
                         ByName());

// ---- Clicks and pointer moves -------------------------------------------------------------

// A form whose surface holds an element with a click handler, one without, one without lying
// over the first, and a hidden one with a handler.
struct Surface : Rigged {
    Form form{"surfaceForm", platform()};
    Element& handled = addAt(form, ElementKind::Label, "handledLabel", RectF{600, 600, 1800, 900});
    Element& silent = addAt(form, ElementKind::Panel, "silentPanel", RectF{3300, 600, 1800, 900});
    // Covers the lower right corner of handled: they share 1800 to 2400 across and 1200 to 1500
    // down. It is added later, so it lies on top there, and it has no click handler of its own.
    Element& over = addAt(form, ElementKind::Label, "overLabel", RectF{1800, 1200, 1200, 900});
    Element& hidden = addAt(form, ElementKind::Label, "hiddenLabel", RectF{600, 3000, 1800, 900});
    std::vector<std::string> heard;
    struct Move {
        double x, y;
        MouseButtons buttons;
    };
    std::vector<Move> moves;
    Surface() {
        place(form);
        handled.setText("handled");
        over.setText("over");
        hidden.setText("hidden");
        // Hidden but still with a handler: a click at its place has to pass through to the form,
        // and its handler must stay silent.
        hidden.setVisible(false);
        handled.onClick = [this] { heard.push_back("handled"); };
        hidden.onClick = [this] { heard.push_back("hidden"); };
        form.onClick = [this] { heard.push_back("form"); };
        // Every move is kept, with the position in the form's twips, because a real pointer may
        // report several on its way.
        form.onMouseMove = [this](MouseButtons b, Modifiers, double x, double y) { moves.push_back(Move{x, y, b}); };
    }
};

struct SurfaceCase {
    const char* name;
    PointF at;                       // on the surface form's client area, in twips
    std::vector<std::string> heard;  // what a click there reaches
    bool bare;                       // nothing shown lies there: a pointer move reaches the form
};
void PrintTo(const SurfaceCase& row, std::ostream* os) { *os << row.name; }

struct Pointing : Surface, ::testing::WithParamInterface<SurfaceCase> {};

// An element without a handler still takes the click: nothing below it hears it, neither another
// element nor the form. That is why two of the rows expect an empty list.
TEST_P(Pointing, AClickReachesWhatLiesOnTop) {
    show(form);
    if (!rig->clickAt(form, GetParam().at)) GTEST_SKIP() << rig->name() << " cannot click";
    rig->pump(100);
    EXPECT_EQ(heard, GetParam().heard);
}

TEST_P(Pointing, APointerMoveReachesTheFormOnlyOverTheBareSurfaceInTwips) {
    show(form);
    if (!rig->movePointer(form, GetParam().at)) GTEST_SKIP() << rig->name() << " cannot move the pointer";
    rig->pump(100);
    // Over an element the form must hear nothing at all, so there is no position to compare and
    // the case ends here.
    if (!GetParam().bare) {
        EXPECT_TRUE(moves.empty()) << "a move over an element reached the form";
        return;
    }
    ASSERT_FALSE(moves.empty());
    // A native pointer may cross the surface on its way: the last move is the one at the point.
    EXPECT_NEAR(moves.back().x, GetParam().at.x, kPixel);
    EXPECT_NEAR(moves.back().y, GetParam().at.y, kPixel);
    EXPECT_EQ(moves.back().buttons, MouseButtons{}) << "no button is held";
    EXPECT_TRUE(heard.empty()) << "a move clicked";
}

// The third point, 2100 by 1350, is the middle of the overlap, where handled would answer if over
// let clicks through. The fourth is the middle of the hidden label. The last lies right of and
// below every element, yet inside the form.
INSTANTIATE_TEST_SUITE_P(
    Port, Pointing,
    ::testing::Values(SurfaceCase{"OnAnElementWithAHandler", PointF{1200, 900}, {"handled"}, false},
                      SurfaceCase{"OnAnElementWithoutOne", PointF{4200, 1050}, {}, false},
                      SurfaceCase{"OnAnElementLyingOverOneWithAHandler", PointF{2100, 1350}, {}, false},
                      SurfaceCase{"WhereOnlyAHiddenElementLies", PointF{1500, 3450}, {"form"}, true},
                      SurfaceCase{"OnTheBareSurface", PointF{5400, 3900}, {"form"}, true}),
    ByName());

// ---- The end ------------------------------------------------------------------------------

struct Ending : Rigged {
    // Two forms, so that the end of the program can be told from the closing of one form. Both
    // record their unloading in one list, which shows the order.
    Form first{"firstForm", platform()};
    Form second{"secondForm", platform()};
    Timer& timer = first.addTimer("ticker", 100, true);
    std::vector<std::string> heard;
    int ticks = 0;
    Ending() {
        place(first);
        place(second);
        // Moved off the first form's corner so that the two windows do not lie exactly on top of
        // each other.
        second.move(2400, 2100);
        timer.onTimer = [this] { ++ticks; };
        first.onUnload = [this] { heard.push_back("unload first"); };
        second.onUnload = [this] { heard.push_back("unload second"); };
        first.onKeyDown = [this](Key, Modifiers) { heard.push_back("key"); };
        first.onClick = [this] { heard.push_back("click"); };
    }
};

// Two conditions must hold together: the entry routine has returned and no form is open. The first
// form is closed once before the return, which ends nothing, and can then be shown again; that is
// why its unload is heard twice.
TEST_F(Ending, ClosingTheLastFormAfterTheEntryReturnedEndsTheProgram) {
    show(first);
    platform().closeForm(first);
    EXPECT_FALSE(platform().ended()) << "the entry routine had not returned";
    show(first);
    show(second);
    platform().entryReturned();
    EXPECT_FALSE(platform().ended()) << "two forms are open";
    platform().closeForm(first);
    EXPECT_FALSE(platform().ended()) << "one form is open";
    platform().closeForm(second);
    EXPECT_TRUE(platform().ended());
    EXPECT_EQ(heard, (std::vector<std::string>{"unload first", "unload first", "unload second"}));
}

TEST_F(Ending, ExitProcessEndsAtOnceAndNoHandlerRunsAfter) {
    show(first);
    show(second);
    // Gives the timer time to tick, so that its silence after the exit means it was stopped and
    // not that it never ran.
    rig->pump(500);
    ASSERT_GT(ticks, 0);
    platform().exitProcess();
    EXPECT_TRUE(platform().ended());
    EXPECT_FALSE(first.isOpen());
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(platform().openForms().empty());
    const int atExit = ticks;
    // A rig may refuse input to a window that is gone; what it gives must reach nothing.
    rig->pressKey(first, Key::Other, 'a');
    rig->clickAt(first, PointF{5400, 3900});
    rig->pump(500);
    EXPECT_EQ(ticks, atExit) << "a timer fired after the end";
    EXPECT_TRUE(heard.empty()) << "no unload handler runs on exit, and no input is handled after it";
    // The rig may find no window at all once the program is over. If it still has one, it must not
    // be visible.
    if (const auto w = rig->window(first)) {
        EXPECT_FALSE(w->visible);
    }
}

// Here the end comes before any form was shown. A later showForm must do nothing: the form is not
// open, is not listed, and its enabled timer never starts.
TEST_F(Ending, TheEntryReturningWithNoFormOpenEndsTheProgramAndAFormShownAfterNeverOpens) {
    platform().entryReturned();
    EXPECT_TRUE(platform().ended());
    platform().showForm(first);
    rig->pump(500);
    EXPECT_FALSE(first.isOpen());
    EXPECT_TRUE(platform().openForms().empty());
    EXPECT_EQ(ticks, 0) << "the timer of a form that never opened fired";
    if (const auto w = rig->window(first)) {
        EXPECT_FALSE(w->visible);
    }
}

// ---- Message boxes ------------------------------------------------------------------------

struct BoxCase {
    const char* name;
    BoxButtons buttons;
    BoxAnswer press;
};
void PrintTo(const BoxCase& row, std::ostream* os) { *os << row.name; }

struct Boxes : Ending {
    // Shows a box with the given buttons and has the rig press one. The result is empty when the
    // rig cannot see or press boxes, so each test looks at its first result before it reads the
    // answer or the owner.
    std::optional<PortRig::AnsweredBox> ask(BoxButtons buttons, BoxAnswer press) {
        return rig->showAndAnswerBox("Go on?", MessageBoxStyle{BoxIcon::Question, buttons, false}, press);
    }
};

struct BoxAnswers : Boxes, ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxAnswers, TheButtonPressedComesBackAsItsAnswer) {
    show(first);
    const auto box = ask(GetParam().buttons, GetParam().press);
    if (!box) GTEST_SKIP() << rig->name() << " cannot see or press a message box";
    EXPECT_EQ(box->answer, GetParam().press);
    // first is the only form open, so it must own the box; the test after these covers the choice
    // between several.
    EXPECT_EQ(box->owner, &first);
}

// Each of the six sets of buttons appears once, and every row presses a different button, so an
// adapter that returned a fixed answer would fail.
INSTANTIATE_TEST_SUITE_P(Port, BoxAnswers,
                         ::testing::Values(BoxCase{"Ok", BoxButtons::Ok, BoxAnswer::Ok},
                                           BoxCase{"OkCancelCancel", BoxButtons::OkCancel, BoxAnswer::Cancel},
                                           BoxCase{"AbortRetryIgnoreIgnore", BoxButtons::AbortRetryIgnore, BoxAnswer::Ignore},
                                           BoxCase{"YesNoCancelYes", BoxButtons::YesNoCancel, BoxAnswer::Yes},
                                           BoxCase{"YesNoNo", BoxButtons::YesNo, BoxAnswer::No},
                                           BoxCase{"RetryCancelRetry", BoxButtons::RetryCancel, BoxAnswer::Retry}),
                         ByName());

// The owner goes from none to second and then back to first. Showing first again while it is open
// must not change the order, or the second box would belong to it.
TEST_F(Boxes, TheOwnerIsTheLastFormShownThatIsStillOpen) {
    const auto none = ask(BoxButtons::Ok, BoxAnswer::Ok);
    if (!none) GTEST_SKIP() << rig->name() << " cannot see or press a message box";
    EXPECT_EQ(none->owner, nullptr) << "no form is open";
    show(first);
    show(second);
    show(first);  // open already: it does not come to the front again
    const auto front = ask(BoxButtons::Ok, BoxAnswer::Ok);
    ASSERT_TRUE(front);
    EXPECT_EQ(front->owner, &second);
    platform().closeForm(second);
    const auto back = ask(BoxButtons::Ok, BoxAnswer::Ok);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->owner, &first);
}

// Once the program is over, a box answers what goes no further without showing: pressing Yes
// would have answered Yes.
TEST_F(Boxes, AfterTheEndABoxAnswersWhatGoesNoFurtherWithoutShowing) {
    show(first);
    platform().exitProcess();
    // Asks the rig to press Yes, but the expected answer is No, the one that goes no further for
    // this set. A null owner also shows that the box was not tied to the closed form.
    const auto yesNo = ask(BoxButtons::YesNo, BoxAnswer::Yes);
    if (!yesNo) GTEST_SKIP() << rig->name() << " cannot see or press a message box";
    EXPECT_EQ(yesNo->answer, BoxAnswer::No);
    EXPECT_EQ(yesNo->owner, nullptr);
    // Ok is the only button, so it is the answer even after the end.
    const auto ok = ask(BoxButtons::Ok, BoxAnswer::Ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->answer, BoxAnswer::Ok);
    EXPECT_EQ(ok->owner, nullptr);
}

// ---- What the form's settings make of its window -----------------------------------------

enum class Area { PrimaryScreen, OwnRect, OwnSize };

struct WindowCase {
    const char* name;
    BorderStyle border;
    bool inTaskbar;
    WindowState state;
    // Which rectangle the window must fill: the whole primary screen, the form's own place and
    // size, or its own size at any place. The framed rows use the last, which leaves the position
    // unchecked.
    Area area;
    bool frameless, onTop;
    std::optional<bool> active;  // nullopt: either
};
void PrintTo(const WindowCase& row, std::ostream* os) { *os << row.name; }

struct Windows : Rigged, ::testing::WithParamInterface<WindowCase> {
    Form form{"windowForm", platform()};
};

TEST_P(Windows, StandAsTheirSettingsSay) {
    const WindowCase& c = GetParam();
    place(form);
    form.setBorderStyle(c.border);
    form.setShowInTaskbar(c.inTaskbar);
    form.setWindowState(c.state);
    // Taken before the form is shown, because showing a maximised form changes its size to that of
    // the screen, as the last two checks require. Read afterwards, it could no longer tell what
    // was asked for.
    const RectF own{form.left(), form.top(), form.width(), form.height()};
    show(form);
    const auto w = rig->window(form);
    if (!w) GTEST_SKIP() << rig->name() << " cannot read back a native window";
    EXPECT_TRUE(w->visible);
    // In the table this follows the border style alone: frameless exactly where the style is None.
    EXPECT_EQ(w->frameless, c.frameless);
    // Staying on top needs both no border and no taskbar entry. A borderless window in the taskbar
    // does not stay on top, and neither does a framed one outside it.
    EXPECT_EQ(w->onTop, c.onTop);
    EXPECT_EQ(w->inTaskbar, c.inTaskbar);
    // Only the Cover row fixes this: it must come up without taking the keyboard focus. A rig that
    // cannot tell skips the row here, so its caption and area go unchecked.
    if (c.active) {
        if (!w->active) GTEST_SKIP() << rig->name() << " cannot tell whether a window has the keyboard focus";
        EXPECT_EQ(w->active, c.active);
    }
    EXPECT_EQ(w->caption, form.caption());
    // The first monitor in the list counts as the primary one.
    const RectF primary = platform().monitorsTwips().front();
    const RectF want = c.area == Area::PrimaryScreen ? primary : own;
    if (c.area != Area::OwnSize) {
        EXPECT_NEAR(w->area.left, want.left, kPixel);
        EXPECT_NEAR(w->area.top, want.top, kPixel);
    }
    EXPECT_NEAR(w->area.width, want.width, kPixel);
    EXPECT_NEAR(w->area.height, want.height, kPixel);
    // And the window stands at the form's own size.
    EXPECT_NEAR(w->area.width, form.width(), kPixel);
    EXPECT_NEAR(w->area.height, form.height(), kPixel);
}

//   name                                    border               taskbar state                  area                 frameless onTop active
INSTANTIATE_TEST_SUITE_P(
    Port, Windows,
    ::testing::Values(
        WindowCase{"SaverWindow", BorderStyle::None, false, WindowState::Maximised, Area::PrimaryScreen, true, true, {}},
        WindowCase{"Cover", BorderStyle::None, false, WindowState::Normal, Area::OwnRect, true, true, false},
        WindowCase{"BorderlessMaximisedInTheTaskbar", BorderStyle::None, true, WindowState::Maximised,
                   Area::PrimaryScreen, true, false, {}},
        WindowCase{"BorderlessInTheTaskbar", BorderStyle::None, true, WindowState::Normal, Area::OwnRect, true, false, {}},
        WindowCase{"Dialog", BorderStyle::FixedSingle, true, WindowState::Normal, Area::OwnSize, false, false, {}},
        WindowCase{"FramedOutsideTheTaskbar", BorderStyle::Sizable, false, WindowState::Normal, Area::OwnSize, false,
                   false, {}}),
    ByName());

// ---- Labels -------------------------------------------------------------------------------

// ---- Measures ------------------------------------------------------------------------------

struct Measuring : Rigged {};

TEST_F(Measuring, FontsToldAheadMeasureAsTheyDidBeforeAndTheProgramGoesOn) {
    const std::string text = "Halmoor FC vs Yarrowby United\r\nSat 2 Jan 15:00";
    const Font measured{"Verdana", 17, true, false};
    const Font ahead{"Arial", 23, false, false};
    const SizeF before = platform().measureText(measured, text);
    // Holds a font that was measured already, one that was not and a second size of the first, so
    // preparing must cope with both known and new fonts. The pump lets any work it started run
    // before the next measure.
    platform().prepareFonts({measured, ahead, Font{"Verdana", 12, false, false}});
    rig->pump(100);
    const SizeF after = platform().measureText(measured, text);
    // Compared exactly, with no pixel of leeway: the same font and text must give the same size,
    // or a layout would shift after fonts are prepared.
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    const SizeF other = platform().measureText(ahead, text);
    EXPECT_GT(other.width, 0);
    EXPECT_GT(other.height, after.height) << "23 points against 17: two lines taller";
}

struct WrapCase {
    const char* name;
    bool autoSize, wordWrap;
    // False only for a label that sizes itself and is not set to wrap. A label of fixed size wraps
    // even with wordWrap off, and wordWrap wins over autoSize when both are set.
    bool wraps;
};
void PrintTo(const WrapCase& row, std::ostream* os) { *os << row.name; }

struct Wrapping : Rigged, ::testing::WithParamInterface<WrapCase> {
    Form form{"labelForm", platform()};
};

TEST_P(Wrapping, ALabelWrapsUnlessItSizesItselfToItsText) {
    place(form);
    // 1500 twips are 100 pixels, too narrow for the ten words in one line, while the height leaves
    // room for several. So wrapped and unwrapped drawing really differ.
    Element& label = addAt(form, ElementKind::Label, "wordsLabel", RectF{300, 300, 1500, 2400});
    label.setFont(Font{"Verdana", 10});
    label.setText("one two three four five six seven eight nine ten");
    label.setWordWrap(GetParam().wordWrap);
    label.setAutoSize(GetParam().autoSize);
    show(form);
    const auto drawn = rig->drawnWrapping(label);
    if (!drawn) GTEST_SKIP() << rig->name() << " cannot read back how a label is drawn";
    EXPECT_EQ(*drawn, GetParam().wraps);
}

INSTANTIATE_TEST_SUITE_P(Port, Wrapping,
                         ::testing::Values(WrapCase{"FixedSize", false, false, true},
                                           WrapCase{"AutoSized", true, false, false},
                                           WrapCase{"FixedSizeSetToWrap", false, true, true},
                                           WrapCase{"AutoSizedSetToWrap", true, true, true}),
                         ByName());

struct FaceCase {
    const char* name;
    const char* face;
    // Windows-1252 bytes. The symbol rows use codes the port's stand-in symbol table has, so a
    // desktop without the face itself still draws them as symbols.
    const char* text;
    // True where the text must come out as symbols; false where its bytes must come out as the
    // letters of the code page.
    bool symbols;
};
void PrintTo(const FaceCase& row, std::ostream* os) { *os << row.name; }

struct Faces : Rigged, ::testing::WithParamInterface<FaceCase> {
    Form form{"faceForm", platform()};
};

TEST_P(Faces, ASymbolFaceIsDrawnAsItsSymbolsNotAsTheCodePagesLetters) {
    const FaceCase& c = GetParam();
    place(form);
    Element& label = addAt(form, ElementKind::Label, "faceLabel", RectF{300, 300, 4500, 900});
    label.setFont(Font{c.face, 18});
    label.setText(c.text);
    show(form);
    const auto drawn = rig->drawnText(label);
    if (!drawn) GTEST_SKIP() << rig->name() << " cannot read back the characters a label is drawn with";
    if (!c.symbols) {
        EXPECT_EQ(*drawn, windows1252ToUtf8(c.text));
        return;
    }
    // An empty text would pass the search below without drawing anything.
    EXPECT_FALSE(drawn->empty());
    for (const char byte : std::string(c.text)) {
        // One byte is one character in this code page, so each is converted alone: 4A is the
        // letter J and FC is a u with two dots. Neither may be found in what was drawn.
        const std::string letter = windows1252ToUtf8(std::string(1, byte));
        EXPECT_EQ(drawn->find(letter), std::string::npos) << "drawn as the letter " << letter << " in " << *drawn;
    }
}

// The row in capitals needs the face name to be matched without regard to case. The Verdana row is
// the counterpart: E9 and 80 must be drawn as an accented e and the euro sign.
INSTANTIATE_TEST_SUITE_P(Port, Faces,
                         ::testing::Values(FaceCase{"Wingdings", "Wingdings", "\x4A\xFC", true},
                                           FaceCase{"Wingdings2", "Wingdings 2", "\xFB\xFC", true},
                                           FaceCase{"Wingdings2InCapitals", "WINGDINGS 2", "\xFC", true},
                                           FaceCase{"Verdana", "Verdana", "Caf\xE9 \x80", false}),
                         ByName());

// ---- The pointer --------------------------------------------------------------------------

struct PointerCase {
    const char* name;
    ElementKind kind;
    MousePointer::Shape shape;
    Pointer shown;
};
void PrintTo(const PointerCase& row, std::ostream* os) { *os << row.name; }

struct Pointers : Rigged, ::testing::WithParamInterface<PointerCase> {
    Form form{"pointerForm", platform()};
};

TEST_P(Pointers, TheWindowShowsTheElementsPointerAndTheArrowBesideIt) {
    const PointerCase& c = GetParam();
    place(form);
    // Reaches from 1500 to 3900 across and from 1500 to 2400 down. Its centre is at 2700 by 1950,
    // and the point used for the bare surface lies clear of it.
    Element& e = addAt(form, c.kind, "pointedElement", RectF{1500, 1500, 2400, 900});
    e.setMousePointer(c.shape);
    show(form);
    const auto over = rig->shownPointer(form, centreOf(e));
    if (!over) GTEST_SKIP() << rig->name() << " cannot read back the pointer a window shows";
    EXPECT_EQ(*over, c.shown);
    // Read after the element's pointer, so an adapter that sets the shape for the whole window, or
    // never puts it back, fails here.
    EXPECT_EQ(rig->shownPointer(form, PointF{5400, 3900}), Pointer::Arrow) << "over the bare surface";
}

// Default means the arrow on a label but the text beam on a text box, so it cannot be treated as
// Arrow for every kind of element. Where a shape is set, it wins on the text box too, the plain
// arrow included.
INSTANTIATE_TEST_SUITE_P(
    Port, Pointers,
    ::testing::Values(PointerCase{"HandOnALabel", ElementKind::Label, MousePointer::Hand, Pointer::Hand},
                      PointerCase{"SizeAllArrowsOnAPicture", ElementKind::Picture, MousePointer::SizeAllArrows,
                                  Pointer::SizeAll},
                      PointerCase{"SizeAllOnAPanel", ElementKind::Panel, MousePointer::SizeAll, Pointer::SizeAll},
                      PointerCase{"DefaultOnALabel", ElementKind::Label, MousePointer::Default, Pointer::Arrow},
                      PointerCase{"DefaultOnATextBox", ElementKind::TextBox, MousePointer::Default, Pointer::IBeam},
                      PointerCase{"ArrowOnATextBox", ElementKind::TextBox, MousePointer::Arrow, Pointer::Arrow},
                      PointerCase{"HandOnATextBox", ElementKind::TextBox, MousePointer::Hand, Pointer::Hand}),
    ByName());

}  // namespace
}  // namespace fs::test
