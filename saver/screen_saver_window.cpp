#include "saver/screen_saver_window.h"

#include "saver/window_parts.h"
#include "startup/product_identity.h"
#include "startup/saver_instance.h"

namespace fs {

namespace {

const Colour kBlack = Colour::rgb(0, 0, 0);
const Colour kRed = Colour::rgb(255, 0, 0);
const Colour kLightGrey = Colour::rgb(192, 192, 192);

}  // namespace

Element& declareLabel(Form& form, Element* container, const std::string& name, const std::string& text,
                      Colour colour, const Font& font, RectF box, Alignment alignment, bool wordWrap) {
    Element& label = form.add(ElementKind::Label, name, container);
    label.setText(text);
    label.setForeColour(colour);
    label.setTransparent(true);
    label.setFont(font);
    label.move(box.left, box.top);
    label.setSize(box.width, box.height);
    label.setAlignment(alignment);
    label.setWordWrap(wordWrap);
    return label;
}

Element& declareSplash(Form& form) {
    Element& panel = form.add(ElementKind::Panel, "Picture1");
    panel.setBackColour(kLightGrey);
    panel.setBorder(false);
    panel.setSize(4215, 3135);
    declareLabel(form, &panel, "Label5", "", kBlack, verdana(11.25, true), {360, 0, 3615, 615}, Alignment::Centre,
                 false);
    declareLabel(form, &panel, "Label3", "", kRed, verdana(15.75, true), {120, 720, 2895, 1455}, Alignment::Left,
                 true);
    declareLabel(form, &panel, "Label4", "", kRed, verdana(26.25, true), {3120, 840, 975, 855}, Alignment::Centre,
                 false);
    declareLabel(form, &panel, "Label10", "", kBlack, verdana(8.25), {120, 2640, 3975, 495}, Alignment::Left, true);
    return panel;
}

// A picture takes the size of its image.
Element& declarePicture(Form& form, Platform& platform, const std::string& name, const std::string& image) {
    Element& picture = form.add(ElementKind::Picture, name);
    picture.setBorder(false);
    picture.setVisible(false);
    picture.setImage(image);
    const SizeF size = platform.imageSizeTwips(image);
    picture.setSize(size.width, size.height);
    return picture;
}

// A picture without an image keeps the size it was designed at.
Element& declareBlankPicture(Form& form, const std::string& name, SizeF designSize) {
    Element& picture = form.add(ElementKind::Picture, name);
    picture.setBorder(false);
    picture.setVisible(false);
    picture.setSize(designSize.width, designSize.height);
    return picture;
}

std::string creditsLine() {
    using ID = ProductIdentity;
    return ID::CREDITS_NOTICE + " Written by " + ID::SCREENSAVER_AUTHOR + " - " + ID::FRIENDLY_URL;
}

ScreenSaverWindow::ScreenSaverWindow(Platform& platform, MessageCatalogue& catalogue, SaverRandom& random)
    : platform_(platform),
      catalogue_(catalogue),
      random_(random),
      form("screenSaverWindow", platform),
      Picture1(declareSplash(form)),
      Label5(form.element("Label5")),
      Label3(form.element("Label3")),
      Label4(form.element("Label4")),
      Label10(form.element("Label10")),
      PicLogo(declarePicture(form, platform, "PicLogo", "crest")),
      PicPlayer1(declarePicture(form, platform, "PicPlayer1", "player1")),
      PicPlayer2(declarePicture(form, platform, "PicPlayer2", "player2")),
      PicPlayer3(declarePicture(form, platform, "PicPlayer3", "player3")),
      PicPlayer4(declarePicture(form, platform, "PicPlayer4", "player4")),
      PicFlag(declareBlankPicture(form, "PicFlag", {2250, 2250})),
      jokeLabel(form.add(ElementKind::Label, "jokeLabel")),
      labelxx(form.add(ElementKind::Label, "labelxx")),
      Picture2(declarePicture2(form)),
      Picture3(declarePicture3(form)),
      messageTimer(form.addTimer("Timer1", 0, false)),
      splashTimer(form.addTimer("Timer2", 1500, true)),
      armingTimer(form.addTimer("Timer3", 3600, true)),
      BigAdTimer(form.addTimer("BigAdTimer", 60000, true)),
      HideBigAd(form.addTimer("HideBigAd", 10000, false)) {
    form.setCaption(SAVER_CAPTION);
    form.setBackColour(kBlack);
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
    BigAdTimer.onTimer = [this] { showPromotionPanel(); };
    HideBigAd.onTimer = [this] { hidePromotionPanel(); };

    form.onClick = [this] { onSurfaceClick(); };
    form.onKeyDown = [this](Key, Modifiers) { onKeyDown(); };
    form.onKeyPress = [this](int charCode) { onKeyPress(charCode); };
    form.onMouseMove = [this](MouseButtons, Modifiers, double x, double y) {
        onPointerMove(static_cast<float>(x), static_cast<float>(y));
    };
    form.onForegroundLost = [this] { onForegroundLost(); };
    form.onResize = [this] { resize(); };

    load();
}

}  // namespace fs
