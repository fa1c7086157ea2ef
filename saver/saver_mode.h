// Saver mode: load the club data, hide the pointer, open the full-screen saver window.
#pragma once

#include <memory>
#include <string>

#include "database/catalogue.h"
#include "platform/platform.h"
#include "saver/random.h"
#include "saver/screen_saver_window.h"
#include "startup/settings_files.h"

namespace fs {

// The message timer's interval for a delay text: its leading number of seconds x 1000,
// rounded half to even. Only 1 to 65535 ms is a usable interval; anything else (no number,
// zero, negative, too large) gives the default 7000 ms.
int messageIntervalFor(const std::string& delaySeconds);

constexpr int kDefaultMessageInterval = 7000;

// The saver start-up. Returns the window, shown; it must live until the program ends. With
// `inHostWindow` the saver is drawn in a host's window (XScreenSaver's) and fits its layout to it.
std::unique_ptr<screenSaverWindow> startSaverMode(Platform& platform, SaverSettings& settings,
                                                  MessageCatalogue& catalogue, SaverRandom& random,
                                                  bool inHostWindow = false);

}  // namespace fs
