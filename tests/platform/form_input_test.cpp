#include "platform/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"

namespace fs {
namespace {

// Input an adapter reports apart from a pointer position or a key-down: a typed character, a
// click on the form itself, a control pressed or edited. Each reaches its handler while the
// form is open, and nothing once it is closed.
struct Delivery {
    const char* name;
    std::function<void(Form&, Element&)> deliver;
    const char* heard;
};

class DeliveredInput : public ::testing::TestWithParam<Delivery> {
protected:
    sim::SimPlatform platform;
    Form form{"inputForm", platform};
    Element& button = form.add(ElementKind::Button, "okButton");
    Element& edit = form.add(ElementKind::TextBox, "delayBox");
    std::vector<std::string> heard;

    void SetUp() override {
        button.move(0, 0);
        button.setSize(1000, 1000);  // over the form's centre and corner: no hit test is made
        form.setSize(1000, 1000);
        form.onClick = [this] { heard.push_back("surface"); };
        form.onKeyPress = [this](int ch) { heard.push_back("press " + std::to_string(ch)); };
        form.onKeyDown = [this](Key, Modifiers) { heard.push_back("down"); };
        button.onClick = [this] { heard.push_back("button"); };
    }
    std::vector<std::string> run(const Delivery& d) {
        heard.clear();
        d.deliver(form, d.name == std::string("edit") ? edit : button);
        if (edit.text() == "typed") heard.push_back("text " + edit.text());
        edit.setText("");
        return heard;
    }
};

TEST_P(DeliveredInput, ReachesAnOpenFormAndNotAClosedOne) {
    const Delivery& d = GetParam();
    EXPECT_TRUE(run(d).empty()) << "not shown yet";
    platform.showForm(form);
    EXPECT_EQ(run(d), (std::vector<std::string>{d.heard}));
    platform.closeForm(form);
    EXPECT_TRUE(run(d).empty()) << "closed";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DeliveredInput,
    ::testing::Values(Delivery{"keyPress", [](Form& f, Element&) { f.deliverKeyPress('a'); }, "press 97"},
                      Delivery{"surfaceClick", [](Form& f, Element&) { f.deliverSurfaceClick(); }, "surface"},
                      Delivery{"press", [](Form& f, Element& e) { f.deliverPress(e); }, "button"},
                      Delivery{"edit", [](Form& f, Element& e) { f.deliverEdit(e, "typed"); }, "text typed"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DeliveredInputOnAnEndedProgram, AKeyPressAfterTheEndGoesNowhere) {
    sim::SimPlatform platform;
    Form form("inputForm", platform);
    int presses = 0;
    form.onKeyPress = [&](int) { ++presses; };
    platform.showForm(form);
    form.deliverKeyPress('x');
    platform.exitProcess();
    form.deliverKeyPress('y');
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace fs
