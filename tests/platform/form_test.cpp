/*
 * Checks how a form routes pointer and key input to its elements, how a self-sizing label measures
 * itself, and how changes reach observers. Input is delivered to a form shown on the simulated
 * platform, and handlers log what arrives. Label sizes follow the simulated measurer's simple
 * rule, so they can be worked out by hand. Observers log each notification, which shows that a
 * real change is reported once and a repeated value not at all.
 */
#include "platform/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"

namespace fs {
namespace {

// A form with a panel holding a label, and a picture beside it.
struct RoutingForm : ::testing::Test {
    sim::SimPlatform platform;
    Form form{"testForm", platform};
    Element& panel = form.add(ElementKind::Panel, "Panel");
    Element& inner = form.add(ElementKind::Label, "Inner", &panel);
    Element& picture = form.add(ElementKind::Picture, "Picture");
    std::vector<std::string> heard;

    void SetUp() override {
        form.setWindowState(WindowState::Maximised);
        // Children are placed relative to their container. The panel covers 1000 to 3000 both
        // ways, so the label at 100,100 within it covers 1100 to 1600 across and 1100 to 1400 down
        // in form coordinates.
        panel.move(1000, 1000);
        panel.setSize(2000, 2000);
        inner.move(100, 100);
        inner.setSize(500, 300);
        picture.move(4000, 1000);
        picture.setSize(1000, 1000);
        form.onClick = [this] { heard.push_back("form click"); };
        form.onMouseMove = [this](MouseButtons, Modifiers, double x, double y) {
            heard.push_back("move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        };
        form.onKeyDown = [this](Key key, Modifiers) {
            heard.push_back(key == Key::Other ? "down" : key == Key::Return ? "down return" : "down escape");
        };
        form.onKeyPress = [this](int ch) { heard.push_back("press " + std::to_string(ch)); };
        // Comes last, so that places and handlers are set before the form opens.
        platform.showForm(form);
    }
};

TEST_F(RoutingForm, HitTestFindsTheTopmostShownElement) {
    // Less the panel's 1000,1000 the point is 150,150, which lies inside the label's 100 to 600 by
    // 100 to 400.
    EXPECT_EQ(form.hitTest({1150, 1150}), &inner);  // child lies above its container, in form coordinates
    EXPECT_EQ(form.hitTest({1050, 1050}), &panel);
    EXPECT_EQ(form.hitTest({4500, 1500}), &picture);
    EXPECT_EQ(form.hitTest({500, 500}), nullptr);
    panel.setVisible(false);  // a hidden container hides its children from the pointer too
    EXPECT_EQ(form.hitTest({1150, 1150}), nullptr);
}

TEST_F(RoutingForm, ElementsSwallowClicksAndMovesWhileKeysAlwaysReachTheForm) {
    // The label has no click handler here, yet the click is passed on neither to the panel nor to
    // the form.
    form.deliverClick({1150, 1150});
    form.deliverMouseMove({4500, 1500});
    EXPECT_TRUE(heard.empty());
    form.deliverClick({500, 500});
    form.deliverMouseMove({600, 700});
    // One key gives two events in a fixed order: the key-down, then the press with the character
    // code, 97 for a.
    form.deliverKey(Key::Other, {}, 'a');
    EXPECT_EQ(heard, (std::vector<std::string>{"form click", "move 600,700", "down", "press 97"}));
}

TEST_F(RoutingForm, AnElementWithAHandlerGetsItsClick) {
    int clicks = 0;
    inner.onClick = [&] { ++clicks; };
    form.deliverClick({1150, 1150});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(RoutingForm, EscapeAndEnterPressTheirButtonsOnlyWhereSet) {
    Element& cancel = form.add(ElementKind::Button, "Cancel");
    int cancels = 0;
    cancel.onClick = [&] { ++cancels; };
    // No button has been assigned to a key yet, so Enter presses nothing although the form holds a
    // button.
    form.deliverKey(Key::Return, {}, 13);
    EXPECT_EQ(cancels, 0);
    form.cancelButton = &cancel;
    form.deliverKey(Key::Escape, {}, 27);
    EXPECT_EQ(cancels, 1);
}

TEST_F(RoutingForm, AKeyThatEndsTheProgramGoesNoFurther) {
    // Replaces the fixture's handler, so the key-down itself is not logged either. Delivery has to
    // notice, after this handler returns, that the program is over.
    form.onKeyDown = [this](Key, Modifiers) { platform.exitProcess(); };
    form.deliverKey(Key::Other, {}, 'a');
    EXPECT_TRUE(heard.empty());  // no key press after the end
    EXPECT_TRUE(platform.ended());
}

TEST(AutoSizeLabel, TakesItsSizeFromTheMeasurerOnEveryTextOrFontChange) {
    sim::SimPlatform platform;
    Form form("f", platform);
    Element& label = form.add(ElementKind::Label, "L");
    label.setAutoSize(true);
    label.setFont(Font{"Verdana", 12, false, false});
    label.setText("abcd");
    // The simulated measurer gives each character ten times the font size, 120 at size 12, or
    // eleven times in bold, 132. A line is 24 times the size high.
    EXPECT_DOUBLE_EQ(label.width(), 4 * 120);
    EXPECT_DOUBLE_EQ(label.height(), 12 * 24);
    label.setFontBold(true);
    EXPECT_DOUBLE_EQ(label.width(), 4 * 132);
    // The widest line sets the width, six characters here, and the carriage return and line feed
    // together make one break, hence two lines.
    label.setText("ab\r\nabcdef");
    EXPECT_DOUBLE_EQ(label.width(), 6 * 132);
    EXPECT_DOUBLE_EQ(label.height(), 2 * 12 * 24);
    label.setFontSize(10);
    EXPECT_DOUBLE_EQ(label.width(), 6 * 110);
}

// Text and font set at once: the label is measured once, in the new font, and each part that
// changed is reported once, after both are in place.
TEST(AutoSizeLabel, TextAndFontAtOnceMeasureOnceInTheNewFont) {
    // Logs each question and answers by the simulated rule, so the number of measurements can be
    // checked as well as the size.
    struct Counting final : TextMeasurer {
        std::vector<std::pair<Font, std::string>> asked;
        SizeF measureText(const Font& f, const std::string& t) override {
            asked.emplace_back(f, t);
            return sim::simTextSize(f, t);
        }
    } measurer;
    Form form("f", measurer);
    Element& label = form.add(ElementKind::Label, "L");
    label.setAutoSize(true);
    label.setText("abcd");
    struct Seen final : FormObserver {
        std::vector<std::string> heard;
        void elementChanged(Element& e, Change what) override {
            // Whatever is reported, the element already holds both the new text and font.
            heard.push_back(std::to_string(static_cast<int>(what)) + " " + e.text() + " " + e.font().name);
        }
        void timerChanged(Timer&) override {}
        void formChanged(Form&, Change) override {}
    } seen;
    form.addObserver(&seen);
    // Setting up the label has already caused measurements, which must not count.
    measurer.asked.clear();
    const Font arial{"Arial", 20, true, false};
    label.setTextAndFont("xy\r\nxyz", arial);
    ASSERT_EQ(measurer.asked.size(), 1u);
    EXPECT_EQ(measurer.asked[0].first, arial);
    EXPECT_EQ(measurer.asked[0].second, "xy\r\nxyz");
    // The longer line has three characters, so the width is 3 * 20 * 11 = 660; two lines give a
    // height of 2 * 20 * 24 = 960.
    EXPECT_DOUBLE_EQ(label.width(), 3 * 20 * 11.0);
    EXPECT_DOUBLE_EQ(label.height(), 2 * 20 * 24.0);
    const auto code = [](Change c) { return std::to_string(static_cast<int>(c)); };
    // The order is text, font, size. Each entry carries the new text and face, so the first report
    // already finds both in place.
    EXPECT_EQ(seen.heard, (std::vector<std::string>{code(Change::Text) + " xy\r\nxyz Arial",
                                                    code(Change::Font) + " xy\r\nxyz Arial",
                                                    code(Change::Size) + " xy\r\nxyz Arial"}));
    // Only what changed is reported; the same text and font again are no change at all.
    seen.heard.clear();
    label.setTextAndFont("xy\r\nxyz", Font{"Arial", 12, true, false});
    // The text is the same, so the first report is the font's. Only that one is checked, as a size
    // report may follow it.
    EXPECT_EQ(seen.heard.front(), code(Change::Font) + " xy\r\nxyz Arial");
    seen.heard.clear();
    measurer.asked.clear();
    label.setTextAndFont("xy\r\nxyz", Font{"Arial", 12, true, false});
    EXPECT_TRUE(seen.heard.empty());
    EXPECT_TRUE(measurer.asked.empty());
    // The observer is declared after the form and so is destroyed before it; it must be taken off
    // while it still exists.
    form.removeObserver(&seen);
}

// Adapters mirror the form from its notifications, so a property that changes silently
// would never reach the screen.
struct ChangeLog final : FormObserver {
    std::vector<std::string> heard;
    void elementChanged(Element& e, Change what) override {
        heard.push_back(e.name() + ":" + std::to_string(static_cast<int>(what)));
    }
    void timerChanged(Timer& t) override { heard.push_back(t.name()); }
    void formChanged(Form&, Change what) override { heard.push_back("form:" + std::to_string(static_cast<int>(what))); }
};

TEST(FormChanges, EveryVisiblePropertyNotifiesOnceWhenItChanges) {
    sim::SimPlatform platform;
    Form form("f", platform);
    Element& e = form.add(ElementKind::Label, "L");
    ChangeLog log;
    form.addObserver(&log);
    const std::string other = "L:" + std::to_string(static_cast<int>(Change::Other));
    const std::string formOther = "form:" + std::to_string(static_cast<int>(Change::Other));
    // Each setter uses a value that differs from the element's initial one; otherwise the first
    // call would be no change and report nothing.
    const std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"tooltip", [&] { e.setToolTip("tip"); }},      {"pointer", [&] { e.setMousePointer(MousePointer::UpArrow); }},
        {"word wrap", [&] { e.setWordWrap(true); }},    {"access keys", [&] { e.setAccessKeys(true); }},
        {"border", [&] { e.setBorder(true); }},         {"image", [&] { e.setImage("crest"); }},
    };
    for (const auto& [what, set] : setters) {
        log.heard.clear();
        set();
        EXPECT_EQ(log.heard, std::vector<std::string>{other}) << what;
        set();  // the same value again is no change
        // The log is not cleared between the two calls, so a single entry means the second one was
        // silent.
        EXPECT_EQ(log.heard, std::vector<std::string>{other}) << what << " again";
    }
    const std::vector<std::pair<const char*, std::function<void()>>> formSetters = {
        {"border style", [&] { form.setBorderStyle(BorderStyle::FixedSingle); }},
        {"title buttons", [&] { form.setTitleButtons(true, false); }},
        {"taskbar", [&] { form.setShowInTaskbar(false); }},
        {"icon", [&] { form.setIcon("fixturesaver"); }},
    };
    for (const auto& [what, set] : formSetters) {
        log.heard.clear();
        set();
        set();
        // Both calls are judged together: one entry means the first reported and the second did
        // not.
        EXPECT_EQ(log.heard, std::vector<std::string>{formOther}) << what;
    }
    // The log is destroyed before the form, so it has to be taken off first.
    form.removeObserver(&log);
}

}  // namespace
}  // namespace fs
