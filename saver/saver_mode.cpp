#include "database/builtin_ads.h"
#include "database/loader.h"
#include "saver/saver_mode.h"

#include "saver/exit_rule.h"
#include "startup/delay.h"

namespace fs {

std::unique_ptr<ScreenSaverWindow> startSaverMode(Platform& platform, SaverSettings& settings,
                                                  MessageCatalogue& catalogue, SaverRandom& random,
                                                  bool inHostWindow) {
    loadDatabase(platform, catalogue);
    readConfigFile(settingsFolders(platform), settings);
    hidePointer(platform);
    appendBuiltInAds(catalogue);
    auto window = std::make_unique<ScreenSaverWindow>(platform, catalogue, random);
    if (inHostWindow) window->fitIntoHostWindow();
    window->messageTimer.setInterval(messageIntervalFor(settings.delaySeconds));
    window->jokeLabel.setAlignment(Alignment::Centre);
    catalogue.fixtureCursor = 1;
    platform.showForm(window->form);
    window->otherMonitors = coverOtherMonitors(platform, *window);
    window->monitorFollower = std::make_unique<MonitorWatch>(platform, *window);
    return window;
}

}  // namespace fs
