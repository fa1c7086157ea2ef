#include "saver/saver_mode.h"

#include <cmath>

#include "saver/exit_rule.h"
#include "settings/number_reading.h"

namespace fs {

namespace {

double roundHalfToEven(double v) {
    const double down = std::floor(v);
    const double fraction = v - down;
    if (fraction < 0.5) return down;
    if (fraction > 0.5) return down + 1;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

}  // namespace

int messageIntervalFor(const std::string& delaySeconds) {
    const double seconds = readNumber(delaySeconds);
    if (!std::isfinite(seconds)) return kDefaultMessageInterval;
    const double ms = roundHalfToEven(seconds * 1000);
    if (ms < 1 || ms > 65535) return kDefaultMessageInterval;
    return static_cast<int>(ms);
}

std::unique_ptr<screenSaverWindow> startSaverMode(Platform& platform, SaverSettings& settings,
                                                  MessageCatalogue& catalogue, SaverRandom& random) {
    loadDatabase(platform, catalogue);
    readConfigFile(platform.programFolder(), settings);
    hidePointer(platform);
    appendBuiltInAds(catalogue);
    auto window = std::make_unique<screenSaverWindow>(platform, catalogue, random);
    window->Timer1.setInterval(messageIntervalFor(settings.delaySeconds));
    window->jokeLabel.setAlignment(Alignment::Centre);
    catalogue.fixtureCursor = 1;
    platform.showForm(window->form);
    return window;
}

}  // namespace fs
