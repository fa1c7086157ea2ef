// The saver's one window: black, full screen, with the splash, the crest and the four
// portraits, the rotating message and the two promotion panels. Its handlers hold the
// behaviour; they are spread over the files of saver/ by what they do.
#pragma once

#include <string>
#include <vector>

#include "database/catalogue.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "saver/exit_rule.h"
#include "saver/monitor_cover.h"
#include "saver/random.h"
#include "saver/splash.h"

namespace fs {

// Elements keep the names they have on the window (fixturesim prints them); members and
// handlers are named for their role.
class ScreenSaverWindow final {
public:
    // Declares the window and runs load(), as loading a window does. Nothing is shown yet.
    ScreenSaverWindow(Platform& platform, MessageCatalogue& catalogue, SaverRandom& random);
    ScreenSaverWindow(const ScreenSaverWindow&) = delete;
    ScreenSaverWindow& operator=(const ScreenSaverWindow&) = delete;

private:
    Platform& platform_;
    MessageCatalogue& catalogue_;
    SaverRandom& random_;

public:
    Form form;
    // Shared with the monitor covers, declared before them so it outlives them.
    ExitRule exitRule;

    // In the order they lie on the window, bottom to top.
    Splash splash;
    Element& PicLogo;
    Element& PicPlayer1;
    Element& PicPlayer2;
    Element& PicPlayer3;
    Element& PicPlayer4;
    Element& flag;         // "PicFlag": only ever hidden
    Element& jokeLabel;    // the current message
    Element& labelxx;      // never shown, never read
    Element& callsPanel;   // "Picture2": promotion panel for cheap calls
    Element& dialUpPanel;  // "Picture3": promotion panel for dial-up Internet

    Timer& messageTimer;       // "Timer1": its interval is the delay
    Timer& splashTimer;        // "Timer2": ends the splash
    Timer& armingTimer;        // "Timer3": arms the exit rule
    Timer& promotionTimer;     // "BigAdTimer": brings up a promotion panel
    Timer& promotionEndTimer;  // "HideBigAd": takes it down

    // The start (screen_saver_window.cpp): the splash ends, then the exit rule arms.
    void endSplash();
    void arm();

    // layout.cpp
    void load();
    void resize();
    void setPicturesVisible(bool visible);
    // Drawn in a host's window (XScreenSaver's) smaller than the layout needs: the crest, the
    // portraits and the message scale down together, so the pictures end above the bottom
    // quarter that the message takes and the row fits the width. The full-screen saver never
    // calls it and keeps its layout.
    void fitIntoHostWindow();

    // rotation.cpp
    void showNextMessage();
    // Every font a message is drawn in before it is shrunk to the window's width.
    std::vector<Font> rotationFonts() const;

    // promotion_panels.cpp
    void showPromotionPanel();
    void hidePromotionPanel();

    // The black windows over the other monitors, last so they go first.
    MonitorCovers otherMonitors;

private:
    void layOut();
    std::string nextMessage();

    // In a host's window: the message's size scales with the pictures, and the message keeps
    // within the bottom quarter.
    bool inHostWindow_ = false;
    double messageScale_ = 1;
};

}  // namespace fs
