/*
 * Drives a form host with shows, closes and exits, and checks when forms open and close and when
 * the program ends. The host calls back into a small adapter, which logs each call, so a test can
 * compare the order of events as well as the final state. The end comes once the entry has
 * returned and no form is open, or at once on exit. It is final: a later show opens nothing and a
 * later exit is not reported again.
 */
#include "platform/form_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"

namespace fs {
namespace {

// An adapter that writes down what the host asks of it.
struct Windows final : FormWindows {
    std::vector<std::string> heard;
    void openWindow(Form& f) override { heard.push_back("open " + f.name()); }
    // The suffix samples the form's state during the call, so the log proves that this call comes
    // while the form still counts as open.
    void closingWindow(Form& f) override { heard.push_back("closing " + f.name() + (f.isOpen() ? " (open)" : "")); }
    void closeWindow(Form& f) override { heard.push_back("close " + f.name()); }
    void endLoop() override { heard.push_back("end"); }
};

std::vector<double> placeOf(const Form& f) { return {f.left(), f.top(), f.width(), f.height()}; }
using Place = std::vector<double>;

// The host is built from the adapter and the forms from the measurer, so those two are declared
// first.
struct Host : ::testing::Test {
    sim::SimPlatform measurer;
    Windows windows;
    FormHost host{windows};
    Form a{"a", measurer};
    Form b{"b", measurer};
    const SizeF screen{19200, 10800};
};

// Each step, in order: "show a", "close b", "entry", "exit".
struct EndCase {
    const char* name;
    std::vector<const char*> steps;
    bool ended;
    std::size_t open;
};

class EndRule : public Host, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndRule, TheProgramEndsOnceTheEntryReturnedAndNoFormIsOpenOrAtOnceOnExit) {
    const EndCase& c = GetParam();
    for (const std::string step : c.steps) {
        // The last letter picks the form. "entry" and "exit" pick b as well, but their branches
        // don't use it.
        Form& form = step.back() == 'a' ? a : b;
        if (step.rfind("show", 0) == 0) host.show(form, screen);
        else if (step.rfind("close", 0) == 0) host.close(form);
        else if (step == "entry") host.entryReturned();
        else if (step == "exit") host.exit();
        else FAIL() << step;
    }
    EXPECT_EQ(host.ended(), c.ended);
    EXPECT_EQ(host.openForms().size(), c.open);
    // The loop is told to end exactly once, even when exit follows an end already reached.
    EXPECT_EQ(std::count(windows.heard.begin(), windows.heard.end(), "end"), c.ended ? 1 : 0);
    // The form's own flag and the host's list must agree.
    EXPECT_EQ(a.isOpen(), std::find(host.openForms().begin(), host.openForms().end(), &a) != host.openForms().end());
}

// In LastFormClosedAfterEntry, the entry returns with a still open, so the program goes on until
// close a empties the list. In FormClosedBeforeEntry the same close ends nothing, because the
// entry has not returned yet.
INSTANTIATE_TEST_SUITE_P(
    Orders, EndRule,
    ::testing::Values(EndCase{"EntryWithNothingOpen", {"entry"}, true, 0},
                      EndCase{"EntryWithAFormOpen", {"show a", "entry"}, false, 1},
                      EndCase{"LastFormClosedAfterEntry", {"show a", "entry", "close a"}, true, 0},
                      EndCase{"FormClosedBeforeEntry", {"show a", "close a"}, false, 0},
                      EndCase{"OneOfTwoClosed", {"show a", "show b", "entry", "close a"}, false, 1},
                      EndCase{"BothClosed", {"show a", "show b", "entry", "close b", "close a"}, true, 0},
                      EndCase{"ExitWithFormsOpen", {"show a", "show b", "exit"}, true, 0},
                      EndCase{"ExitBeforeEntry", {"exit"}, true, 0},
                      EndCase{"NoShowAfterTheEnd", {"entry", "show a"}, true, 0},
                      EndCase{"ShownTwiceOpensOnce", {"show a", "show a", "entry", "close a"}, true, 0},
                      EndCase{"ClosingAClosedFormEndsNothing", {"close a", "entry", "show a"}, true, 0},
                      EndCase{"ExitAfterTheEndEndsOnce", {"entry", "exit"}, true, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Host, ClosingTellsTheAdapterBeforeTheFormIsClosedAndAfterItsUnload) {
    // By the time the unload handler runs the form already counts as closed, so its log entry is
    // expected without the suffix.
    a.onUnload = [&] { windows.heard.push_back(std::string("unload") + (a.isOpen() ? " (open)" : "")); };
    host.show(a, screen);
    host.entryReturned();
    a.requestUnload();  // the form's own way to close, as its handlers do
    EXPECT_EQ(windows.heard, (std::vector<std::string>{"open a", "closing a (open)", "unload", "close a", "end"}));
}

TEST_F(Host, ExitClosesEveryFormWithoutItsUnloadAndEndsTheLoopWhileTheyAreStillListed) {
    int unloads = 0;
    a.onUnload = [&] { ++unloads; };
    host.show(a, screen);
    host.show(b, screen);
    std::size_t listedAtEnd = 0;
    struct Counting final : FormWindows {
        // Filled in after construction, since the host needs its adapter first and the adapter
        // must look back at that host.
        FormHost* host = nullptr;
        std::size_t* listed = nullptr;
        void openWindow(Form&) override {}
        void closeWindow(Form&) override {}
        // Reads the list from within exit: c must still be in it here, although it is closed once
        // exit has returned.
        void endLoop() override { *listed = host->openForms().size(); }
    } counting;
    FormHost other(counting);
    counting.host = &other;
    counting.listed = &listedAtEnd;
    Form c("c", measurer);
    other.show(c, screen);
    other.exit();
    EXPECT_EQ(listedAtEnd, 1u) << "the adapter lets go of the forms still open";
    EXPECT_FALSE(c.isOpen());
    host.exit();
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(b.isOpen());
    EXPECT_EQ(unloads, 0);
}

TEST_F(Host, AFormDestroyedWhileOpenIsForgottenWithoutEndingTheProgram) {
    host.show(a, screen);
    host.show(b, screen);
    host.entryReturned();
    // Unlike a close, forgetting the last form after the entry has returned leaves the program
    // running.
    host.forget(a);
    host.forget(b);
    EXPECT_TRUE(host.openForms().empty());
    EXPECT_FALSE(host.ended());
    EXPECT_TRUE(host.entryHasReturned());
}

TEST_F(Host, OpenFormsAreListedInTheOrderShown) {
    // b goes first so that the expected order can't be mistaken for the order in which the forms
    // were made.
    host.show(b, screen);
    host.show(a, screen);
    EXPECT_EQ(host.openForms(), (std::vector<Form*>{&b, &a}));
}

TEST_F(Host, AMaximisedFormTakesTheScreenWhenShownAndWhenTheMonitorsChange) {
    a.setWindowState(WindowState::Maximised);
    // A place of its own is set first, so the full-screen one below can only come from the show.
    a.move(300, 400);
    a.setSize(100, 100);
    b.move(300, 400);
    b.setSize(100, 100);
    host.show(a, screen);
    host.show(b, screen);
    EXPECT_EQ(placeOf(a), (Place{0, 0, 19200, 10800}));
    EXPECT_EQ(placeOf(b), (Place{300, 400, 100, 100})) << "a normal form keeps its place";
    host.fitMaximised(SizeF{28800, 16200});
    EXPECT_EQ(placeOf(a), (Place{0, 0, 28800, 16200}));
    EXPECT_EQ(placeOf(b), (Place{300, 400, 100, 100}));
    host.close(a);
    host.fitMaximised(SizeF{9600, 5400});
    EXPECT_EQ(placeOf(a), (Place{0, 0, 28800, 16200})) << "a closed form is left alone";
}

}  // namespace
}  // namespace fs
