// load: the texts of the splash and the layout of the splash, the crest and the
// row of portraits on the screen in hand. The layout works in single precision and rounds
// nothing, so half twips stay.
#include "saver/screen_saver_window.h"

#include <algorithm>
#include <array>

namespace fs {

namespace {

float leftOf(const Element& e) { return static_cast<float>(e.left()); }
float topOf(const Element& e) { return static_cast<float>(e.top()); }
float widthOf(const Element& e) { return static_cast<float>(e.width()); }
float heightOf(const Element& e) { return static_cast<float>(e.height()); }

}  // namespace

void ScreenSaverWindow::load() {
    form.setWindowState(WindowState::Maximised);
    splash.writeTexts();
    layOut();
}

// The screen is measured in twips at its DPI: when that changes (the person set another scale)
// the splash, the crest and the portraits are placed again on the screen as it now measures.
void ScreenSaverWindow::resize() { layOut(); }

void ScreenSaverWindow::layOut() {
    const SizeF screen = platform_.screenSizeTwips();
    const float SW = static_cast<float>(screen.width);
    const float SH = static_cast<float>(screen.height);

    splash.panel.move((SW - widthOf(splash.panel)) / 2, (SH - heightOf(splash.panel)) / 2);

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

void ScreenSaverWindow::fitIntoHostWindow() {
    inHostWindow_ = true;
    const SizeF window = platform_.screenSizeTwips();
    const std::array<Element*, 4> players{&PicPlayer1, &PicPlayer2, &PicPlayer3, &PicPlayer4};
    double row = 0, tallest = 0;
    for (const Element* p : players) {
        row += p->width();
        tallest = std::max(tallest, p->height());
    }
    // The layout leaves the crest and the row the height less its two gaps (a twentieth each)
    // and the message's bottom quarter, and the row the width less its three gaps (5% each).
    const double pictureHeight = window.height * (1 - 2.0 / 20 - 1.0 / 4);
    const double rowWidth = window.width * (1 - 3 * 5.0 / 100);
    double scale = 1;
    if (PicLogo.height() + tallest > 0) scale = std::min(scale, pictureHeight / (PicLogo.height() + tallest));
    if (row > 0) scale = std::min(scale, rowWidth / row);
    if (PicLogo.width() > 0) scale = std::min(scale, window.width / PicLogo.width());
    if (scale >= 1) return;
    for (Element* p : {&PicLogo, players[0], players[1], players[2], players[3]})
        p->setSize(p->width() * scale, p->height() * scale);
    messageScale_ = scale;
    layOut();
}

void ScreenSaverWindow::setPicturesVisible(bool visible) {
    if (visible) {
        for (Element* e : {&PicLogo, &PicPlayer1, &PicPlayer2, &PicPlayer3, &PicPlayer4}) e->setVisible(true);
    } else {
        for (Element* e : {&PicLogo, &flag, &PicPlayer1, &PicPlayer2, &PicPlayer3, &PicPlayer4}) e->setVisible(false);
    }
}

}  // namespace fs
