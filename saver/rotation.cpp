// The message rotation: each tick picks a fixture (in stored order), a trivia line or an ad
// (at random), styles it at random, shrinks it to the window's width and drops it somewhere in
// the bottom quarter of the screen.
#include <algorithm>
#include <cmath>

#include "saver/rotation.h"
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
// A message is drawn in Verdana or Arial, bold or not, at one of fifteen sizes from 12 points
// (times the layout's scale), before any shrinking.
const char* const kFamilies[] = {"Verdana", "Arial"};
constexpr int kFirstSize = 12;
constexpr int kSizes = 15;

enum class Kind { Ad, Fixture, Trivia };

// A count as far as the list really holds entries, so no count can send a draw outside it.
int usable(std::int16_t count, std::size_t size) {
    return std::clamp(static_cast<int>(count), 0, static_cast<int>(std::min<std::size_t>(size, 32767)));
}

double secondsSinceMidnight(const LocalDateTime& t) {
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
}

}  // namespace

std::string ScreenSaverWindow::nextMessage() {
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
        const double u = random_.next();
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
    const double u = random_.next();
    if (candidates == 0) return std::string();
    const int k = std::min(static_cast<int>(std::floor(candidates * u)), candidates - 1);
    return c.ad(k < loaded ? k + 1 : adCount + 1 + (k - loaded));
}

// Where the shrink loop ends: it takes a point off the drawn size while the text is at least as
// wide as the window, so it stops at the largest size, a whole number of points below the drawn
// one, at which the text is narrower than the window, or at the smallest size. A text's width
// grows with its size, nearly in proportion: a guess from one measure (then from the last two),
// confirmed by a measure on each side of the answer, finds the same size in two or three
// measures instead of one a point.
double fittedFontSize(TextMeasurer& measurer, Font font, const std::string& text, double W) {
    const double drawn = font.size;
    const int steps = std::max(0, static_cast<int>(std::floor(drawn - kSmallestFontSize)));
    struct Measure {
        double size, width;
    };
    auto measureAt = [&](int step) {
        font.size = drawn - step;
        return Measure{font.size, measurer.measureWidth(font, text, W)};
    };
    // The fewest points off the drawn size at which the width is predicted below W: through the
    // origin from one measure, along the line through two.
    auto guess = [&](const Measure& last, const Measure* before) {
        double size = last.width > 0 ? last.size * W / last.width : drawn;
        if (before && before->width != last.width)
            size = last.size + (W - last.width) * (before->size - last.size) / (before->width - last.width);
        return std::clamp(std::floor(drawn - size) + 1, 0.0, static_cast<double>(steps));
    };
    Measure last = measureAt(0);
    if (last.width < W || steps == 0) return drawn;
    Measure before = last;
    bool two = false;
    // Steps known to be too wide go up to `tooWide`; `fits` is the first known to fit
    // (steps + 1 while none is).
    int tooWide = 0, fits = steps + 1;
    while (fits - tooWide > 1) {
        const int step = std::clamp(static_cast<int>(guess(last, two ? &before : nullptr)), tooWide + 1,
                                    std::min(fits - 1, steps));
        before = last;
        last = measureAt(step);
        two = true;
        if (last.width < W) fits = step;
        else tooWide = step;
        if (tooWide == steps) return drawn - steps;
    }
    return drawn - fits;
}

std::vector<Font> ScreenSaverWindow::rotationFonts() const {
    std::vector<Font> fonts;
    Font font = jokeLabel.font();
    for (const char* family : kFamilies) {
        font.name = family;
        for (const bool bold : {false, true}) {
            font.bold = bold;
            for (int s = kFirstSize; s < kFirstSize + kSizes; ++s) {
                font.size = s * messageScale_;
                fonts.push_back(font);
            }
        }
    }
    return fonts;
}

void ScreenSaverWindow::showNextMessage() {
    const double SH = platform_.screenSizeTwips().height;

    jokeLabel.setVisible(false);
    // Both reseeds take the time of day of the tick's start: the clock is read once.
    const double timeOfDay = secondsSinceMidnight(platform_.now());
    random_.reseed(timeOfDay);
    const std::string message = nextMessage();
    random_.reseed(timeOfDay);

    const int colour = drawBelow(random_, 7) + 7;
    jokeLabel.setForeColour(kPalette[colour - 7]);

    // The label's text, font and size are settled first and set at once, so the label is
    // measured and laid out for the size it shows, not for each size tried on the way.
    Font font = jokeLabel.font();
    const int f = drawBelow(random_, 10) + 1;
    font.name = kFamilies[f >= 5 ? 0 : 1];
    const int b = drawBelow(random_, 10) + 1;
    font.bold = b > 5;
    const int s = drawBelow(random_, kSizes) + kFirstSize;
    font.size = s * messageScale_;

    // Exactly as wide as the window is still too wide. The smallest size ends the loop even
    // for a text that never fits.
    font.size = fittedFontSize(form.measurer(), font, message, form.width());
    jokeLabel.setTextAndFont(message, font);

    const double Q = SH / 4;
    // In a host's window the message also keeps within the bottom quarter, clear of the row.
    while (inHostWindow_ && jokeLabel.height() > Q && jokeLabel.font().size - 1 >= kSmallestFontSize)
        jokeLabel.setFontSize(jokeLabel.font().size - 1);
    const double W = form.width();
    jokeLabel.setLeft(std::floor(random_.next() * (W - jokeLabel.width() + 1)));
    jokeLabel.setTop((SH - Q) + std::floor(random_.next() * (Q - jokeLabel.height())));
    jokeLabel.setVisible(true);
}

}  // namespace fs
