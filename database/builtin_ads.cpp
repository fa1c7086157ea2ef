#include "database/builtin_ads.h"

#include <algorithm>

#include "startup/product_identity.h"
#include "startup/text.h"

namespace fs {

void appendBuiltInAds(MessageCatalogue& catalogue) {
    using ID = ProductIdentity;
    // Behind the loaded entries, at adCount + 1 to + 3, and not counted: the rotation draws
    // from the counted entries only.
    std::vector<std::string>& ads = catalogue.adMessages;
    ads.resize(static_cast<std::size_t>(std::max<std::int16_t>(catalogue.adCount, 0)));
    ads.push_back(ID::FRIENDLY_URL);
    ads.push_back("Check out " + ID::SCREENSAVER_NAME + " site at" + CRLF + ID::SITE_URL + " now!");
    ads.push_back("Get free upgrades for " + ID::SCREENSAVER_NAME + " at " + CRLF + ID::SITE_URL + CRLF +
                  "(Also check out the screensaver setup screen)");
}

}  // namespace fs
