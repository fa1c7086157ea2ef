// The platform base's own rules, which every adapter inherits and no rig can reach from outside:
// the order of a monitor change, what a form's settings make of its window, and the live element.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/sim/sim_platform.h"

namespace fs {
namespace {

// Gives a form's name and place as one string, such as "dialog 300,400 4500x3000". Fractions are
// cut off, which keeps the expected texts short.
std::string placeOf(const Form& f) {
    auto n = [](double v) { return std::to_string(static_cast<long long>(v)); };
    return f.name() + " " + n(f.left()) + "," + n(f.top()) + " " + n(f.width()) + "x" + n(f.height());
}

// An adapter that writes down what the base asks of it, in order, with the place of each form
// as the base hands it over.
class RecordingPort final : public Platform {
public:
    std::vector<std::string> heard;
    // The primary screen's size as this adapter reports it to the base.
    SizeF screen{19200, 10800};

    // The system reported a monitor change, and the burst of its reports is over.
    void systemChangedMonitors(SizeF primary) {
        // The new size must be in place first: monitorsChanged takes no size, so the base can
        // learn it only by asking the adapter.
        screen = primary;
        monitorsChanged();
    }

    SizeF screenSizeTwips() override { return screen; }
    SizeF measureText(const Font& font, const std::string& text) override { return sim::simTextSize(font, text); }
    // From here to imageSizeTwips the answers are fixed and nothing is logged, so calls to these
    // methods don't show up in the expected lists.
    void shellOpen(const Form*, const std::string&) override {}
    ProgramStart startProgram(const std::string&) override { return {}; }
    void showCursor(bool) override {}
    bool topLevelWindowExists(const std::string&) override { return false; }
    bool takeInstanceLock(const std::string&) override { return true; }
    LocalDateTime now() override { return {}; }
    ShortDateForm shortDateForm() override { return ShortDateForm(DateOrder::DMY); }
    ShortTimeForm shortTimeForm() override { return shortTimeFormOfPattern(""); }
    std::string programFolder() override { return "."; }
    SizeF imageSizeTwips(const std::string&) override { return {}; }

private:
    // Logs only the owner. The answer is always Ok, so a test that gets a different one knows the
    // adapter was not asked.
    BoxAnswer showMessageBox(const Form* owner, const std::string&, const std::string&, MessageBoxStyle) override {
        heard.push_back("box owned by " + (owner ? owner->name() : std::string("none")));
        return BoxAnswer::Ok;
    }
    void settle() override { heard.push_back("settle"); }
    // The place is written down at the moment of the call, which proves whether the form had been
    // fitted to the screen before its window opened.
    void openWindow(Form& f) override { heard.push_back("open " + placeOf(f)); }
    void closeWindow(Form& f) override { heard.push_back("close " + f.name()); }
    void refitWindow(Form& f) override { heard.push_back("refit " + placeOf(f)); }
    void endLoop() override { heard.push_back("end"); }
};

// Three forms for three cases: a borderless maximised one, a normal one with its own place, and a
// maximised one that a test opens and closes again. The port is declared first because the forms
// are built on it.
struct Monitors : ::testing::Test {
    RecordingPort port;
    Form saver{"saver", port};
    Form dialog{"dialog", port};
    Form closed{"closed", port};
    Monitors() {
        saver.setBorderStyle(BorderStyle::None);
        saver.setWindowState(WindowState::Maximised);
        closed.setWindowState(WindowState::Maximised);
        dialog.move(300, 400);
        dialog.setSize(4500, 3000);
        // Writes down all three places as the program finds them when it is told, so a form that
        // was fitted too late would show its old size.
        port.onMonitorsChanged = [this] {
            port.heard.push_back("told: " + placeOf(saver) + "; " + placeOf(dialog) + "; " + placeOf(closed));
        };
    }
};

TEST_F(Monitors, MaximisedFormsTakeTheNewPrimaryAndTheirWindowsRefitBeforeTheProgramIsTold) {
    // Shown and closed while the screen is 19200x10800, so this form is left with that size and
    // must keep it through the change.
    port.showForm(closed);
    port.closeForm(closed);
    port.showForm(saver);
    port.showForm(dialog);
    // Drops the entries for opening and closing, so that only the effects of the monitor change
    // are compared.
    port.heard.clear();
    port.systemChangedMonitors(SizeF{28800, 16200});
    // Only the saver is both open and maximised, so it alone is refitted, and before the program
    // hears. The dialog keeps its place and gets no refit, and the closed form keeps the old
    // screen size.
    EXPECT_EQ(port.heard, (std::vector<std::string>{
                              "refit saver 0,0 28800x16200",
                              "told: saver 0,0 28800x16200; dialog 300,400 4500x3000; closed 0,0 19200x10800",
                          }));
}

TEST_F(Monitors, AMaximisedFormTakesThePrimaryScreenBeforeItsWindowOpens) {
    // A small place is set beforehand, so the full-screen one in the log can only come from the
    // base.
    saver.move(600, 600);
    saver.setSize(100, 100);
    port.showForm(saver);
    EXPECT_EQ(port.heard, (std::vector<std::string>{"open saver 0,0 19200x10800"}));
}

TEST_F(Monitors, OnceTheProgramIsOverAChangeRefitsNothingAndTellsNobody) {
    port.showForm(saver);
    port.exitProcess();
    port.heard.clear();
    port.systemChangedMonitors(SizeF{28800, 16200});
    EXPECT_TRUE(port.heard.empty());
    // The port already reports the larger screen, yet the form keeps the size it had when the
    // program ended.
    EXPECT_EQ(placeOf(saver), "saver 0,0 19200x10800");
}

// What the adapter shows is brought up to date before the program may end, whichever way it ends.
TEST_F(Monitors, TheAdapterSettlesBeforeTheLoopEnds) {
    port.showForm(saver);
    // The saver is still open, so this settles the adapter but does not end the loop; the end
    // follows when the saver closes.
    port.entryReturned();
    port.closeForm(saver);
    EXPECT_EQ(port.heard,
              (std::vector<std::string>{"open saver 0,0 19200x10800", "settle", "close saver", "end"}));
    // An end is final, so each further way of ending needs a port of its own.
    RecordingPort idle;
    idle.entryReturned();
    EXPECT_EQ(idle.heard, (std::vector<std::string>{"settle", "end"})) << "an entry that opened nothing";
    RecordingPort exiting;
    Form form{"form", exiting};
    exiting.showForm(form);
    exiting.exitProcess();
    exiting.exitProcess();
    // Exit settles and ends without a "close" entry for the form still open. The form was given no
    // size and is not maximised, hence 0x0.
    EXPECT_EQ(exiting.heard, (std::vector<std::string>{"open form 0,0 0x0", "settle", "end"}))
        << "a second exit does nothing";
}

TEST_F(Monitors, TheAdaptersBoxIsOwnedByTheFrontFormAndNeverAskedForOnceTheProgramIsOver) {
    port.showForm(saver);
    port.showForm(dialog);
    port.heard.clear();
    // The dialog was shown last and so is the front form, which makes it the owner.
    EXPECT_EQ(port.messageBox("t", "c", MessageStyle::QuestionYesNoFront), BoxAnswer::Ok);
    port.closeForm(dialog);
    // With the dialog closed, the front form is the saver again, and the box passes to it.
    port.messageBox("t", "c", MessageStyle::Information);
    port.exitProcess();
    // The adapter would have said Ok. No therefore comes from the base itself, and the log below
    // holds no third box.
    EXPECT_EQ(port.messageBox("t", "c", MessageStyle::QuestionYesNoFront), BoxAnswer::No);
    EXPECT_EQ(port.heard, (std::vector<std::string>{"box owned by dialog", "close dialog", "box owned by saver",
                                                    "settle", "end"}));
}

// The simulated platform takes the same order from its own monitor changes.
TEST(SimMonitors, APluggedInMonitorRefitsTheMaximisedFormBeforeThePortableCodeHears) {
    sim::SimPlatform sim;
    Form saver{"saver", sim};
    saver.setWindowState(WindowState::Maximised);
    sim.showForm(saver);
    std::vector<std::string> told;
    // Reads the form and the monitor list inside the callback, to show that both are up to date by
    // then.
    sim.onMonitorsChanged = [&] {
        told.push_back(placeOf(saver) + " of " + std::to_string(sim.monitorsTwips().size()) + " monitors");
    };
    // The first argument is the primary screen and the list holds the others, so one entry makes
    // two monitors. The second one starts at 28800, the primary's right edge.
    sim.changeMonitors(SizeF{28800, 16200}, {RectF{28800, 0, 19200, 10800}});
    EXPECT_EQ(told, (std::vector<std::string>{"saver 0,0 28800x16200 of 2 monitors"}));
}

// ---- What a form's settings make of its window --------------------------------------------

struct WindowRule {
    BorderStyle border;
    bool taskbar;
    WindowState state;
    // The expected answers to the three questions of the same names, for a form with the settings
    // above.
    bool coversScreen, fillsPrimaryScreen, coversMonitor;
};

// All three answers need a form without a border. Covering the screen also needs no taskbar entry,
// whatever the state. Filling the primary screen needs the maximised state, whatever the taskbar
// entry. Covering a monitor needs both no taskbar entry and the normal state.
TEST(FormAnswers, CoveringAndFillingFollowTheBorderTheTaskbarEntryAndTheState) {
    using B = BorderStyle;
    using S = WindowState;
    // Three borders, two taskbar settings and three states give 18 rows, so each combination is
    // listed once.
    const WindowRule rules[] = {
        //  border       taskbar state         covers fills  monitor
        {B::None,        false, S::Normal,    true,  false, true},
        {B::None,        false, S::Minimised, true,  false, false},
        {B::None,        false, S::Maximised, true,  true,  false},
        {B::None,        true,  S::Normal,    false, false, false},
        {B::None,        true,  S::Minimised, false, false, false},
        {B::None,        true,  S::Maximised, false, true,  false},
        {B::FixedSingle, false, S::Normal,    false, false, false},
        {B::FixedSingle, false, S::Minimised, false, false, false},
        {B::FixedSingle, false, S::Maximised, false, false, false},
        {B::FixedSingle, true,  S::Normal,    false, false, false},
        {B::FixedSingle, true,  S::Minimised, false, false, false},
        {B::FixedSingle, true,  S::Maximised, false, false, false},
        {B::Sizable,     false, S::Normal,    false, false, false},
        {B::Sizable,     false, S::Minimised, false, false, false},
        {B::Sizable,     false, S::Maximised, false, false, false},
        {B::Sizable,     true,  S::Normal,    false, false, false},
        {B::Sizable,     true,  S::Minimised, false, false, false},
        {B::Sizable,     true,  S::Maximised, false, false, false},
    };
    sim::SimPlatform sim;
    for (const WindowRule& r : rules) {
        // A new form for each row, so no setting carries over from the row before.
        Form form{"form", sim};
        form.setBorderStyle(r.border);
        form.setShowInTaskbar(r.taskbar);
        form.setWindowState(r.state);
        const std::string row = "border " + std::to_string(static_cast<int>(r.border)) + ", taskbar " +
                                std::to_string(r.taskbar) + ", state " + std::to_string(static_cast<int>(r.state));
        EXPECT_EQ(form.coversScreen(), r.coversScreen) << row;
        EXPECT_EQ(form.fillsPrimaryScreen(), r.fillsPrimaryScreen) << row;
        EXPECT_EQ(form.coversMonitor(), r.coversMonitor) << row;
    }
}

// The one case that doesn't wrap is a label that sizes itself and has word wrap off: it grows with
// its text instead. Without autosize the width is fixed, so the text wraps even with word wrap
// off.
TEST(FormAnswers, ALabelWrapsWhenSetToOrWhenItDoesNotSizeItself) {
    const struct {
        bool wordWrap, autoSize, wraps;
    } rules[] = {
        {false, false, true},
        {false, true, false},
        {true, false, true},
        {true, true, true},
    };
    sim::SimPlatform sim;
    Form form{"form", sim};
    Element& label = form.add(ElementKind::Label, "label");
    label.setText("one two three");
    for (const auto& r : rules) {
        // The same label serves all rows, so both settings are made each time.
        label.setWordWrap(r.wordWrap);
        label.setAutoSize(r.autoSize);
        EXPECT_EQ(label.wraps(), r.wraps) << "word wrap " << r.wordWrap << ", autosize " << r.autoSize;
    }
}

// The whole name has to match, apart from case. A longer name such as "Segoe UI Symbol", a missing
// space as in "Wingdings2" or a leading one makes it an ordinary face.
TEST(FormAnswers, TheSymbolFacesAreFiveWhateverTheirCase) {
    const struct {
        const char* face;
        bool symbol;
    } faces[] = {
        {"Wingdings", true},    {"wingdings", true},        {"WINGDINGS", true},    {"Wingdings 2", true},
        {"wingdings 2", true},  {"WINGDINGS 2", true},      {"Wingdings 3", true},  {"Webdings", true},
        {"WEBDINGS", true},     {"Symbol", true},           {"symbol", true},       {"Verdana", false},
        {"MS Sans Serif", false}, {"Segoe UI Symbol", false}, {"Symbols", false},   {"Wingdings 4", false},
        {"Wingdings2", false},  {" Wingdings", false},      {"Wingding", false},    {"", false},
    };
    // The quotes in the message make a leading blank or an empty name visible.
    for (const auto& f : faces) EXPECT_EQ((Font{f.face, 10}.isSymbol()), f.symbol) << "\"" << f.face << "\"";
}

// The kind of element matters only while the shape is Default: a text box then shows the I-beam
// and the other kinds the arrow. Any shape that is set wins, so a text box set to Arrow shows the
// arrow. Icon is shown as the arrow too.
TEST(FormAnswers, ATextBoxShowsTheIBeamUnlessItsPointerIsSet) {
    const struct {
        ElementKind kind;
        MousePointer::Shape shape;
        Pointer shown;
    } rules[] = {
        {ElementKind::TextBox, MousePointer::Default, Pointer::IBeam},
        {ElementKind::TextBox, MousePointer::Arrow, Pointer::Arrow},
        {ElementKind::TextBox, MousePointer::Icon, Pointer::Arrow},
        {ElementKind::TextBox, MousePointer::Hand, Pointer::Hand},
        {ElementKind::TextBox, MousePointer::SizeAllArrows, Pointer::SizeAll},
        {ElementKind::Label, MousePointer::Default, Pointer::Arrow},
        {ElementKind::Button, MousePointer::Default, Pointer::Arrow},
        {ElementKind::Picture, MousePointer::Default, Pointer::Arrow},
        {ElementKind::Panel, MousePointer::Default, Pointer::Arrow},
        {ElementKind::Frame, MousePointer::Default, Pointer::Arrow},
        {ElementKind::Label, MousePointer::IBeam, Pointer::IBeam},
        {ElementKind::Picture, MousePointer::Hand, Pointer::Hand},
    };
    sim::SimPlatform sim;
    Form form{"form", sim};
    for (const auto& r : rules) {
        Element& e = form.add(r.kind, "element");
        e.setMousePointer(r.shape);
        EXPECT_EQ(e.shownPointer(), r.shown) << "kind " << static_cast<int>(r.kind) << ", shape " << r.shape;
    }
}

TEST(FormAnswers, ThePointerAtAPointIsThatOfTheTopmostShownElementThereElseTheArrow) {
    sim::SimPlatform sim;
    Form form{"form", sim};
    // Adds an element with its place and pointer in one call. The place is relative to the
    // container if one is given, otherwise to the form.
    auto add = [&](ElementKind kind, const char* name, RectF at, MousePointer::Shape shape, Element* in = nullptr) -> Element& {
        Element& e = form.add(kind, name, in);
        e.move(at.left, at.top);
        e.setSize(at.width, at.height);
        e.setMousePointer(shape);
        return e;
    };
    Element& panel = add(ElementKind::Panel, "panel", RectF{0, 0, 3000, 3000}, MousePointer::SizeAll);
    // The panel starts at 0,0, so this box covers 300 to 1500 across and 300 to 600 down in form
    // terms too.
    add(ElementKind::TextBox, "entry", RectF{300, 300, 1200, 300}, MousePointer::Default, &panel);
    // Lies over the panel but belongs to the form itself. Were it still shown, the point 600,1600
    // would give the hand.
    Element& hidden = add(ElementKind::Label, "hidden", RectF{300, 1500, 1200, 300}, MousePointer::Hand);
    Element& shut = add(ElementKind::Panel, "shut", RectF{4000, 0, 2000, 2000}, MousePointer::Cross);
    // Covers 4100 to 4600 by 100 to 600 on the form, around the point 4300,300 tested below. It is
    // not hidden itself; only its container is.
    add(ElementKind::Label, "inShut", RectF{100, 100, 500, 500}, MousePointer::Hand, &shut);
    hidden.setVisible(false);
    shut.setVisible(false);
    EXPECT_EQ(form.pointerAt(PointF{600, 400}), Pointer::IBeam) << "the text box within the panel, in form terms";
    EXPECT_EQ(form.pointerAt(PointF{600, 1600}), Pointer::SizeAll) << "a hidden label lets the panel show";
    EXPECT_EQ(form.pointerAt(PointF{4300, 300}), Pointer::Arrow) << "a child of a hidden panel is hidden";
    // The panel ends at 3000 and the hidden one starts at 4000, so nothing lies at 3500.
    EXPECT_EQ(form.pointerAt(PointF{3500, 300}), Pointer::Arrow) << "the bare surface";
}

// ---- The live element ---------------------------------------------------------------------

TEST(LiveElement, AtMostOneElementOfAFormIsLiveAndEachFormHasItsOwn) {
    sim::SimPlatform sim;
    Form saver{"saver", sim};
    Form other{"other", sim};
    Element& first = saver.add(ElementKind::Label, "first");
    Element& second = saver.add(ElementKind::Label, "second");
    Element& elsewhere = other.add(ElementKind::Label, "elsewhere");
    EXPECT_EQ(saver.liveElement(), nullptr);
    first.setLive(true);
    // Set after the first form's element, to show that this does not take the live state away from
    // it.
    elsewhere.setLive(true);
    EXPECT_EQ(saver.liveElement(), &first);
    // Nobody switches the first element off: making the second one live has to do that by itself.
    second.setLive(true);
    EXPECT_FALSE(first.live());
    EXPECT_TRUE(second.live());
    EXPECT_EQ(saver.liveElement(), &second);
    EXPECT_EQ(other.liveElement(), &elsewhere) << "another form's live element is its own";
    // The first element has already lost the state, so switching it off again must not clear the
    // form's note of the second.
    first.setLive(false);
    EXPECT_EQ(saver.liveElement(), &second) << "an element no longer live took nothing with it";
    // Switching off the element that is live leaves the form with none; the earlier one does not
    // come back.
    second.setLive(false);
    EXPECT_EQ(saver.liveElement(), nullptr);
    EXPECT_TRUE(elsewhere.live());
}

}  // namespace
}  // namespace fs
