// The saver's own ads, shown among the database's.
#pragma once

#include "database/catalogue.h"

namespace fs {

// Puts the three built-in ads behind the loaded ad entries; adCount stays as it is.
void appendBuiltInAds(MessageCatalogue& catalogue);

}  // namespace fs
