// How one running saver is found: the caption of its window and the lock it holds. The entry
// routine looks for both before a saver starts.
#pragma once

#include <string>

#include "identity_values.h"

namespace fs {

// The caption by which a running saver window is recognised.
inline const std::string SAVER_CAPTION = "Screensaver Main Form";

// The lock a saver of this user holds while it runs: two starts at the same moment both find no
// saver window yet, and only one of them gets it. Named after the build's short name, so two
// rebranded savers on one desktop do not keep each other from starting.
inline const std::string SAVER_LOCK = FS_ID_DEVNAME "-fixturesaver-saver";

}  // namespace fs
