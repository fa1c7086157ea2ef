// The pointer, hidden for the saver's whole run and shown again just before it ends.
#pragma once

#include "platform/platform.h"

namespace fs {

// One ShowCursor call each; the display count they leave is not examined.
void showPointer(Platform& platform);
void hidePointer(Platform& platform);

}  // namespace fs
