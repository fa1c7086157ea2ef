// Form_Load: the identity texts of the splash and the layout of the splash, the crest and the
// row of portraits on the screen in hand. The layout works in single precision and rounds
// nothing, so half twips stay.
#include "saver/screen_saver_window.h"
#include "startup/identity.h"

namespace fs {

namespace {

float leftOf(const Element& e) { return static_cast<float>(e.left()); }
float topOf(const Element& e) { return static_cast<float>(e.top()); }
float widthOf(const Element& e) { return static_cast<float>(e.width()); }
float heightOf(const Element& e) { return static_cast<float>(e.height()); }

}  // namespace

void screenSaverWindow::Form_Load() {
    using ID = ProductIdentity;
    form.setWindowState(WindowState::Maximised);

    Label3.setText(ID::SCREENSAVER_NAME);
    Label4.setText(ID::APP_VERSION);
    Label5.setText(ID::SCREENSAVER_COMPANY + " presents...");
    Label10.setText(creditsLine());
    layOut();
}

// The screen is measured in twips at its DPI: when that changes (the person set another scale)
// the splash, the crest and the portraits are placed again on the screen as it now measures.
void screenSaverWindow::Form_Resize() { layOut(); }

void screenSaverWindow::layOut() {
    const SizeF screen = platform_.screenSizeTwips();
    const float SW = static_cast<float>(screen.width);
    const float SH = static_cast<float>(screen.height);

    Picture1.move((SW - widthOf(Picture1)) / 2, (SH - heightOf(Picture1)) / 2);

    const float V = SH / 20;
    const float G = 5.0f / 100.0f * SW;

    PicLogo.move((SW - widthOf(PicLogo)) / 2, V);

    const float T = (topOf(PicLogo) + heightOf(PicLogo)) + V;
    for (Element* player : {&PicPlayer1, &PicPlayer2, &PicPlayer3, &PicPlayer4}) player->setTop(T);

    const float row = 3 * G + widthOf(PicPlayer1) + widthOf(PicPlayer2) + widthOf(PicPlayer3) + widthOf(PicPlayer4);
    PicPlayer1.setLeft((SW - row) / 2);
    PicPlayer2.setLeft(G + (widthOf(PicPlayer1) + leftOf(PicPlayer1)));
    PicPlayer3.setLeft(G + (widthOf(PicPlayer2) + leftOf(PicPlayer2)));
    PicPlayer4.setLeft(G + (widthOf(PicPlayer3) + leftOf(PicPlayer3)));
}

void screenSaverWindow::setPicturesVisible(bool visible) {
    if (visible) {
        for (Element* e : {&PicLogo, &PicPlayer1, &PicPlayer2, &PicPlayer3, &PicPlayer4}) e->setVisible(true);
    } else {
        for (Element* e : {&PicLogo, &PicFlag, &PicPlayer1, &PicPlayer2, &PicPlayer3, &PicPlayer4}) e->setVisible(false);
    }
}

}  // namespace fs
