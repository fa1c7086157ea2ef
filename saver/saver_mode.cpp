/*
 * Builds the saver in a fixed order: the catalogue, then the settings that give the message
 * interval, and last the window, which is fitted and configured before it is shown.
 */
#include "saver/saver_mode.h"

#include "database/builtin_ads.h"
#include "database/loader.h"
#include "saver/exit_rule.h"
#include "startup/delay.h"

namespace fs {

void loadSaverCatalogue(Platform& platform, MessageCatalogue& catalogue) {
    loadDatabase(platform, catalogue);
    appendBuiltInAds(catalogue);
    catalogue.fixtureCursor = 1;
}

std::unique_ptr<ScreenSaverWindow> startSaverMode(Platform& platform, SaverSettings& settings,
                                                  MessageCatalogue& catalogue, SaverRandom& random,
                                                  bool inHostWindow) {
    loadSaverCatalogue(platform, catalogue);
    readConfigFile(settingsFolders(platform), settings);
    hidePointer(platform);
    auto window = std::make_unique<ScreenSaverWindow>(platform, catalogue, random);
    if (inHostWindow) window->fitIntoHostWindow();
    // The rotation timer is created disabled, so this only sets its pace; endSplash enables it
    // when the pictures take over.
    window->messageTimer.setInterval(messageIntervalFor(settings.delaySeconds));
    window->jokeLabel.setAlignment(Alignment::Centre);
    platform.showForm(window->form);
    window->otherMonitors.cover();
    return window;
}

}  // namespace fs
