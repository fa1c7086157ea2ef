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

// What the saver start-up does to the catalogue before the window opens: the database, the
// built-in ads behind its ads, the fixture list from its first entry. Shows nothing itself
// (a failure shows its own box) and leaves the pointer and the settings alone.
void loadSaverCatalogue(Platform& platform, MessageCatalogue& catalogue);

// The saver start-up: the catalogue, the settings, the pointer hidden, the window. Returns the
// window, shown; it must live until the program ends. With `inHostWindow` the saver is drawn in
// a host's window (XScreenSaver's) and fits its layout to it.
std::unique_ptr<ScreenSaverWindow> startSaverMode(Platform& platform, SaverSettings& settings,
                                                  MessageCatalogue& catalogue, SaverRandom& random,
                                                  bool inHostWindow = false);

}  // namespace fs
