// The message rotation, tick by tick, on catalogues filled by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "saver/rotation.h"
#include "saver_scenario.h"

namespace fs {
namespace {

using test::sampleCatalogue;
using test::shareNear;

struct Shown {
    std::string text;
    Colour colour;
    Font font;
    double left, top, width, height;
};

// A loaded saver window whose message timer is ticked by hand, a delay apart.
class RotationBench : public test::LoadedWindow {
public:
    explicit RotationBench(MessageCatalogue c, SizeF screen = {15360, 11520}, std::uint64_t seed = 42)
        : LoadedWindow(screen, std::move(c), seed) {
        window.form.setSize(screen.width, screen.height);  // as maximised
        window.jokeLabel.setAlignment(Alignment::Centre);
    }

    Shown tick(std::int64_t delayMs = 7000) {
        platform.runUntil(platform.elapsed() + delayMs);
        window.showNextMessage();
        const Element& l = window.jokeLabel;
        EXPECT_TRUE(l.visible());
        return Shown{l.text(), l.foreColour(), l.font(), l.left(), l.top(), l.width(), l.height()};
    }
};

char kindOf(const std::string& text) { return text.empty() ? '?' : text[0]; }
bool isAd(const std::string& text) { return kindOf(text) == 'A' || kindOf(text) == 'B'; }

TEST(SaverRotation, FixturesComeInStoredOrderWhateverFallsBetween) {
    RotationBench bench(sampleCatalogue(3));
    std::vector<std::string> fixtures;
    int others = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::int16_t before = bench.catalogue.fixtureCursor;
        const Shown s = bench.tick();
        if (kindOf(s.text) == 'F') {
            fixtures.push_back(s.text.substr(0, 2));
            EXPECT_EQ(bench.catalogue.fixtureCursor, before % 3 + 1);
        } else {
            ++others;
            EXPECT_EQ(bench.catalogue.fixtureCursor, before) << s.text;
        }
    }
    ASSERT_GT(fixtures.size(), 1000u);
    EXPECT_GT(others, 1000);
    for (std::size_t i = 0; i < fixtures.size(); ++i)
        ASSERT_EQ(fixtures[i], "F" + std::to_string(i % 3 + 1)) << "fixture " << i;
}

TEST(SaverRotation, DrawsEveryTriviaAndAdEntryButNeverATerminator) {
    RotationBench bench(sampleCatalogue(3, 4, 2));
    std::map<std::string, int> seen;
    for (int i = 0; i < 6000; ++i) ++seen[bench.tick().text];
    EXPECT_EQ(seen.count("End Trivia"), 0u);
    EXPECT_EQ(seen.count("End Ads"), 0u);
    int ads = 0;
    for (const char* ad : {"A1", "A2", "B1", "B2", "B3"}) ads += seen[ad];
    for (const char* trivia : {"T1", "T2", "T3", "T4"}) EXPECT_TRUE(shareNear(seen[trivia], 6000, 600.0 / 1393 / 4));
    // The built-in ads take part in the draw on an equal footing with the loaded ones.
    for (const char* ad : {"A1", "A2", "B1", "B2", "B3"}) EXPECT_TRUE(shareNear(seen[ad], ads, 0.2)) << ad;
}

TEST(SaverRotation, AfterAFailedLoadTheSubstituteAndTheBuiltInAdsAreShown) {
    MessageCatalogue c;
    c.fixtureMessages = {"The database is corrupted."};
    c.triviaMessages = {"The database is corrupted."};
    c.fixtureCount = c.triviaCount = 1;
    c.adMessages = {"B1", "B2", "B3"};
    c.adCount = 0;
    c.fixtureCursor = 1;
    RotationBench bench(c);
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[bench.tick().text];
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(shareNear(seen["The database is corrupted."], 3000, 175.0 / 199));
    for (const char* ad : {"B1", "B2", "B3"}) EXPECT_GT(seen[ad], 0) << ad;
    EXPECT_EQ(bench.catalogue.fixtureCursor, 1);
}

TEST(SaverRotation, AKindWithNothingToShowGivesWayToAnAd) {
    struct Case {
        const char* what;
        int fixtures, trivia;
        double adShare;
    };
    const Case cases[] = {
        {"no fixtures", 0, 4, 24.0 / 199 + 175.0 / 199 * 25 / 49},
        {"no trivia", 3, 0, 24.0 / 199 + 175.0 / 199 * 24 / 49},
        {"neither", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageCatalogue catalogue = sampleCatalogue(c.fixtures, c.trivia, 2);
        if (c.trivia == 0) {  // no trivia section at all, not even its terminator
            catalogue.triviaMessages.clear();
            catalogue.triviaCount = 0;
        }
        RotationBench bench(catalogue);
        int ads = 0;
        for (int i = 0; i < 4000; ++i) {
            const Shown s = bench.tick();
            ASSERT_FALSE(s.text.empty());
            if (isAd(s.text)) ++ads;
        }
        EXPECT_TRUE(shareNear(ads, 4000, c.adShare));
    }
}

TEST(SaverRotation, NoCountSendsADrawOutsideItsList) {
    struct Case {
        const char* what;
        std::int16_t fixtureCount, triviaCount, adCount, cursor;
    };
    const Case cases[] = {
        {"counts above the entries", 50, 90, 99, 1},
        {"negative counts", -3, -1, -7, 1},
        {"cursor past the end", 3, 5, 3, 40},
        {"cursor below one", 3, 5, 3, -2},
        {"every list empty", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageCatalogue catalogue = sampleCatalogue(3, 4, 2);
        if (c.fixtureCount == 0 && c.triviaCount == 0 && c.adCount == 0) catalogue = MessageCatalogue{};
        catalogue.fixtureCount = c.fixtureCount;
        catalogue.triviaCount = c.triviaCount;
        catalogue.adCount = c.adCount;
        catalogue.fixtureCursor = c.cursor;
        RotationBench bench(catalogue);
        for (int i = 0; i < 1000; ++i) ASSERT_NO_THROW(bench.tick());
    }
}

// One message of ten characters: the simulated metrics make it 10 x 10 twips a point wide,
// 10 x 11 when bold.
MessageCatalogue onlyMessage(const std::string& text) {
    MessageCatalogue c;
    c.fixtureMessages = {text};
    c.triviaMessages = {text};
    c.fixtureCount = c.triviaCount = 1;
    c.adMessages = {text};
    c.adCount = 0;
    c.fixtureCursor = 1;
    return c;
}

TEST(SaverRotation, ShrinksAMessageUntilItIsNarrowerThanTheWindow) {
    RotationBench bench(onlyMessage("ABCDEFGHIJ"), {2000, 11520});
    std::map<bool, std::set<double>> sizes;  // by boldness
    for (int i = 0; i < 3000; ++i) {
        const Shown s = bench.tick();
        ASSERT_LT(s.width, 2000);
        sizes[s.font.bold].insert(s.font.size);
    }
    // At 20 points the plain text is exactly as wide as the window, so it is shrunk to 19;
    // bold, 18 points is the largest that fits. Smaller drawn sizes are kept as drawn.
    std::set<double> plain, bold;
    for (int size = 12; size <= 19; ++size) plain.insert(size);
    for (int size = 12; size <= 18; ++size) bold.insert(size);
    EXPECT_EQ(sizes[false], plain);
    EXPECT_EQ(sizes[true], bold);
}

TEST(SaverRotation, ShrinkingStopsAtOnePoint) {
    RotationBench bench(onlyMessage("ABC"), {5, 11520});
    for (int i = 0; i < 200; ++i) {
        const Shown s = bench.tick();
        ASSERT_EQ(s.font.size, 1);
        ASSERT_GE(s.width, 5);
    }
}

TEST(SaverRotation, PlacesTheMessageWithinTheWindowInTheBottomQuarter) {
    const SizeF screen{1500, 4800};  // narrow, so both ends of each range come up
    RotationBench bench(onlyMessage("X"), screen);
    const double Q = screen.height / 4;
    int atLeft = 0, atRight = 0, atTop = 0, atBottom = 0;
    for (int i = 0; i < 20000; ++i) {
        const Shown s = bench.tick();
        ASSERT_EQ(s.left, std::floor(s.left));
        ASSERT_EQ(s.top, std::floor(s.top));
        ASSERT_GE(s.left, 0);
        ASSERT_LE(s.left + s.width, screen.width);
        ASSERT_GE(s.top, screen.height - Q);
        // No 1 inside the vertical random term: the bottom edge stays a twip above the screen's.
        ASSERT_LE(s.top + s.height, screen.height - 1);
        atLeft += s.left == 0;
        atRight += s.left + s.width == screen.width;
        atTop += s.top == screen.height - Q;
        atBottom += s.top + s.height == screen.height - 1;
    }
    EXPECT_GT(atLeft, 0);
    EXPECT_GT(atRight, 0);
    EXPECT_GT(atTop, 0);
    EXPECT_GT(atBottom, 0);
}

TEST(SaverRotation, AMessageTallerThanAQuarterIsRaisedToStayOnTheScreen) {
    const SizeF screen{15360, 2000};
    RotationBench bench(onlyMessage("X\r\nY"), screen);  // two lines: at least 576 twips high
    const double Q = screen.height / 4;
    for (int i = 0; i < 2000; ++i) {
        const Shown s = bench.tick();
        ASSERT_GT(s.height, Q);
        ASSERT_GE(s.top, screen.height - s.height);
        ASSERT_LE(s.top, screen.height - Q);
    }
}

TEST(SaverRotation, KindsColoursFontsBoldAndSizesComeWithTheirChances) {
    RotationBench bench(sampleCatalogue(3, 4, 2), {15360, 11520}, 2027);
    const int n = 20000;
    std::map<char, int> kinds;
    std::map<std::vector<int>, int> colours;
    std::map<std::string, int> fonts;
    std::map<double, int> sizes;
    int bold = 0;
    for (int i = 0; i < n; ++i) {
        const Shown s = bench.tick();
        ++kinds[isAd(s.text) ? 'A' : kindOf(s.text)];
        ++colours[{s.colour.r, s.colour.g, s.colour.b}];
        ++fonts[s.font.name];
        ++sizes[s.font.size];  // the window is wide enough that nothing is shrunk
        bold += s.font.bold;
    }
    EXPECT_TRUE(shareNear(kinds['A'], n, 24.0 / 199));
    EXPECT_TRUE(shareNear(kinds['F'], n, 625.0 / 1393));
    EXPECT_TRUE(shareNear(kinds['T'], n, 600.0 / 1393));
    const std::vector<std::vector<int>> palette = {{192, 192, 192}, {128, 128, 128}, {0, 0, 255},  {0, 255, 0},
                                                   {0, 255, 255},   {255, 0, 0},     {255, 0, 255}};
    EXPECT_EQ(colours.size(), palette.size());
    for (const auto& rgb : palette) EXPECT_TRUE(shareNear(colours[rgb], n, 1.0 / 7)) << rgb[0] << "," << rgb[1];
    EXPECT_EQ(fonts.size(), 2u);
    EXPECT_TRUE(shareNear(fonts["Verdana"], n, 0.6));
    EXPECT_TRUE(shareNear(fonts["Arial"], n, 0.4));
    EXPECT_TRUE(shareNear(bold, n, 0.5));
    EXPECT_EQ(sizes.size(), 15u);
    for (int size = 12; size <= 26; ++size) EXPECT_TRUE(shareNear(sizes[size], n, 1.0 / 15)) << size;
}

TEST(SaverRotation, TicksWithinOneMillisecondStillDrawAfresh) {
    RotationBench bench(sampleCatalogue());
    std::set<std::pair<double, double>> places;
    for (int i = 0; i < 200; ++i) {
        const Shown s = bench.tick(0);
        places.insert({s.left, s.top});
    }
    EXPECT_GT(places.size(), 190u);
}

TEST(SaverRotation, TheSameSeedAndClockShowTheSameMessages) {
    auto run = [](std::uint64_t seed) {
        RotationBench bench(sampleCatalogue(), {15360, 11520}, seed);
        std::vector<std::string> texts;
        for (int i = 0; i < 100; ++i) {
            const Shown s = bench.tick();
            texts.push_back(s.text + "@" + std::to_string(s.left) + "," + std::to_string(s.top));
        }
        return texts;
    };
    EXPECT_EQ(run(9), run(9));
    EXPECT_NE(run(9), run(10));
}

// Int(Rnd x n) on a copy of the sequence.
int intOfRndTimes(SaverRandom& copy, int n) { return static_cast<int>(std::floor(copy.next() * n)); }

// What a whole saver run shows, worked out tick by tick from a copy of the program's sequence
// taken just before each tick and the draws in their order: reseed; r1 from 1 to 199, an ad
// above 175 (then its index), else r2 from 1 to 49, a fixture from 25 (nothing more drawn) and
// a trivia entry below (then its index); reseed again; colour, font, bold, size, left, top.
TEST(SaverRotation, EachTicksKindAndStyleFollowFromItsDrawsInOrder) {
    test::SaverRunOptions options;
    options.seed = 5;
    test::SaverRun run(options);
    run.start();
    const double W = options.screen.width;  // the saver is maximised on the one screen
    const double SH = options.screen.height;
    const double Q = SH / 4;
    const std::int64_t startMs = sim::toEpochMs(sim::SimConfig{}.start);
    const std::vector<std::vector<int>> palette = {{192, 192, 192}, {128, 128, 128}, {0, 0, 255},  {0, 255, 0},
                                                   {0, 255, 255},   {255, 0, 0},     {255, 0, 255}};

    std::set<int> r1s, r2s;
    std::map<std::string, int> kinds;
    int fixtureCursor = 1;
    int ticks = 0;
    std::size_t read = 0;  // events already looked at
    SaverRandom before = run.program.random;
    // Whatever draws from the sequence (the start-up's two messages, the rotation's ticks a delay
    // apart, the panels each minute) falls on a whole half second: a step of that size meets at
    // most one tick, and the copy taken at the end of a step (a panel's draw included) is the
    // state the next tick starts from. A step that met two would fail below.
    for (std::int64_t t = 500; ticks < 600; t += 500) {
        ASSERT_LT(t, 6'000'000) << "the rotation stopped";
        run.runUntil(t);
        const std::vector<sim::Json>& events = run.platform.events();
        std::vector<sim::Json> shown;
        for (; read < events.size(); ++read)
            if (events[read]["kind"].asString() == "message") shown.push_back(events[read]);
        if (shown.empty()) {
            before = run.program.random;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << "two messages within one step, at " << t;
        const sim::Json& m = shown.front();
        ASSERT_EQ(m["t"].asNumber(), static_cast<double>(t));
        SCOPED_TRACE("tick " + std::to_string(ticks) + " at " + std::to_string(t) + " ms");

        const LocalDateTime now = sim::fromEpochMs(startMs + t);
        const double timeOfDay = now.hour * 3600.0 + now.minute * 60.0 + now.second + now.millisecond / 1000.0;
        SaverRandom copy = before;
        copy.reseed(timeOfDay);
        const int r1 = intOfRndTimes(copy, 199) + 1;
        r1s.insert(r1);
        std::string kind, expectedText;
        if (r1 > 175) {
            kind = "ad";
            copy.next();  // the ad's index
        } else {
            const int r2 = intOfRndTimes(copy, 49) + 1;
            r2s.insert(r2);
            if (r2 >= 25) {
                kind = "fixture";
                expectedText = "F" + std::to_string(fixtureCursor) + "\r\nSat 15:00";
                fixtureCursor = fixtureCursor % 3 + 1;
            } else {
                kind = "trivia";
                // Entries 1 to 4: the fifth counted entry is the terminator.
                expectedText = "T" + std::to_string(static_cast<int>(std::floor(copy.next() * 4 + 1)));
            }
        }
        ++kinds[kind];
        const std::string text = m["text"].asString();
        if (kind == "ad") {
            EXPECT_TRUE(isAd(text)) << "r1 = " << r1 << ": an ad, shown: " << text;
        } else {
            EXPECT_EQ(text, expectedText) << "r1 = " << r1 << ": a " << kind;
        }

        copy.reseed(timeOfDay);
        const std::vector<int>& rgb = palette[static_cast<std::size_t>(intOfRndTimes(copy, 7))];
        EXPECT_EQ(m["colour"].dump(), sim::Json::array({rgb[0], rgb[1], rgb[2]}).dump());
        EXPECT_EQ(m["font"].asString(), intOfRndTimes(copy, 10) + 1 >= 5 ? "Verdana" : "Arial");
        EXPECT_EQ(m["bold"].asBool(), intOfRndTimes(copy, 10) + 1 > 5);
        EXPECT_EQ(m["size"].asNumber(), static_cast<double>(intOfRndTimes(copy, 15) + 12));  // the screen is wide: no shrinking
        const double width = m["width"].asNumber(), height = m["height"].asNumber();
        EXPECT_EQ(m["left"].asNumber(), std::floor(copy.next() * (W - width + 1)));
        EXPECT_EQ(m["top"].asNumber(), (SH - Q) + std::floor(copy.next() * (Q - height)));
        // Nothing else drew from the sequence during the tick.
        SaverRandom after = run.program.random;
        EXPECT_EQ(copy.next(), after.next()) << "the tick drew another count of numbers";

        before = run.program.random;
        ++ticks;
    }
    // The run met both sides of each boundary, and the ends of both draws.
    for (int r1 : {1, 175, 176, 199}) EXPECT_EQ(r1s.count(r1), 1u) << "r1 = " << r1 << " never came up";
    for (int r2 : {1, 24, 25, 49}) EXPECT_EQ(r2s.count(r2), 1u) << "r2 = " << r2 << " never came up";
    EXPECT_GT(kinds["ad"], 0);
    EXPECT_GT(kinds["fixture"], 0);
    EXPECT_GT(kinds["trivia"], 0);
}

bool contains(const std::vector<Font>& fonts, const Font& font) {
    return std::find(fonts.begin(), fonts.end(), font) != fonts.end();
}

TEST(SaverRotation, OnceArmedTheFontsFoundAheadAreExactlyThoseTheMessagesAreDrawnIn) {
    // Through the start as it runs: nothing is asked of the font system before the arming.
    test::SaverRun run;
    run.start();
    run.runUntil(3500);
    EXPECT_TRUE(run.platform.preparedFonts().empty()) << "not while the splash is drawn";
    run.runUntil(3700);
    const std::vector<Font> prepared = run.platform.preparedFonts();
    EXPECT_EQ(prepared, run.window().rotationFonts());

    // Short messages on a wide screen are drawn at the size drawn, unshrunk: every font they take
    // was found ahead, and every font found ahead is taken by some message.
    RotationBench bench(sampleCatalogue(3, 4, 2));
    const std::vector<Font> fonts = bench.window.rotationFonts();
    EXPECT_EQ(fonts.size(), 60u) << "two families, bold or not, fifteen sizes";
    std::vector<Font> drawn;
    for (int i = 0; i < 3000; ++i) {
        const Font f = bench.tick().font;
        ASSERT_TRUE(contains(fonts, f)) << f.name << " " << f.size << (f.bold ? " bold" : "");
        if (!contains(drawn, f)) drawn.push_back(f);
    }
    EXPECT_EQ(drawn.size(), fonts.size());
}

// Widths by font size, as a real font gives them: growing with the size but not in proportion
// (hinting rounds each glyph; small sizes are wider than their share, some sizes tie).
class TableMeasurer final : public TextMeasurer {
public:
    explicit TableMeasurer(std::function<double(double)> widthAt) : widthAt_(std::move(widthAt)) {}
    SizeF measureText(const Font& font, const std::string&) override {
        ++measures;
        return SizeF{widthAt_(font.size), font.size * 24};
    }
    int measures = 0;

private:
    std::function<double(double)> widthAt_;
};

// The shrink loop as written: a point off while the text is at least as wide as the window.
double stepByStep(TextMeasurer& m, Font font, double W) {
    while (m.measureText(font, "text").width >= W && font.size - 1 >= 1) font.size -= 1;
    return font.size;
}

TEST(SaverRotation, TheFittedSizeIsTheShrinkLoopsInAFewMeasures) {
    struct Case {
        const char* name;
        std::function<double(double)> width;
    };
    const Case cases[] = {
        {"in proportion", [](double s) { return 100 * s; }},
        {"hinted: rounded to whole pixels, a pixel more below 6 points",
         [](double s) { return 15 * std::round(s * 6.6) + (s < 6 ? 15 : 0); }},
        {"ties between neighbouring sizes", [](double s) { return 300 * std::floor(s / 3) + 1; }},
        {"far wider at small sizes than their share", [](double s) { return 400 + 40 * s; }},
        {"a step up at 14 points", [](double s) { return s < 14 ? 50 * s : 90 * s; }},
    };
    int worst = 0;
    for (const Case& c : cases) {
        for (double drawn = 12; drawn <= 26; ++drawn) {
            for (double W = -10; W <= 3000; W += 7) {
                TableMeasurer reference(c.width), fitted(c.width);
                Font font{"Verdana", drawn, false, false};
                const double expected = stepByStep(reference, font, W);
                ASSERT_EQ(fittedFontSize(fitted, font, "text", W), expected)
                    << c.name << ", drawn at " << drawn << " on " << W << " twips";
                worst = std::max(worst, fitted.measures);
                if (c.name[0] == 'i' || c.name[0] == 'h') {
                    EXPECT_LE(fitted.measures, 4) << c.name << ", drawn at " << drawn << " on " << W;
                }
            }
        }
    }
    EXPECT_LE(worst, 8) << "a search, not a point at a time: 15 sizes, 14 steps";
    // A size with a fraction keeps its fraction, as the loop takes whole points off.
    TableMeasurer m([](double s) { return 100 * s; });
    EXPECT_EQ(fittedFontSize(m, Font{"Arial", 8.25, false, false}, "text", 500), 4.25);
    EXPECT_EQ(fittedFontSize(m, Font{"Arial", 8.25, false, false}, "text", 10), 1.25);
    EXPECT_EQ(fittedFontSize(m, Font{"Arial", 0.5, false, false}, "text", 10), 0.5);
}

}  // namespace
}  // namespace fs
