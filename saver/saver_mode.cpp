#include "saver/saver_mode.h"

#include <cmath>

#include "saver/exit_rule.h"
#include "settings/number_reading.h"

namespace fs {

int messageIntervalFor(const std::string& delaySeconds) {
    const double seconds = readNumber(delaySeconds);
    if (!std::isfinite(seconds)) return kDefaultMessageInterval;
    // nearbyint rounds in the default mode: to nearest, a half to the even neighbour.
    const double ms = std::nearbyint(seconds * 1000);
    if (ms < 1 || ms > 65535) return kDefaultMessageInterval;
    return static_cast<int>(ms);
}

std::unique_ptr<screenSaverWindow> startSaverMode(Platform& platform, SaverSettings& settings,
                                                  MessageCatalogue& catalogue, SaverRandom& random,
                                                  bool inHostWindow) {
    loadDatabase(platform, catalogue);
    readConfigFile(settingsFolders(platform), settings);
    hidePointer(platform);
    appendBuiltInAds(catalogue);
    auto window = std::make_unique<screenSaverWindow>(platform, catalogue, random);
    if (inHostWindow) window->fitIntoHostWindow();
    window->Timer1.setInterval(messageIntervalFor(settings.delaySeconds));
    window->jokeLabel.setAlignment(Alignment::Centre);
    catalogue.fixtureCursor = 1;
    platform.showForm(window->form);
    window->otherMonitors = coverOtherMonitors(platform, *window);
    window->monitorFollower = std::make_unique<monitorWatch>(platform, *window);
    return window;
}

}  // namespace fs
