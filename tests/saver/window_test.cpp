// The saver window as declared and laid out by load(), before anything is shown.
#include "saver/screen_saver_window.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"
#include "saver_scenario.h"
#include "startup/product_identity.h"

namespace fs {
namespace {

using ID = ProductIdentity;

using test::LoadedWindow;

// Constructing LoadedWindow has already run load(), so these values are the declared ones, read
// before any start-up step could change them.
TEST(SaverWindow, IsABlackBorderlessMaximisedWindowOffTheTaskbarThatCoversThePrimaryScreen) {
    LoadedWindow w;
    const Form& f = w.window.form;
    EXPECT_EQ(f.name(), "screenSaverWindow");
    EXPECT_EQ(f.caption(), "Screensaver Main Form");
    EXPECT_EQ(f.backColour(), Colour::rgb(0, 0, 0));
    EXPECT_EQ(f.borderStyle(), BorderStyle::None);
    EXPECT_FALSE(f.minButton());
    EXPECT_FALSE(f.maxButton());
    EXPECT_EQ(f.windowState(), WindowState::Maximised);
    EXPECT_FALSE(f.showInTaskbar());
    // These are separate settings of the form: it covers the whole primary screen, and the cover
    // for a single monitor stays off.
    EXPECT_TRUE(f.coversScreen());
    EXPECT_TRUE(f.fillsPrimaryScreen());
    EXPECT_FALSE(f.coversMonitor());
    EXPECT_EQ(f.liveElement(), &w.window.jokeLabel);  // the message a person follows
}

TEST(SaverWindow, StartsWithTheSplashAloneAndTheTimersAsDesigned) {
    LoadedWindow w;
    ScreenSaverWindow& s = w.window;
    // Whatever is visible after load() would appear together with the splash, so a new element
    // that belongs to a later stage must start hidden and be added here.
    for (const Element* e : {&s.PicLogo, &s.PicPlayer1, &s.PicPlayer2, &s.PicPlayer3, &s.PicPlayer4, &s.flag,
                             &s.jokeLabel, &s.labelxx, &s.callsPanel, &s.dialUpPanel})
        EXPECT_FALSE(e->visible()) << e->name();
    EXPECT_TRUE(s.splash.panel.visible());
    EXPECT_EQ(s.labelxx.text(), "");
    // The timer is held by reference, so each row reads the window's own timer and not a copy of
    // it.
    struct Expected {
        const Timer& timer;
        int interval;
        bool enabled;
    };
    // The message timer's 0 is a starting value: the start-up sets the real interval from the
    // config file. The splash and arming timers are enabled from the beginning, which is why their
    // times of 1500 and 3600 count from the start of the saver.
    for (const Expected& t : {Expected{s.messageTimer, 0, false}, Expected{s.splashTimer, 1500, true},
                              Expected{s.armingTimer, 3600, true}, Expected{s.promotionTimer, 60000, true},
                              Expected{s.promotionEndTimer, 10000, false}}) {
        EXPECT_EQ(t.timer.interval(), t.interval) << t.timer.name();
        EXPECT_EQ(t.timer.enabled(), t.enabled) << t.timer.name();
    }
}

TEST(SaverWindow, SplashCarriesTheProductIdentity) {
    LoadedWindow w;
    ScreenSaverWindow& s = w.window;
    // The expected texts are built from the identity constants, so a change of name or version
    // needs no edit here, while a text typed into the window by hand would fail once the constant
    // changed.
    EXPECT_EQ(s.splash.presenter.text(), ID::SCREENSAVER_COMPANY + " presents...");
    EXPECT_EQ(s.splash.title.text(), ID::SCREENSAVER_NAME);
    EXPECT_EQ(s.splash.version.text(), ID::APP_VERSION);
    EXPECT_EQ(s.splash.credits.text(),
              ID::CREDITS_NOTICE + " Written by " + ID::SCREENSAVER_AUTHOR + " - " + ID::FRIENDLY_URL);
    EXPECT_TRUE(s.splash.title.wordWrap());
    EXPECT_TRUE(s.splash.credits.wordWrap());
    EXPECT_EQ(s.splash.title.font(), (Font{"Verdana", 15.75, true, false}));
    EXPECT_EQ(s.splash.title.foreColour(), Colour::rgb(255, 0, 0));
    EXPECT_EQ(s.splash.panel.backColour(), Colour::rgb(192, 192, 192));
}

TEST(SaverWindow, PicturesShowTheirImagesAtTheImagesSizes) {
    LoadedWindow w;
    ScreenSaverWindow& s = w.window;
    const std::pair<const Element*, const char*> pictures[] = {{&s.PicLogo, "crest"},     {&s.PicPlayer1, "player1"},
                                                               {&s.PicPlayer2, "player2"}, {&s.PicPlayer3, "player3"},
                                                               {&s.PicPlayer4, "player4"}};
    for (const auto& [picture, image] : pictures) {
        EXPECT_EQ(picture->image(), image);
        // The size is asked of the platform instead of written down, so replacing an image does
        // not break this test. The positions in the layout test further down do depend on the
        // sizes and would have to be worked out again.
        const SizeF size = w.platform.imageSizeTwips(image);
        EXPECT_EQ(picture->width(), size.width) << image;
        EXPECT_EQ(picture->height(), size.height) << image;
        EXPECT_FALSE(picture->border());
    }
    // The flag has no picture after load(), so it is left out of the size check above.
    EXPECT_EQ(s.flag.image(), "");
}

// A panel clips what it holds, so every text must start on it and end above its bottom edge.
// Only the calls panel's heading box runs past the right edge (its text is centred well
// within it).
TEST(SaverWindow, EveryTextOfAPanelLiesOnItsPanelWithATransparentBackground) {
    LoadedWindow w;
    // The count guards the loops: a panel that lost its children would otherwise pass without a
    // single check.
    int texts = 0;
    for (const Element* panel : {&w.window.splash.panel, &w.window.callsPanel, &w.window.dialUpPanel}) {
        for (const Element* e : panel->children()) {
            ++texts;
            EXPECT_EQ(e->kind(), ElementKind::Label) << e->name();
            EXPECT_TRUE(e->transparent()) << e->name();
            EXPECT_GE(e->left(), 0) << e->name();
            EXPECT_GE(e->top(), 0) << e->name();
            // Label6 may reach 120 twips past the right edge; the other texts get no allowance.
            EXPECT_LE(e->left() + e->width(), panel->width() + (e->name() == "Label6" ? 120 : 0)) << e->name();
            EXPECT_LE(e->top() + e->height(), panel->height()) << e->name();
        }
    }
    // The terms follow the order of the panels in the loop: splash, calls, dial-up. Adding or
    // removing a label means changing its panel's term.
    EXPECT_EQ(texts, 4 + 13 + 16);
    EXPECT_EQ(w.window.callsPanel.backColour(), Colour::rgb(255, 255, 0));
    EXPECT_EQ(w.window.dialUpPanel.backColour(), Colour::rgb(128, 255, 128));
}

TEST(SaverWindow, PanelsNameTheServiceNumbersTheDomainAndTheirSymbols) {
    LoadedWindow w;
    // The form finds an element by name even when it sits inside a panel, so these names must stay
    // unique across the panels.
    const Form& f = w.window.form;
    EXPECT_EQ(f.element("Label16").text(),
              "1. Dial " + ID::DIALIN_NUMBER + " (or, at weekends, " + ID::DIALIN_WEEKEND_NUMBER + ")");
    EXPECT_EQ(f.element("Label19").text(), ID::DIALIN_NUMBER);
    EXPECT_NE(f.element("Label20").text().find(ID::PUBLISHER_DOMAIN + "/uk for a full list"), std::string::npos);
    EXPECT_EQ(f.element("Label21").text(),
              "Either go to the screensaver's settings and click \"Install Marrowfen Internet\" or visit " +
                  ID::PUBLISHER_DOMAIN + "/uk/ and be ready in 3 minutes! ");
    // The pound sign is the single byte A3, not UTF-8. The literal is split because a hex escape
    // takes in every hex digit that follows, so the 1 would otherwise become part of the escape.
    EXPECT_NE(f.element("Label25").text().find("no rip off \xA3" "1 per minute"), std::string::npos);
    // The font turns these character codes into symbols, so text and font have to change together.
    // 159 lies above the ASCII range and is compared as one raw byte.
    const std::pair<const char*, int> symbols[] = {{"Label13", 40},  {"Label28", 58},  {"Label26", 159},
                                                   {"Label31", 159}, {"Label36", 159}, {"Label37", 159},
                                                   {"Label38", 159}};
    for (const auto& [name, code] : symbols) {
        const Element& e = f.element(name);
        EXPECT_EQ(e.text(), std::string(1, static_cast<char>(code))) << name;
        EXPECT_EQ(e.font().name, "Wingdings") << name;
    }
    EXPECT_EQ(f.element("Label6").alignment(), Alignment::Centre);
    EXPECT_EQ(f.element("Label34").alignment(), Alignment::Centre);
    EXPECT_EQ(f.element("Label7").alignment(), Alignment::Left);
}

// Expected places in twips. splash and crest are top left corners, and lefts holds the four
// portraits from left to right.
struct LayoutCase {
    SizeF screen;
    PointF splash, crest;
    double playersTop;
    double lefts[4];
};

// Exact comparison works because the expected places are whole or half twips, which a double holds
// without rounding.
void expectLayout(const ScreenSaverWindow& s, const LayoutCase& c) {
    EXPECT_EQ(s.splash.panel.left(), c.splash.x);
    EXPECT_EQ(s.splash.panel.top(), c.splash.y);
    EXPECT_EQ(s.PicLogo.left(), c.crest.x);
    EXPECT_EQ(s.PicLogo.top(), c.crest.y);
    const Element* players[] = {&s.PicPlayer1, &s.PicPlayer2, &s.PicPlayer3, &s.PicPlayer4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(players[i]->top(), c.playersTop) << i + 1;
        EXPECT_EQ(players[i]->left(), c.lefts[i]) << i + 1;
    }
    // The margins left and right of the row must be equal. On the first screen 2808 + 10692 +
    // 1860, the width of the last portrait, makes 15360.
    EXPECT_DOUBLE_EQ(s.PicPlayer1.left() + s.PicPlayer4.left() + s.PicPlayer4.width(), c.screen.width);
}

TEST(SaverLayout, CentresTheSplashTheCrestAndTheRowOfPortraits) {
    // The gap between portraits is a twentieth of the screen's width. On 6000 twips that is 300,
    // so the row measures 4 x 1860 + 3 x 300 = 8340 and starts at (6000 - 8340) / 2 = -1170. The
    // crest's top is a twentieth of the height: 11520 / 20 = 576.
    const LayoutCase cases[] = {
        {{15360, 11520}, {5572.5, 4192.5}, {6322.5, 576}, 3567, {2808, 5436, 8064, 10692}},
        // A row wider than the screen stays centred and overflows both edges.
        {{6000, 4500}, {892.5, 682.5}, {1642.5, 225}, 2865, {-1170, 990, 3150, 5310}},
        {{19200, 10800}, {7492.5, 3832.5}, {8242.5, 540}, 3495, {4440, 7260, 10080, 12900}},
    };
    for (const LayoutCase& c : cases) {
        // The trace names the screen, since a failure inside expectLayout would otherwise not tell
        // which case it belongs to.
        SCOPED_TRACE(testing::Message() << c.screen.width << " x " << c.screen.height);
        LoadedWindow w(c.screen);
        expectLayout(w.window, c);
        // Laid out on another screen first, then told the screen now measures so (a new
        // display scale): the same places as when loaded on it, and the texts stay.
        LoadedWindow rescaled(SizeF{c.screen.width * 1.5, c.screen.height * 1.5});
        // The platform must know the new size before resize() runs, because the layout is worked
        // out from it. The first screen was 1.5 times larger, so a resize() that moved nothing
        // would fail.
        rescaled.platform.setScreenSize(c.screen);
        rescaled.window.resize();
        expectLayout(rescaled.window, c);
        EXPECT_EQ(rescaled.window.splash.title.text(), w.window.splash.title.text());
    }
}

TEST(SaverLayout, PicturesVisibleShowsCrestAndPortraitsButNeverTheFlag) {
    LoadedWindow w;
    ScreenSaverWindow& s = w.window;
    s.setPicturesVisible(true);
    for (const Element* e : {&s.PicLogo, &s.PicPlayer1, &s.PicPlayer2, &s.PicPlayer3, &s.PicPlayer4})
        EXPECT_TRUE(e->visible()) << e->name();
    EXPECT_FALSE(s.flag.visible());
    // The flag is shown by hand first, otherwise the check below would pass on a flag that had
    // been hidden all along. Showing the pictures leaves it alone, but hiding them takes it along.
    s.flag.setVisible(true);
    s.setPicturesVisible(false);
    for (const Element* e : {&s.PicLogo, &s.flag, &s.PicPlayer1, &s.PicPlayer2, &s.PicPlayer3, &s.PicPlayer4})
        EXPECT_FALSE(e->visible()) << e->name();
}

}  // namespace
}  // namespace fs
