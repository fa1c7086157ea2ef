#pragma once
// Where the user's choice lives, and the desktop's own blank delay beside it: shared by the
// launcher and its choice dialog, on the C and C++ libraries alone.
#include <optional>
#include <string>

namespace fs::idle {

// The desktop's own blank delay in seconds where it can be read (GNOME's
// org.gnome.desktop.session idle-delay; 0 there means never), else none.
std::optional<int> desktopBlankDelaySeconds();

// The user's settings folder (the saver's own rule: fs::userSettingsFolderOf) and the choice file
// in it; both empty when the environment names no absolute folder (the choice then reads as the
// default, and a save fails).
std::string userSettingsFolder();
std::string idleChoicePath();

}  // namespace fs::idle
