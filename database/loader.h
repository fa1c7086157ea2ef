// Loading the club database into the message catalogue.
#pragma once

#include "database/catalogue.h"
#include "platform/platform.h"

namespace fs {

// Fills the catalogue from the database in the platform's program folder. Handles every
// failure itself: a substitute message, or the error box for failures it has no message for.
// Leaves fixtureCursor alone.
void loadDatabase(Platform& platform, MessageCatalogue& catalogue);

}  // namespace fs
