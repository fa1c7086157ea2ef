// The promotion panels: once a minute for ten seconds, centred, one of two by chance.
#include <gtest/gtest.h>

#include "saver_scenario.h"

namespace fs {
namespace {

// Changes keep the order in which they were logged, with + for shown and - for hidden. Callers
// compare the whole list, so an extra or misplaced change fails too.
std::vector<std::string> visibilityAt(const test::SaverRun& run, std::int64_t t) {
    std::vector<std::string> changes;
    for (const auto& e : run.events("visible"))
        if (e["t"].asNumber() == static_cast<double>(t))
            changes.push_back(e["name"].asString() + (e["visible"].asBool() ? "+" : "-"));
    return changes;
}

TEST(PromotionPanels, StandCentredForTenSecondsEveryMinuteWhileTheRotationRests) {
    test::SaverRun run;
    run.start();
    ScreenSaverWindow& w = run.window();
    std::vector<std::string> panels;
    for (std::int64_t up : {60000, 120000}) {
        run.runUntil(up + 5000);
        // Either panel may come up. If the first is hidden the second is assumed, and the
        // visibility check below confirms it.
        const Element& panel = w.callsPanel.visible() ? w.callsPanel : w.dialUpPanel;
        panels.push_back(panel.name());
        EXPECT_TRUE(panel.visible());
        EXPECT_FALSE((w.callsPanel.visible() && w.dialUpPanel.visible()));
        // The same position holds for both panels: on a screen 15360 twips wide, 4972.5 on each
        // side leaves a panel of 5415.
        EXPECT_EQ(panel.left(), 4972.5);
        EXPECT_EQ(panel.top(), 2392.5);
        EXPECT_FALSE(w.messageTimer.enabled());
        EXPECT_TRUE(w.promotionEndTimer.enabled());
        EXPECT_FALSE(w.jokeLabel.visible());
        // The pictures go before the panel appears, and at the end the panel goes before they
        // return, so the two never share the window.
        EXPECT_EQ(visibilityAt(run, up), (std::vector<std::string>{"PicLogo-", "PicPlayer1-", "PicPlayer2-",
                                                                   "PicPlayer3-", "PicPlayer4-", panel.name() + "+"}));
        run.runUntil(up + 10000);
        EXPECT_EQ(visibilityAt(run, up + 10000),
                  (std::vector<std::string>{panel.name() + "-", "PicLogo+", "PicPlayer1+", "PicPlayer2+", "PicPlayer3+",
                                            "PicPlayer4+"}));
        EXPECT_TRUE(w.messageTimer.enabled());
        EXPECT_FALSE(w.promotionEndTimer.enabled());
        EXPECT_TRUE(w.jokeLabel.visible());
    }
    run.runUntil(140000);
    // No message while a panel is up; a fresh one as it goes, the next a delay later.
    const std::vector<std::int64_t> expected = {1500,  3000,  10000, 17000, 24000,  31000,  38000,
                                                45000, 52000, 59000, 70000, 77000,  84000,  91000,
                                                98000, 105000, 112000, 119000, 130000, 137000};
    // After 59000 the next message would fall at 66000, but the panel is up from 60000 to 70000.
    // One comes at 70000 instead, and the seven-second rhythm restarts from there with 77000.
    EXPECT_EQ(run.times("message"), expected);
}

TEST(PromotionPanels, ThePanelNeverEndsTheSaverButTheBareWindowAroundItDoes) {
    test::SaverRun run;
    run.start();
    run.runUntil(61000);
    ScreenSaverWindow& w = run.window();
    // Chance decides which panel is up, so the clicks below are aimed at whichever it is.
    const bool calls = w.callsPanel.visible();
    const std::string panel = calls ? "Picture2" : "Picture3";
    run.at(62000, "click:" + panel);
    run.at(62500, calls ? "click:Label6" : "click:Label34");
    run.at(62800, "move:100,100");  // the first pointer event, ignored
    run.at(63000, "move:7680,5760");  // over the panel: heard by no one
    run.at(63500, "move:100,100");  // the same place as the last the window heard
    // Stopping before the last click shows that none of the earlier input ended the saver.
    run.runUntil(69000);
    EXPECT_FALSE(run.exitTime());
    // Still before 70000, so the panel is up and this click lands on the window around it.
    run.at(69500, "click");
    run.runUntil(80000);
    EXPECT_EQ(run.exitTime(), 69500);
}

TEST(PromotionPanels, EachPanelDrawsOneNumberFromTheRotationsSequence) {
    sim::SimPlatform platform;
    MessageCatalogue catalogue = test::sampleCatalogue();
    SaverRandom random(11);
    ScreenSaverWindow window(platform, catalogue, random);
    int calls = 0;
    for (int i = 0; i < 400; ++i) {
        // Drawing from a copy foretells the panel's number without advancing the real sequence.
        SaverRandom copy = random;
        // Gives 1 to 49: a draw of 0.48 makes 24 and the dial-up panel, 0.49 makes 25 and the
        // calls panel.
        const int r = static_cast<int>(std::floor(copy.next() * 49)) + 1;
        window.showPromotionPanel();
        const bool picture2 = window.callsPanel.visible();
        EXPECT_EQ(picture2, r >= 25) << "r = " << r;
        EXPECT_NE(picture2, window.dialUpPanel.visible());
        // Both sequences have moved on by one number, so their next ones agree only if the panel
        // drew exactly once.
        EXPECT_EQ(copy.next(), random.next()) << "the panel drew more than one number";
        calls += picture2;
        window.hidePromotionPanel();
        EXPECT_FALSE(window.callsPanel.visible());
        EXPECT_FALSE(window.dialUpPanel.visible());
    }
    // 25 of the 49 numbers choose this panel, about 204 of 400.
    EXPECT_TRUE(test::shareNear(calls, 400, 25.0 / 49));
}

}  // namespace
}  // namespace fs
