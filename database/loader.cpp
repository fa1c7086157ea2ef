#include "database/catalogue.h"

namespace fs {

void loadDatabase(Platform&, MessageCatalogue&) {}
std::int16_t readDatabaseVersion(const std::string&) { return -1; }
void appendBuiltInAds(MessageCatalogue&) {}

}  // namespace fs
