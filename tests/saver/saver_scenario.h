// Whole saver start-ups on the simulated platform, and catalogues filled by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "database/catalogue.h"
#include "platform/sim/sim_platform.h"
#include "saver/screen_saver_window.h"
#include "startup/product_identity.h"
#include "tests/support/program_on_sim.h"
#include "tests/support/temp_folder.h"

namespace fs::test {

// A catalogue as a complete load leaves it: the terminator lines counted at the end of the
// trivia and ad lists, then three built-in ads behind adCount.
inline MessageCatalogue sampleCatalogue(int fixtures = 3, int trivia = 4, int ads = 2) {
    MessageCatalogue c;
    for (int i = 1; i <= fixtures; ++i) c.fixtureMessages.push_back("F" + std::to_string(i) + "\r\nSat 15:00");
    c.fixtureCount = static_cast<std::int16_t>(fixtures);
    for (int i = 1; i <= trivia; ++i) c.triviaMessages.push_back("T" + std::to_string(i));
    c.triviaMessages.push_back("End Trivia");
    c.triviaCount = static_cast<std::int16_t>(trivia + 1);
    for (int i = 1; i <= ads; ++i) c.adMessages.push_back("A" + std::to_string(i));
    c.adMessages.push_back("End Ads");
    c.adCount = static_cast<std::int16_t>(ads + 1);
    for (int i = 1; i <= 3; ++i) c.adMessages.push_back("B" + std::to_string(i));
    c.fixtureCursor = 1;
    return c;
}

struct SaverRunOptions {
    SizeF screen{15360, 11520};
    std::vector<RectF> otherMonitors;
    std::uint64_t seed = 1;
    std::optional<std::string> config;  // contents of the config file, none when absent
    // Put in place of what the start-up loaded; the loader is tested on its own.
    std::optional<MessageCatalogue> catalogue = sampleCatalogue();
    // Started as XScreenSaver starts it, drawn in a host's window of the screen's size.
    bool inHostWindow = false;
};

// One saver run from "/s" on a fresh program folder.
class SaverRun {
public:
    explicit SaverRun(SaverRunOptions options = {})
        : options_(std::move(options)),
          sim_(configFor(folder, options_), options_.seed),
          platform(sim_.platform),
          program(sim_.program) {}

    void start() {
        if (options_.config) folder.write(ProductIdentity::CONFIG_FILE, *options_.config);
        const auto replaceCatalogue = [this] {
            ASSERT_TRUE(program.saverWindow) << "saver mode did not open its window";
            if (options_.catalogue) {
                program.catalogue = *options_.catalogue;
                program.catalogue.fixtureCursor = 1;
            }
        };
        if (options_.inHostWindow)
            sim_.startInHostWindow(replaceCatalogue);
        else
            sim_.start("/s", replaceCatalogue);
    }

    void at(std::int64_t ms, const std::string& action) { sim_.at(ms, action); }
    void runUntil(std::int64_t ms) { ASSERT_TRUE(sim_.runUntil(ms)) << platform.lastError(); }
    ScreenSaverWindow& window() { return *program.saverWindow; }

    std::vector<sim::Json> events(const std::string& kind) const { return sim_.events(kind); }
    std::vector<std::int64_t> times(const std::string& kind) const { return sim_.times(kind); }
    std::optional<std::int64_t> exitTime() const {
        const auto t = times("exit");
        if (t.empty()) return std::nullopt;
        return t.front();
    }

private:
    static sim::SimConfig configFor(const TempFolder& folder, const SaverRunOptions& options) {
        sim::SimConfig c;
        c.folder = folder.path();
        c.screen = options.screen;
        c.otherMonitors = options.otherMonitors;
        return c;
    }

public:
    TempFolder folder;

private:
    SaverRunOptions options_;
    ProgramOnSim sim_;

public:
    sim::SimPlatform& platform;
    FixtureSaverProgram& program;
};

// A saver window declared (its load() run) but not shown, on a screen of the given size.
struct LoadedWindow {
    explicit LoadedWindow(SizeF screen = {15360, 11520}, MessageCatalogue c = {}, std::uint64_t seed = 1)
        : platform(config(screen)), catalogue(std::move(c)), random(seed) {}
    static sim::SimConfig config(SizeF screen) {
        sim::SimConfig c;
        c.screen = screen;
        return c;
    }
    sim::SimPlatform platform;
    MessageCatalogue catalogue;
    SaverRandom random;
    ScreenSaverWindow window{platform, catalogue, random};
};

// Within `sds` standard deviations of the expected share of n draws.
inline ::testing::AssertionResult shareNear(long hits, long n, double p, double sds = 5) {
    const double share = static_cast<double>(hits) / static_cast<double>(n);
    const double tolerance = sds * std::sqrt(p * (1 - p) / static_cast<double>(n));
    if (std::abs(share - p) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "share " << share << " of " << n << " draws, expected " << p << " +- "
                                         << tolerance;
}

}  // namespace fs::test
