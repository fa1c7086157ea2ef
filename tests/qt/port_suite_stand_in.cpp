// Two cases of the port's conformance suite, standing in for it where this checkout lacks
// tests/port/conformance_test.cpp: the Qt rig is then still built and checked. Once the suite
// is there, tests/qt/CMakeLists.txt builds the whole suite instead and this file goes.
#include "port_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/form.h"

namespace fs::test {
namespace {

TEST(PortStandIn, EscapeReachesTheFormFirstAndPressesTheCancelButton) {
    const std::unique_ptr<PortRig> rig = makePortRig();
    Form form("keyForm", rig->platform());
    form.move(1500, 1200);
    form.setSize(7200, 5400);
    Element& entry = form.add(ElementKind::TextBox, "entryBox");
    entry.move(300, 300);
    entry.setSize(3000, 400);
    Element& cancel = form.add(ElementKind::Button, "cancelButton");
    cancel.move(2100, 1200);
    cancel.setSize(1500, 500);
    std::vector<std::string> heard;
    cancel.onClick = [&] { heard.push_back("cancel button"); };
    form.cancelButton = &cancel;
    form.onKeyDown = [&](Key key, Modifiers) { heard.push_back(key == Key::Escape ? "down Escape" : "down other"); };
    rig->platform().showForm(form);
    rig->pump(200);
    if (!rig->pressKey(form, Key::Escape, '\x1b')) GTEST_SKIP() << rig->name() << " cannot press a key";
    rig->pump(100);
    EXPECT_EQ(heard, (std::vector<std::string>{"down Escape", "cancel button"}));
}

TEST(PortStandIn, ACoverIsFramelessOnTopOutsideTheTaskbarAtItsOwnRectAndNotActive) {
    const std::unique_ptr<PortRig> rig = makePortRig();
    Form form("coverForm", rig->platform());
    form.setCaption("Conformance \xE9");
    form.setBorderStyle(BorderStyle::None);
    form.setShowInTaskbar(false);
    form.move(1500, 1200);
    form.setSize(7200, 5400);
    rig->platform().showForm(form);
    rig->pump(200);
    const auto w = rig->window(form);
    if (!w) GTEST_SKIP() << rig->name() << " cannot read back a native window";
    EXPECT_TRUE(w->visible);
    EXPECT_TRUE(w->frameless);
    EXPECT_TRUE(w->onTop);
    EXPECT_FALSE(w->inTaskbar);
    EXPECT_FALSE(w->active);
    EXPECT_EQ(w->caption, "Conformance \xE9");
    constexpr double kPixel = 15;
    EXPECT_NEAR(w->area.left, 1500, kPixel);
    EXPECT_NEAR(w->area.top, 1200, kPixel);
    EXPECT_NEAR(w->area.width, 7200, kPixel);
    EXPECT_NEAR(w->area.height, 5400, kPixel);
}

}  // namespace
}  // namespace fs::test
