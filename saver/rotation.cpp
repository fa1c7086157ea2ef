// The message rotation: each tick picks a fixture (in stored order), a trivia line or an ad
// (at random), styles it at random, shrinks it to the window's width and drops it somewhere in
// the bottom quarter of the screen.
#include <algorithm>
#include <cmath>

#include "saver/screen_saver_window.h"

namespace fs {

namespace {

// Colours 7 to 13 of the classic 16-colour text palette.
const Colour kPalette[] = {
    Colour::rgb(192, 192, 192),  // 7 light grey
    Colour::rgb(128, 128, 128),  // 8 dark grey
    Colour::rgb(0, 0, 255),      // 9 light blue
    Colour::rgb(0, 255, 0),      // 10 light green
    Colour::rgb(0, 255, 255),    // 11 light cyan
    Colour::rgb(255, 0, 0),      // 12 light red
    Colour::rgb(255, 0, 255),    // 13 light magenta
};

constexpr double kSmallestFontSize = 1;

enum class Kind { Ad, Fixture, Trivia };

// A count as far as the list really holds entries, so no count can send a draw outside it.
int usable(std::int16_t count, std::size_t size) {
    return std::clamp(static_cast<int>(count), 0, static_cast<int>(std::min<std::size_t>(size, 32767)));
}

double secondsSinceMidnight(const LocalDateTime& t) {
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
}

}  // namespace

void screenSaverWindow::reseedFromTimeOfDay() { random_.reseed(secondsSinceMidnight(platform_.now())); }

std::string screenSaverWindow::nextMessage() {
    MessageCatalogue& c = catalogue_;
    const int fixtures = usable(c.fixtureCount, c.fixtureMessages.size());
    const int trivia = usable(c.triviaCount, c.triviaMessages.size());

    Kind kind = Kind::Ad;
    const int r1 = drawBelow(random_, 199) + 1;
    if (r1 <= 175) {
        const int r2 = drawBelow(random_, 49) + 1;
        kind = r2 >= 25 ? Kind::Fixture : Kind::Trivia;
    }
    // A kind with nothing to show gives way to an ad; the built-in ads are always there.
    if (kind == Kind::Fixture && fixtures == 0) kind = Kind::Ad;
    if (kind == Kind::Trivia && trivia == 0) kind = Kind::Ad;

    if (kind == Kind::Fixture) {
        if (c.fixtureCursor < 1 || c.fixtureCursor > fixtures) c.fixtureCursor = 1;
        std::string message = c.fixture(c.fixtureCursor);
        const int next = c.fixtureCursor + 1;
        c.fixtureCursor = static_cast<std::int16_t>(next > fixtures ? 1 : next);
        return message;
    }
    if (kind == Kind::Trivia) {
        // Entries 1 to count - 1: the last counted entry is the section's terminator line.
        // A single entry is a substitute message, and is drawn.
        const double u = random_.Rnd();
        const int index = static_cast<int>(std::floor(u * (trivia - 1) + 1));
        return c.trivia(std::clamp(index, 1, std::max(trivia - 1, 1)));
    }

    // Ads: the loaded entries 1 to adCount - 1 (entry adCount is the "End Ads" line) and the
    // built-in ads stored behind adCount, all equally likely.
    const int adCount = std::max<int>(c.adCount, 0);
    const int stored = static_cast<int>(std::min<std::size_t>(c.adMessages.size(), 32767));
    const int loaded = std::clamp(adCount - 1, 0, stored);
    const int builtIn = std::max(stored - adCount, 0);
    const int candidates = loaded + builtIn;
    const double u = random_.Rnd();
    if (candidates == 0) return std::string();
    const int k = std::min(static_cast<int>(std::floor(candidates * u)), candidates - 1);
    return c.ad(k < loaded ? k + 1 : adCount + 1 + (k - loaded));
}

void screenSaverWindow::Timer1_Timer() {
    const double SH = platform_.screenSizeTwips().height;

    jokeLabel.setVisible(false);
    reseedFromTimeOfDay();
    const std::string message = nextMessage();
    reseedFromTimeOfDay();

    const int colour = drawBelow(random_, 7) + 7;
    jokeLabel.setText(message);
    jokeLabel.setForeColour(kPalette[colour - 7]);

    const int f = drawBelow(random_, 10) + 1;
    jokeLabel.setFontName(f >= 5 ? "Verdana" : "Arial");
    const int b = drawBelow(random_, 10) + 1;
    jokeLabel.setFontBold(b > 5);
    const int s = drawBelow(random_, 15) + 12;
    jokeLabel.setFontSize(s * messageScale_);

    // Exactly as wide as the window is still too wide. The smallest size ends the loop even
    // for a text that never fits.
    while (jokeLabel.width() >= form.width() && jokeLabel.font().size - 1 >= kSmallestFontSize)
        jokeLabel.setFontSize(jokeLabel.font().size - 1);

    const double Q = SH / 4;
    // In a host's window the message also keeps within the bottom quarter, clear of the row.
    while (inHostWindow_ && jokeLabel.height() > Q && jokeLabel.font().size - 1 >= kSmallestFontSize)
        jokeLabel.setFontSize(jokeLabel.font().size - 1);
    const double W = form.width();
    jokeLabel.setLeft(std::floor(random_.Rnd() * (W - jokeLabel.width() + 1)));
    jokeLabel.setTop((SH - Q) + std::floor(random_.Rnd() * (Q - jokeLabel.height())));
    jokeLabel.setVisible(true);
}

}  // namespace fs
