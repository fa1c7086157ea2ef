#include "saver/screen_saver_window.h"

#include "saver/promotion_panels.h"
#include "saver/window_parts.h"
#include "startup/saver_instance.h"

namespace fs {

ScreenSaverWindow::ScreenSaverWindow(Platform& platform, MessageCatalogue& catalogue, SaverRandom& random)
    : platform_(platform),
      catalogue_(catalogue),
      random_(random),
      form("screenSaverWindow", platform),
      exitRule(platform),
      splash(form),
      PicLogo(declarePicture(form, platform, "PicLogo", "crest")),
      PicPlayer1(declarePicture(form, platform, "PicPlayer1", "player1")),
      PicPlayer2(declarePicture(form, platform, "PicPlayer2", "player2")),
      PicPlayer3(declarePicture(form, platform, "PicPlayer3", "player3")),
      PicPlayer4(declarePicture(form, platform, "PicPlayer4", "player4")),
      flag(declareBlankPicture(form, "PicFlag", {2250, 2250})),
      jokeLabel(form.add(ElementKind::Label, "jokeLabel")),
      labelxx(form.add(ElementKind::Label, "labelxx")),
      callsPanel(declareCallsPanel(form)),
      dialUpPanel(declareDialUpPanel(form)),
      messageTimer(form.addTimer("Timer1", 0, false)),
      splashTimer(form.addTimer("Timer2", 1500, true)),
      armingTimer(form.addTimer("Timer3", 3600, true)),
      promotionTimer(form.addTimer("BigAdTimer", 60000, true)),
      promotionEndTimer(form.addTimer("HideBigAd", 10000, false)),
      otherMonitors(platform, exitRule, form) {
    form.setCaption(SAVER_CAPTION);
    form.setBackColour(Colour::rgb(0, 0, 0));
    form.setBorderStyle(BorderStyle::None);
    form.setTitleButtons(false, false);
    form.setWindowState(WindowState::Maximised);
    form.setShowInTaskbar(false);
    form.move(0, 0);
    form.setSize(15360, 10200);

    jokeLabel.setTransparent(true);
    jokeLabel.setWordWrap(false);
    jokeLabel.setAutoSize(true);
    jokeLabel.setVisible(false);
    jokeLabel.setLive(true);  // the message a person follows
    labelxx.setVisible(false);

    messageTimer.onTimer = [this] { showNextMessage(); };
    splashTimer.onTimer = [this] { endSplash(); };
    armingTimer.onTimer = [this] { arm(); };
    promotionTimer.onTimer = [this] { showPromotionPanel(); };
    promotionEndTimer.onTimer = [this] { hidePromotionPanel(); };

    // The rule asks nothing of a key, a modifier or a button: whichever it is, it counts.
    form.onClick = [this] { exitRule.onSurfaceClick(); };
    form.onKeyDown = [this](auto...) { exitRule.onKey(); };
    form.onKeyPress = [this](auto...) { exitRule.onKey(); };
    form.onMouseMove = [this](auto, auto, double x, double y) {
        exitRule.onPointerMove(static_cast<float>(x), static_cast<float>(y));
    };
    form.onForegroundLost = [this] { exitRule.onForegroundLost(); };
    form.onResize = [this] { resize(); };

    load();
}

// The splash timer, at 1500 and 3000 ms: the pictures and the rotation take the splash's place.
void ScreenSaverWindow::endSplash() {
    splash.end();
    messageTimer.setEnabled(true);  // restarts the countdown, so the message stays a full delay
    setPicturesVisible(true);
    showNextMessage();              // a message at once rather than one delay later
}

// The arming timer, once, 3600 ms after the start: from now on input ends the saver, and the
// splash is over for good.
void ScreenSaverWindow::arm() {
    armingTimer.setEnabled(false);
    splashTimer.setEnabled(false);
    exitRule.arm();
    // The start has drawn all it draws: the fonts of the messages to come are found now, so no
    // message later waits on the font system for its size.
    form.measurer().prepareFonts(rotationFonts());
}

}  // namespace fs
