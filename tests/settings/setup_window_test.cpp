/*
 * Checks the settings dialog at two levels. The layout tests build the window straight on a
 * simulated platform and compare its elements, fonts, colours, tooltips and window properties with
 * tables, before any load step has run. The later tests run the whole program through
 * SettingsSession: a test may first write a config file, then calls start(), queues timed actions
 * with at(), moves the clock with runUntil() and reads back the file, the settings in memory and
 * the recorded events. start() must come before actions or controls are used, because it creates
 * the program and finds the dialog. Times are simulated milliseconds.
 */
#include "settings/setup_window.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"
#include "settings_session.h"
#include "startup/product_identity.h"
#include "support/file_size_limit.h"

namespace fs {
namespace {

using ID = ProductIdentity;
using test::SettingsSession;

const Colour kRed = Colour::rgb(255, 0, 0);
const Colour kBlue = Colour::rgb(0, 0, 255);
// The background expected of the window, of Frame2 and of the labels that are not transparent. It
// is a system colour, not a fixed RGB value like the two above.
const Colour kMenu = Colour::systemColour(SystemColour::MenuBar);
const Colour kWindowText = Colour::systemColour(SystemColour::WindowText);

// The dialog as built, before its load step.
struct SetupWindowLayout : ::testing::Test {
    // Members are constructed in the order they are declared. The platform and the settings must
    // stand before the window that is built from them, and form must come last because it is a
    // reference obtained from window.
    sim::SimPlatform platform;
    SaverSettings settings;
    SetupWindow window{platform, settings};
    Form& form = window.form();
};

// The order of the rows is part of the test: row i is compared with element i of the form, so
// adding or moving a control in the layout means changing the same place here. Positions count
// from the container, not from the window. Command2 starts at 120 and is 3015 wide, so it ends at
// 3135, inside the 3255 of Picture2, although that panel itself begins at 6840.
TEST_F(SetupWindowLayout, HoldsEveryControlInItsContainerAtItsPlaceInTheWindowsOrder) {
    struct Row {
        const char* name;
        ElementKind kind;
        const char* in;  // "" for the window
        double left, top, width, height;
    };
    using K = ElementKind;
    const Row rows[] = {
        {"Picture2", K::Panel, "", 6840, 0, 3255, 4935},
        {"Command2", K::Button, "Picture2", 120, 4320, 3015, 495},
        {"Label28", K::Label, "Picture2", 120, 0, 3015, 735},
        {"Label27", K::Label, "Picture2", 120, 600, 2895, 1335},
        {"Label26", K::Label, "Picture2", 480, 1920, 2055, 255},
        {"Label25", K::Label, "Picture2", 480, 2160, 2655, 255},
        {"Label24", K::Label, "Picture2", 120, 2400, 3015, 255},
        {"Label23", K::Label, "Picture2", 120, 2640, 2895, 495},
        {"Label18", K::Label, "Picture2", 120, 3240, 3135, 375},
        {"Label17", K::Label, "Picture2", 120, 3480, 3135, 735},  // within its panel
        {"Picture1", K::Panel, "", 6840, 0, 3255, 4935},
        {"Label16", K::Label, "Picture1", 120, 4440, 2895, 375},
        {"Label15", K::Label, "Picture1", 120, 4200, 3135, 375},
        {"Label14", K::Label, "Picture1", 120, 3840, 2895, 255},
        {"Label13", K::Label, "Picture1", 120, 3360, 2895, 495},
        {"Label12", K::Label, "Picture1", 120, 2880, 2895, 495},
        {"Label11", K::Label, "Picture1", 120, 2640, 2895, 255},
        {"Label10", K::Label, "Picture1", 360, 2280, 2655, 255},
        {"Label9", K::Label, "Picture1", 600, 2040, 2655, 255},
        {"Label8", K::Label, "Picture1", 360, 1800, 2655, 255},
        {"Label7", K::Label, "Picture1", 240, 1560, 2655, 255},
        {"Label4", K::Label, "Picture1", 120, 600, 2895, 855},
        {"Label3", K::Label, "Picture1", 120, 0, 2895, 735},
        {"Frame2", K::Frame, "", 120, 1080, 6615, 3255},
        {"Frame1", K::Frame, "Frame2", 120, 1560, 6375, 1575},
        {"Command5", K::Button, "Frame1", 3360, 480, 2655, 735},
        {"Command4", K::Button, "Frame1", 360, 480, 2655, 735},  // as wide as Command5
        {"Text1", K::TextBox, "Frame2", 120, 600, 855, 375},
        {"Label5", K::Label, "Frame2", 120, 240, 6255, 255},
        {"Label6", K::Label, "Frame2", 1080, 600, 5415, 735},
        {"Command1", K::Button, "", 1800, 4440, 1215, 375},
        {"Command3", K::Button, "", 3240, 4440, 1335, 375},
        {"Label1", K::Label, "", 120, 120, 5895, 855},
        {"Label2", K::Label, "", 6000, 120, 735, 615},
    };
    // An assertion that stops the test, because the loop below indexes the form's elements by row
    // and would run past their end if the form held fewer.
    ASSERT_EQ(form.elements().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const Element& e = *form.elements()[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(e.name(), r.name);
        EXPECT_EQ(e.kind(), r.kind);
        // A control placed directly on the window has no container, so a null pointer is turned
        // into the empty string that the table uses for the window.
        EXPECT_EQ(e.container() ? e.container()->name() : std::string(), r.in);
        // Exact comparison of doubles is sound here, since the expected values are whole numbers
        // that a double holds without rounding.
        EXPECT_EQ(e.left(), r.left);
        EXPECT_EQ(e.top(), r.top);
        EXPECT_EQ(e.width(), r.width);
        EXPECT_EQ(e.height(), r.height);
    }
}

// Covers the elements of the layout table except the two panels. Trailing spaces and the & marks
// belong to the expected text. Text1, Label1 and Label2 are empty at this stage, because the load
// step fills them, which LoadShowsNameVersionCaptionAndTheSavedDelayAtTheTopLeft checks.
TEST_F(SetupWindowLayout, CaptionsAndFontsAreTheDialogsOwn) {
    struct Row {
        const char* name;
        std::string text;
        Font font;
    };
    // Shortens the table: Verdana at the given size, plain unless a flag is set. Only the two link
    // labels, Label18 and Label15, set the underline flag. OK and Cancel do not use it, as they
    // are expected to keep a default Font.
    auto v = [](double size, bool bold = false, bool underline = false) { return Font{"Verdana", size, bold, underline}; };
    const Row rows[] = {
        {"Command2", "&Install Marrowfen Internet now!", v(9)},
        {"Label28", "Pay-as-you-go Dial-Up Internet Access", v(12, true)},
        {"Label27",
         "Support Marrowfen UK by using our low cost 0845 (local rate) dial-up Internet access. Use it yourself and "
         "tell your mates about it!",
         v(9.75)},
        {"Label26", "No forms to fill in!", v(9.75, true)},
        {"Label25", "Fast, reliable ISP.", v(9.75, true)},
        {"Label24", "National rate tech support.", v(9.75, true)},
        {"Label23", "Only takes 3 minutes to install, very easy!", v(9.75, true)},
        {"Label18", "Visit " + ID::PUBLISHER_DOMAIN + "/uk/", v(9.75, true, true)},
        {"Label17", "to sign up to Marrowfen Internet. It only takes 3 minutes! Or just click the button:", v(9)},
        {"Label16", "for full list of countries as well as mobile tips and tricks!", v(8.25)},
        {"Label15", "Visit " + ID::PUBLISHER_DOMAIN + "/cheapcalls/", v(8.25, true, true)},
        {"Label14", "3. That's it--you're connected!", v(8.25)},
        {"Label13", "2. Dial your international number as normal. ", v(8.25)},
        {"Label12", "1. Dial " + ID::DIALIN_NUMBER + " (or, at weekends " + ID::DIALIN_WEEKEND_NUMBER + ")", v(8.25)},
        {"Label11", "Here's how it works: ", v(8.25)},
        {"Label10", "Just instant access! ", v(9.75, true)},
        {"Label9", "No bill from us!", v(9.75, true)},
        {"Label8", "No account to open!", v(9.75, true)},
        {"Label7", "No credit card needed!", v(9.75, true)},
        {"Label4",
         "Call abroad to most of Europe, USA, Canada, Australia, New Zealand and more for the price of a national "
         "call.",
         v(8.25)},
        {"Label3", "Cheap International Phone Calls", v(12, true)},
        {"Frame2", "Screensaver settings", v(9.75, true)},
        {"Frame1", "Cool Web Features!", v(9.75)},
        {"Command5", "&Visit Marrowfen Football Zone", v(9)},
        {"Command4", "Check for &upgrades (update fixture list)", v(9)},
        {"Text1", "", v(9.75)},
        {"Label5", "Enter the delay between each fixture and team fact/trivia:  ", v(9.75)},
        {"Label6",
         "This is measured in seconds. Enter a number between 2 and 30. Most people choose something around 7 "
         "seconds.",
         v(9.75)},
        {"Command1", "&OK", Font{}},
        {"Command3", "&Cancel", Font{}},
        {"Label1", "", v(15.75, true)},
        {"Label2", "", v(12, true)},
    };
    for (const Row& r : rows) {
        const Element& e = form.element(r.name);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(e.text(), r.text);
        // The message prints only name and size. If both look right in a failure, the difference
        // lies in another part of the font, such as bold or underline.
        EXPECT_TRUE(e.font() == r.font) << e.font().name << " " << e.font().size;
        // Access keys are marked only where a caption carries one.
        EXPECT_EQ(e.accessKeys(), r.text.find('&') != std::string::npos);
    }
}

TEST_F(SetupWindowLayout, ColoursTransparencyAndAlignment) {
    struct Row {
        const char* name;
        Colour fore;
        bool transparent;
        Alignment alignment;
    };
    const Colour black = Colour::rgb(0, 0, 0);
    using A = Alignment;
    // Not a full list of the labels. Those left out, such as Label27 and Label17, get only the
    // word-wrap check at the end of this test.
    const Row labels[] = {
        {"Label28", black, true, A::Centre}, {"Label26", kRed, true, A::Left},   {"Label25", kRed, true, A::Left},
        {"Label24", kRed, true, A::Left},    {"Label23", black, true, A::Centre}, {"Label18", kBlue, true, A::Left},
        {"Label15", kBlue, true, A::Left},   {"Label10", black, true, A::Left},  {"Label9", kRed, true, A::Left},
        {"Label8", kRed, true, A::Left},     {"Label7", kRed, true, A::Left},    {"Label3", black, true, A::Centre},
        {"Label5", kWindowText, true, A::Left}, {"Label6", kWindowText, false, A::Left},
        {"Label1", kRed, false, A::Left},    {"Label2", kRed, false, A::Centre},
    };
    for (const Row& r : labels) {
        const Element& e = form.element(r.name);
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(e.foreColour() == r.fore);
        EXPECT_EQ(e.transparent(), r.transparent);
        EXPECT_EQ(e.alignment(), r.alignment);
        // A transparent label shows what lies behind it, so a background is compared only for the
        // opaque ones: Label6, Label1 and Label2.
        if (!r.transparent) {
            EXPECT_TRUE(e.backColour() == kMenu);
        }
    }
    EXPECT_TRUE(form.element("Picture1").backColour() == Colour::rgb(255, 255, 0));
    EXPECT_TRUE(form.element("Picture2").backColour() == Colour::rgb(128, 255, 128));
    EXPECT_FALSE(form.element("Picture1").border());
    EXPECT_FALSE(form.element("Picture2").border());
    EXPECT_TRUE(form.element("Frame2").backColour() == kMenu);
    EXPECT_TRUE(form.element("Frame2").foreColour() == kWindowText);
    EXPECT_TRUE(form.element("Frame1").foreColour() == kRed);
    // Fixed-size labels wrap their text within their box.
    for (const auto& e : form.elements()) {
        // Runs over the form's own elements instead of the table, so a label added later is
        // checked too, without a new row.
        if (e->kind() == ElementKind::Label) {
            EXPECT_TRUE(e->wordWrap()) << e->name();
        }
    }
}

TEST_F(SetupWindowLayout, TooltipsAndPointers) {
    const std::pair<const char*, const char*> tips[] = {
        {"Command2", "Switch to Marrowfen pay-as-you-go"},
        {"Label18", "Click here to sign up to Marrowfen Internet"},
        {"Label15", "Click here to go to the Cheap Calls web site!"},
        {"Command5", "Visit Marrowfen for lots of great jokes, screensavers and more"},
        {"Command4", "Update your fixture list and screensaver"},
        {"Text1", "Enter delay in seconds"},
        {"Command1", "Save settings and return to control panel"},
        {"Command3", "Leave settings unchanged"},
    };
    // Counting the tooltips on the whole form catches one that should not be there. The loop over
    // the table proves that each listed control has its text, and the equal count then leaves no
    // room for a tooltip on another control.
    std::size_t withTips = 0;
    for (const auto& e : form.elements()) withTips += !e->toolTip().empty();
    EXPECT_EQ(withTips, std::size(tips));
    for (const auto& [name, tip] : tips) EXPECT_EQ(form.element(name).toolTip(), tip) << name;
    EXPECT_EQ(form.element("Label18").mousePointer(), 10);
    EXPECT_EQ(form.element("Label15").mousePointer(), 1);
}

TEST_F(SetupWindowLayout, WindowIsAFixedDialogWhoseEscapePressesCancelAndEnterNothing) {
    EXPECT_EQ(form.name(), "setupWindow");
    EXPECT_EQ(form.width(), 10095);
    EXPECT_EQ(form.height(), 4875);
    EXPECT_EQ(form.borderStyle(), BorderStyle::FixedSingle);
    EXPECT_TRUE(form.minButton());
    EXPECT_FALSE(form.maxButton());
    EXPECT_FALSE(form.icon().empty());
    EXPECT_TRUE(form.backColour() == kMenu);
    // Compared by address: Escape must lead to this very element, not to another one that looks
    // like it.
    EXPECT_EQ(form.cancelButton, &form.element("Command3"));
    // With no default button, Enter has nothing to press. EnterDoesNotPressOk checks the effect in
    // the running dialog.
    EXPECT_EQ(form.defaultButton, nullptr);
    const Timer* timer = form.findTimer("Timer1");
    // Stops the test when the timer is missing, as the next lines dereference the pointer.
    ASSERT_NE(timer, nullptr);
    // In milliseconds, and already enabled before the load step.
    // PanelsTakeTurnsEveryTwentySecondsUntilTheDialogCloses relies on this value for its changes
    // at 20000 and 40000, and so do the tests that press a control at 21000.
    EXPECT_EQ(timer->interval(), 20000);
    EXPECT_TRUE(timer->enabled());
    // The two panels fill the same rectangle at the right edge of the window (6840 + 3255 = 10095,
    // the window's width), so one must start hidden.
    EXPECT_TRUE(form.element("Picture1").visible());
    EXPECT_FALSE(form.element("Picture2").visible());
}

// The handlers reach their controls through the references the layout hands back, bound in
// order: a control bound to the wrong element would answer another's click or text.
TEST(SetupControlsBinding, EachControlIsTheElementOfItsName) {
    sim::SimPlatform platform;
    Form form("setupWindow", platform);
    // Called on a bare form, without SetupWindow, so that only the layout's own binding is under
    // test.
    const SetupControls c = layoutSetupWindow(form);
    const std::pair<const Element*, const char*> rows[] = {
        {&c.dialUpPanel, "Picture2"},     {&c.installerButton, "Command2"}, {&c.dialUpLink, "Label18"},
        {&c.callsPanel, "Picture1"},      {&c.callsLink, "Label15"},        {&c.upgradeButton, "Command4"},
        {&c.siteButton, "Command5"},      {&c.delayBox, "Text1"},           {&c.okButton, "Command1"},
        {&c.cancelButton, "Command3"},    {&c.nameLabel, "Label1"},         {&c.versionLabel, "Label2"},
    };
    // Compares addresses, not names or texts, so two references that were swapped show up as two
    // failing rows.
    for (const auto& [element, name] : rows) EXPECT_EQ(element, &form.element(name)) << name;
    // The timer is not an Element and cannot be a row of the table, so it is compared on its own.
    EXPECT_EQ(&c.panelTimer, form.findTimer("Timer1"));
}

// ---- The dialog at work: load, OK, Cancel, the panels.

struct SettingsDialog : ::testing::Test {
    // GoogleTest makes a new fixture for each test, so each one has its own folder and program.
    // The session is not started here, because a test may need to write the config file first.
    SettingsSession session;

    std::vector<sim::Json> boxes() const { return session.events("messagebox"); }
    // Types the entry and presses OK.
    void enterAndConfirm(const std::string& entry, std::int64_t at = 1000) {
        // Typing replaces what the box holds and does not add to it: after a load that showed 9,
        // an entry of 20 leaves 20, not 920.
        session.at(at, "type:Text1:" + entry);
        session.at(at + 1000, "press:Command1");
        session.runUntil(at + 5000);
    }
};

TEST_F(SettingsDialog, LoadShowsNameVersionCaptionAndTheSavedDelayAtTheTopLeft) {
    // The line holds more than the delay. Only the part before the comma is expected in the box.
    session.write(ID::CONFIG_FILE, "12, 3\r\n");
    session.start();
    EXPECT_EQ(session.control("Text1").text(), "12");
    EXPECT_EQ(session.control("Label1").text(), ID::SCREENSAVER_NAME);
    EXPECT_EQ(session.control("Label2").text(), ID::APP_VERSION);
    EXPECT_EQ(session.dialog().caption(), ID::SCREENSAVER_NAME + " Setup");
    EXPECT_EQ(session.dialog().left(), 0);
    EXPECT_EQ(session.dialog().top(), 0);
    const auto shown = session.events("window");
    ASSERT_EQ(shown.size(), 1u);
    // The event is compared as complete text, so an added field or a changed field order fails
    // too. The time is 0 because start() shows the window before the clock moves.
    EXPECT_EQ(shown[0].dump(), R"({"t":0,"kind":"window","name":"setupWindow","caption":")" + ID::SCREENSAVER_NAME +
                                   R"( Setup","event":"shown"})");
}

TEST_F(SettingsDialog, LoadWithoutAConfigFileShowsTheDefaultDelay) {
    session.start();
    EXPECT_EQ(session.control("Text1").text(), "7");
    EXPECT_FALSE(session.exists(ID::CONFIG_FILE));  // loading writes nothing
}

// The file and the memory get different forms of an accepted entry: the file keeps the characters
// typed, the settings keep the number read from them. Spaces are skipped ("1 5" is 15) and text
// after the number is dropped ("10s" is 10). &H1E is hexadecimal, 16 + 14 = 30; &o36 is octal, 3 *
// 8 + 6 = 30; 3E1 is 30, and 25D-1 is 25 / 10 = 2.5. Both limits, 2 and 30, are themselves
// accepted.
TEST(SettingsDialogOk, AcceptsEntriesFromTwoToThirtyAndWritesThemAsTyped) {
    struct Case {
        const char* entry;
        const char* delay;  // the value kept in memory, as decimal text
    };
    const Case cases[] = {
        {"2", "2"},     {"30", "30"},     {"7.5", "7.5"},   {" 10", "10"},   {"10s", "10"},
        {"1 5", "15"},  {"&H1E", "30"},   {"3E1", "30"},    {"&o36", "30"},  {"25D-1", "2.5"},
        {"+2", "2"},    {"29.999", "29.999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("entry \"") + c.entry + "\"");
        // A new session for each entry, since an accepted OK ends the program and no second entry
        // could be typed into it.
        SettingsSession session;
        // Starts from a delay that no case uses, so the checks below cannot pass on a file that
        // was left as it was.
        session.write(ID::CONFIG_FILE, "9\r\n");
        session.start();
        session.at(1000, std::string("type:Text1:") + c.entry);
        session.at(2000, "press:Command1");
        session.runUntil(10000);
        EXPECT_EQ(session.config(), std::string(c.entry) + "\r\n");
        EXPECT_EQ(session.program().settings.delaySeconds, c.delay);
        EXPECT_TRUE(session.events("messagebox").empty());
        EXPECT_FALSE(session.open());
        EXPECT_TRUE(session.platform().ended());
        // The clock stops with the program, at the moment OK was pressed, although the run was
        // allowed to go on to 10000.
        EXPECT_EQ(session.platform().elapsed(), 2000);
    }
}

TEST(SettingsDialogOk, RejectsEntriesOutsideTheRangeAndKeepsTheDialogAndTheFile) {
    // 1.99 and 30.01 lie just outside the limits. "31s" shows that dropping the trailing text does
    // not bypass the range check. &HFFFF is out of range whether it is read as 65535 or as -1, and
    // 1E400 is larger than a double can hold.
    const char* entries[] = {"1.99", "30.01", "0", "-5", "", "abc", "1E400", "&HFFFF", "31s", "-&H1E"};
    for (const char* entry : entries) {
        SCOPED_TRACE(std::string("entry \"") + entry + "\"");
        SettingsSession session;
        session.write(ID::CONFIG_FILE, "9\r\n");
        session.start();
        session.at(1000, std::string("type:Text1:") + entry);
        session.at(2000, "press:Command1");
        session.runUntil(10000);
        const auto boxes = session.events("messagebox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]["text"].asString(),
                  "The delay you entered was invalid. Please enter a delay between 2 and 30 seconds.");
        EXPECT_EQ(boxes[0]["title"].asString(), ID::SCREENSAVER_NAME);
        EXPECT_EQ(boxes[0]["style"].asNumber(), 48);
        EXPECT_TRUE(session.open());
        EXPECT_FALSE(session.platform().ended());
        // The rejected text stays in the box for the user to correct; it is not put back to the
        // saved 9.
        EXPECT_EQ(session.control("Text1").text(), entry);
        // Neither the file nor the value in memory may change, so the range check has to come
        // before both are updated.
        EXPECT_EQ(session.config(), "9\r\n");
        EXPECT_EQ(session.program().settings.delaySeconds, "9");
    }
}

TEST_F(SettingsDialog, ACorrectedEntryAfterARejectedOneIsWrittenAndCloses) {
    session.start();
    session.at(1000, "type:Text1:50");
    session.at(2000, "press:Command1");
    session.at(3000, "press:Command1");  // again, unchanged: warned again
    session.at(4000, "type:Text1:20");
    session.at(5000, "press:Command1");
    session.runUntil(10000);
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(session.config(), "20\r\n");
    EXPECT_FALSE(session.open());
    // The program ends at the OK that was accepted, not at either of the rejected ones. at(0)
    // throws if no exit was recorded, where plain indexing would read past the end.
    EXPECT_EQ(session.events("exit").at(0)["t"].asNumber(), 5000);
}

// Tries three ways of leaving, each with and without an earlier config file. The typed 20 is a
// valid delay, so only the way of leaving can be the reason that nothing is written. Where there
// was no file, none may appear.
TEST(SettingsDialogLeaving, EscapeCancelAndTheCloseButtonWriteNothing) {
    for (const char* way : {"escape", "press:Command3", "close"}) {
        for (bool hadConfig : {true, false}) {
            SCOPED_TRACE(std::string(way) + (hadConfig ? " with" : " without") + " a config file");
            SettingsSession session;
            if (hadConfig) session.write(ID::CONFIG_FILE, "9\r\n");
            session.start();
            session.at(1000, "type:Text1:20");
            session.at(2000, way);
            session.runUntil(10000);
            EXPECT_FALSE(session.open());
            EXPECT_TRUE(session.platform().ended());
            EXPECT_EQ(session.platform().elapsed(), 2000);
            EXPECT_TRUE(session.events("messagebox").empty());
            if (hadConfig) {
                EXPECT_EQ(session.config(), "9\r\n");
            } else {
                EXPECT_FALSE(session.exists(ID::CONFIG_FILE));
            }
            const auto window = session.events("window");
            // One event for the window being shown and one for it being closed; a second close
            // would make three.
            ASSERT_EQ(window.size(), 2u);
            EXPECT_EQ(window[1]["event"].asString(), "closed");
        }
    }
}

TEST_F(SettingsDialog, EnterDoesNotPressOk) {
    session.start();
    // A valid entry: if Enter did press OK, the file would be written and the dialog closed. An
    // invalid one would also keep the dialog open and so prove nothing.
    session.at(1000, "type:Text1:20");
    session.at(2000, "enter");
    session.runUntil(10000);
    EXPECT_TRUE(session.open());
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(session.exists(ID::CONFIG_FILE));
}

TEST_F(SettingsDialog, AFailedWriteTellsTheUserClosesAndKeepsThePreviousFileWhole) {
    // The old file has to be in place before the limit below, which is there to make writing fail.
    session.write(ID::CONFIG_FILE, "9\r\n");
    session.start();
    {
        // The new file cannot be written, for root as well.
        test::NoFileGrowth limit;
        if (!limit.active()) GTEST_SKIP() << "no file-size limits here";
        enterAndConfirm("20");
    }
    const auto b = boxes();
    ASSERT_EQ(b.size(), 1u);
    const std::string crlf = "\r\n";
    EXPECT_EQ(b[0]["text"].asString(), ID::SCREENSAVER_NAME + " could not write to the settings file " +
                                           ID::CONFIG_FILE + "." + crlf + crlf + "Please contact " +
                                           ID::SCREENSAVER_COMPANY + " for support: " + crlf + crlf + "Web: " +
                                           ID::SITE_URL + crlf + "E-mail: " + ID::SUPPORT_EMAIL);
    EXPECT_EQ(b[0]["title"].asString(), ID::SCREENSAVER_NAME + ": couldn't open file!");
    EXPECT_EQ(b[0]["style"].asNumber(), 48);
    // A failed write still closes the dialog and ends the program, unlike a rejected entry, which
    // keeps it open.
    EXPECT_FALSE(session.open());
    EXPECT_TRUE(session.platform().ended());
    // The previous content must survive complete, so a save that emptied the old file before the
    // new one was written would fail here.
    EXPECT_EQ(session.config(), "9\r\n");
}

TEST_F(SettingsDialog, PanelsTakeTurnsEveryTwentySecondsUntilTheDialogCloses) {
    session.start();
    EXPECT_TRUE(session.control("Picture1").visible());
    EXPECT_FALSE(session.control("Picture2").visible());
    // The timer fires at 20000 and 40000. Escape at 50000 comes before the third turn, due at
    // 60000, and the run goes on to 100000 to show that a closed dialog causes no more changes.
    session.at(50000, "escape");
    session.runUntil(100000);
    std::vector<std::string> seen;
    for (const auto& e : session.events("visible")) {
        EXPECT_EQ(e["window"].asString(), "setupWindow");
        // The time is cast to an integer because std::to_string of a double would add six
        // decimals, giving "20000.000000".
        seen.push_back(std::to_string(static_cast<long long>(e["t"].asNumber())) + " " + e["name"].asString() +
                       (e["visible"].asBool() ? " shown" : " hidden"));
    }
    // The order within a turn counts as well: the old panel is hidden before the new one is shown.
    // The state at the start is not in the list, as only changes are recorded.
    EXPECT_EQ(seen, (std::vector<std::string>{"20000 Picture1 hidden", "20000 Picture2 shown", "40000 Picture2 hidden",
                                              "40000 Picture1 shown"}));
}

TEST_F(SettingsDialog, AHiddenPanelsLinkCannotBePressed) {
    session.start();
    session.at(1000, "press:Label18");   // the dial-up panel is hidden for the first 20 seconds
    session.at(21000, "press:Label15");  // and the calls panel for the next 20
    // Ends before the turn at 40000, so each link was pressed only while its panel was hidden.
    // PanelLinksOpenTheirTrackedAddressesOnBehalfOfTheDialog makes the presses the other way round
    // and expects both pages.
    session.runUntil(30000);
    EXPECT_TRUE(session.events("open").empty());
}

}  // namespace
}  // namespace fs
