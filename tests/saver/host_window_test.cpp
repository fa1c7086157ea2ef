// The saver drawn in a host's window (XScreenSaver's preview, a small window): the crest, the
// portraits and the message scale down together so that nothing overlaps; the full-screen
// saver keeps its layout whatever the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "saver_scenario.h"

namespace fs {
namespace {

using test::SaverRun;
using test::SaverRunOptions;

// All four comparisons are strict, so rectangles that merely share an edge don't overlap: one from
// 0 to 100 and one starting at 100 fail on 100 < 100.
bool overlap(const RectF& a, const RectF& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The window's own edges count as inside, so a rectangle flush with the right or bottom border
// passes.
bool inside(const RectF& r, SizeF window) {
    return r.left >= 0 && r.top >= 0 && r.left + r.width <= window.width && r.top + r.height <= window.height;
}

// Besides labelling failures, this text serves as the equality check in the layout tests below.
// std::to_string writes six decimals, so differences too small to show there are ignored.
std::string describe(const RectF& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

// Two-line fixtures as the database gives them, and a three-line one, long enough to shrink.
MessageCatalogue longMessages() {
    // Only the fixtures are replaced; trivia and ads stay those of the sample catalogue, so short
    // messages are mixed with the long ones.
    MessageCatalogue c = test::sampleCatalogue();
    c.fixtureMessages = {"League - Saturday, 2 January 2027\r\nHalmoor FC vs Yarrowby United - K/O: 15:00",
                         "Cup - Tuesday, 5 January 2027\r\nEastcliffe vs Halmoor FC - K/O: 19:45\r\nAt Cliff Road",
                         "Friendly - Saturday, 9 January 2027 TODAY!\r\nHalmoor FC vs Marsh Rovers - K/O: 15:00"};
    // Has to match the number of entries in the list above.
    c.fixtureCount = 3;
    return c;
}

// The window's size goes in as the screen's, so the inHostWindow flag is all that sets a hosted
// run apart from a full-screen one on a screen of that size.
SaverRunOptions hosted(SizeF window) {
    SaverRunOptions o;
    o.screen = window;
    o.catalogue = longMessages();
    o.inHostWindow = true;
    return o;
}

// The crest comes first, then the portraits in order, so an index means the same picture in two
// windows. The pointers lead into the window and must not outlive it.
std::vector<const Element*> pictures(ScreenSaverWindow& w) {
    return {&w.PicLogo, &w.PicPlayer1, &w.PicPlayer2, &w.PicPlayer3, &w.PicPlayer4};
}

struct HostCase {
    const char* what;
    SizeF window;  // twips, 15 a pixel
};

class InAHostWindow : public ::testing::TestWithParam<HostCase> {};

TEST_P(InAHostWindow, CrestPortraitsAndEveryMessageStayClearOfEachOtherInsideTheWindow) {
    const HostCase c = GetParam();
    SaverRun run(hosted(c.window));
    run.start();
    run.runUntil(200000);  // messages before, between and after three promotion panels
    ScreenSaverWindow& w = run.window();

    // The pictures are measured once, at the end, and compared with messages from the whole run,
    // which relies on their layout staying put throughout.
    const std::vector<const Element*> shown = pictures(w);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(inside(shown[i]->rect(), c.window)) << shown[i]->name() << " " << describe(shown[i]->rect());
        // Starting after i meets each pair once, ten for the five pictures, and never compares a
        // picture with itself.
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlap(shown[i]->rect(), shown[j]->rect())) << shown[i]->name() << " " << shown[j]->name();
    }
    // All five keep their proportions and shrink by one factor.
    const double scale = w.PicLogo.width() / 2715;
    // The factor is the crest's width over its full 2715 twips. A crest 1357.5 wide gives 0.5, and
    // a portrait should then be 930 wide instead of 1860. A roomy window must not enlarge
    // anything.
    EXPECT_LE(scale, 1.0);
    for (const Element* p : shown) EXPECT_NEAR(p->height() / p->width(), p == &w.PicLogo ? 2415.0 / 2715 : 1.5, 1e-9);
    EXPECT_NEAR(w.PicPlayer4.width(), 1860 * scale, 1e-6);

    const std::vector<sim::Json> messages = run.events("message");
    // Without a minimum, the loop below would pass on a run that showed no messages.
    ASSERT_GE(messages.size(), 20u);
    for (const sim::Json& m : messages) {
        // The position comes from the event log because the label itself holds just the latest
        // message.
        const RectF message{m["left"].asNumber(), m["top"].asNumber(), m["width"].asNumber(), m["height"].asNumber()};
        EXPECT_TRUE(inside(message, c.window)) << m["text"].asString() << " " << describe(message);
        for (const Element* p : shown)
            EXPECT_FALSE(overlap(message, p->rect()))
                << m["text"].asString() << " " << describe(message) << " over " << p->name() << " "
                << describe(p->rect());
        // The message shrinks with the pictures: never above its size range scaled.
        EXPECT_LE(m["size"].asNumber(), 26 * scale + 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, InAHostWindow,
                         ::testing::Values(HostCase{"a 640 x 400 window", {9600, 6000}},
                                           HostCase{"XScreenSaver's preview", {4500, 3000}},
                                           HostCase{"a narrow tall window", {5250, 9000}},
                                           HostCase{"a low wide window", {15360, 3600}},
                                           HostCase{"a window the size of the screen", {15360, 11520}}),
                         [](const ::testing::TestParamInfo<HostCase>& param) {
                             std::string name;
                             // GoogleTest accepts only letters and digits here, so "a 640 x 400
                             // window" becomes "a640x400window"; the descriptions must still
                             // differ once stripped. The cast matters because isalnum is undefined
                             // for negative char values.
                             for (const char* ch = param.param.what; *ch; ++ch)
                                 if (std::isalnum(static_cast<unsigned char>(*ch))) name += *ch;
                             return name;
                         });

TEST(HostWindow, ALargeEnoughWindowKeepsTheFullScreenLayoutExactly) {
    // Neither run sets a seed, so both draw the same sequence and their messages can be compared
    // one for one.
    SaverRun hostedRun(hosted({15360, 11520}));
    SaverRunOptions fullScreen;
    fullScreen.catalogue = longMessages();
    SaverRun screenRun(fullScreen);
    hostedRun.start();
    screenRun.start();
    hostedRun.runUntil(30000);
    screenRun.runUntil(30000);
    for (std::size_t i = 0; i < pictures(hostedRun.window()).size(); ++i) {
        const RectF a = pictures(hostedRun.window())[i]->rect(), b = pictures(screenRun.window())[i]->rect();
        EXPECT_EQ(describe(a), describe(b));
    }
    const auto a = hostedRun.events("message"), b = screenRun.events("message");
    // Stops the test here if the counts differ, as the loop indexes both lists by the length of
    // the first.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].dump(), b[i].dump());
}

TEST(HostWindow, TheFullScreenSaverOnASmallScreenKeepsItsLayout) {
    SaverRunOptions small;
    // The same size as the first hosted case, but without the host flag, so nothing may be scaled.
    small.screen = {9600, 6000};
    SaverRun run(small);
    run.start();
    run.runUntil(5000);
    ScreenSaverWindow& w = run.window();
    EXPECT_EQ(describe(w.PicLogo.rect()), describe(RectF{(9600 - 2715) / 2.0, 300, 2715, 2415}));
    for (const Element* p : {&w.PicPlayer1, &w.PicPlayer2, &w.PicPlayer3, &w.PicPlayer4}) {
        EXPECT_EQ(p->width(), 1860);
        EXPECT_EQ(p->height(), 2790);
        // Top margin, crest and gap add up to 3015; the portraits then end at 5805, still within
        // the 6000 twips of height.
        EXPECT_EQ(p->top(), 300 + 2415 + 300);
    }
}

}  // namespace
}  // namespace fs
