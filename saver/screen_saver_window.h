// The saver's one window: black, full screen, with the splash, the crest and the four
// portraits, the rotating message and the two promotion panels. Its handlers hold the
// behaviour; they are spread over the files of saver/ by what they do.
#pragma once

#include <string>

#include "database/catalogue.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "saver/monitor_cover.h"
#include "saver/random.h"

namespace fs {

// Element and handler names are the window's own (designer names and a few role names).
class screenSaverWindow final {
public:
    // Declares the window and runs Form_Load, as loading a window does. Nothing is shown yet.
    screenSaverWindow(Platform& platform, MessageCatalogue& catalogue, SaverRandom& random);
    screenSaverWindow(const screenSaverWindow&) = delete;
    screenSaverWindow& operator=(const screenSaverWindow&) = delete;

private:
    Platform& platform_;
    MessageCatalogue& catalogue_;
    SaverRandom& random_;

public:
    Form form;

    // In the order they lie on the window, bottom to top.
    Element& Picture1;  // the splash panel and its four labels
    Element& Label5;
    Element& Label3;
    Element& Label4;
    Element& Label10;
    Element& PicLogo;
    Element& PicPlayer1;
    Element& PicPlayer2;
    Element& PicPlayer3;
    Element& PicPlayer4;
    Element& PicFlag;    // only ever hidden
    Element& jokeLabel;  // the current message
    Element& labelxx;    // never shown; its text "ok" is the armed flag
    Element& Picture2;   // promotion panel: cheap calls
    Element& Picture3;   // promotion panel: dial-up Internet

    Timer& Timer1;      // message timer; its interval is the delay
    Timer& Timer2;      // ends the splash
    Timer& Timer3;      // arms the exit rule
    Timer& BigAdTimer;  // brings up a promotion panel
    Timer& HideBigAd;   // takes it down

    // layout.cpp
    void Form_Load();
    void Form_Resize();
    void setPicturesVisible(bool visible);
    // Drawn in a host's window (XScreenSaver's) smaller than the layout needs: the crest, the
    // portraits and the message scale down together, so the pictures end above the bottom
    // quarter that the message takes and the row fits the width. The full-screen saver never
    // calls it and keeps its layout.
    void fitIntoHostWindow();

    // start_up_timers.cpp
    void Timer2_Timer();
    void Timer3_Timer();

    // exit_rule.cpp
    void exitIfArmed();
    void Form_Click();
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyPress(int charCode);
    void Form_MouseMove(int button, int shift, float x, float y);
    void Form_ForegroundLost();

    // rotation.cpp
    void Timer1_Timer();

    // promotion_panels.cpp
    void BigAdTimer_Timer();
    void HideBigAd_Timer();

    // The black windows over the other monitors (monitor_cover.cpp), last so they go first.
    std::vector<std::unique_ptr<monitorCover>> otherMonitors;
    // Keeps otherMonitors in step with the monitors; goes before them.
    std::unique_ptr<monitorWatch> monitorFollower;

private:
    void layOut();
    std::string nextMessage();

    // In a host's window: the message's size scales with the pictures, and the message keeps
    // within the bottom quarter.
    bool inHostWindow_ = false;
    double messageScale_ = 1;

    // The last pointer position the pointer rule saw; 0 while unset.
    float lastPointerX_ = 0;
    float lastPointerY_ = 0;
};

// The size the rotation's shrink loop ends at for `text` in `font` (at its drawn size) on a
// window `windowWidth` twips wide: the largest, a whole number of points below the drawn size,
// at which the text is narrower than the window; the smallest size if none is.
double fittedFontSize(TextMeasurer& measurer, Font font, const std::string& text, double windowWidth);

// The credits line of the splash.
std::string creditsLine();

}  // namespace fs
