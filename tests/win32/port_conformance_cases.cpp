// Two of the port's conformance cases on this rig, for as long as the port's one suite
// (tests/port/conformance_test.cpp) is not in the tree; with it, the suite replaces this file.
#include "port_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs::test {
namespace {

// One list collects what the button and both form handlers report, so the final comparison checks
// the order of the calls as well as their number.
TEST(PortConformance, KeysReachTheFormFirstAndEscapePressesTheCancelButton) {
    auto rig = makePortRig();
    Form form("keyForm", rig->platform());
    form.move(1500, 1200);
    form.setSize(7200, 5400);
    Element& entry = form.add(ElementKind::TextBox, "entryBox");
    entry.move(300, 300);
    entry.setSize(3000, 400);
    Element& cancel = form.add(ElementKind::Button, "cancelButton");
    cancel.move(300, 1200);
    cancel.setSize(1500, 500);
    std::vector<std::string> heard;
    cancel.onClick = [&] { heard.push_back("cancel button"); };
    form.cancelButton = &cancel;
    form.onKeyDown = [&](Key key, Modifiers) { heard.push_back(key == Key::Escape ? "down Escape" : "down other"); };
    form.onKeyPress = [&](int code) { heard.push_back("typed " + std::to_string(code)); };
    rig->platform().showForm(form);
    rig->pump(200);
    // The rig refuses a character that needs a modifier, so this one is a plain unshifted letter;
    // its code, 97, is what onKeyPress should report.
    ASSERT_TRUE(rig->pressKey(form, Key::Other, 'a'));
    ASSERT_TRUE(rig->pressKey(form, Key::Escape, '\x1b'));
    rig->pump(100);
    // Escape must reach onKeyDown before the cancel button's click, and must leave no "typed 27"
    // entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"down other", "typed 97", "down Escape", "cancel button"}));
}

TEST(PortConformance, TheWindowShowsTheHandOverAHandLabelAndTheArrowBesideIt) {
    auto rig = makePortRig();
    Form form("pointerForm", rig->platform());
    form.move(1500, 1200);
    form.setSize(7200, 5400);
    Element& label = form.add(ElementKind::Label, "pointedLabel");
    label.move(1500, 1500);
    label.setSize(2400, 900);
    label.setMousePointer(MousePointer::Hand);
    rig->platform().showForm(form);
    rig->pump(200);
    // The label's centre: 1500 + 2400/2 = 2700 across, 1500 + 900/2 = 1950 down.
    const auto over = rig->shownPointer(form, PointF{2700, 1950});
    if (!over) GTEST_SKIP() << rig->name() << " cannot read back the pointer a window shows";
    EXPECT_EQ(*over, Pointer::Hand);
    // Past the label's right edge (3900) and bottom (2400), yet inside the 7200 by 5400 form. An
    // empty result fails here instead of skipping.
    EXPECT_EQ(rig->shownPointer(form, PointF{5400, 3900}), Pointer::Arrow);
}

}  // namespace
}  // namespace fs::test
