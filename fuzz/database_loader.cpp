// The database loader on arbitrary files, on the simulated platform on a chosen day, under
// every regional date order; then the version probe on the same file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "database/builtin_ads.h"
#include "database/fixtures.h"
#include "database/loader.h"
#include "database/version.h"
#include "fuzz_support.h"
#include "platform/sim/sim_platform.h"
#include "startup/paths.h"
#include "startup/product_identity.h"
#include "startup/settings_files.h"

namespace {

using fs::MessageCatalogue;

// These must match the loader's own texts letter for letter, because its constants are private to
// its file. A text changed on one side alone would have a substituted load checked as a complete
// one, and the run would stop.
const std::vector<std::string> kSubstitutes = {
    "The Halmoor team information database could not be found.",
    "Could not access database.",
    "The database is corrupted.",
    "The database requires a newer version of this screensaver.",
};

// Mid-season in the sample database, an hour before a kick-off, so past, current and today's
// fixtures all occur in the seeds.
const fs::LocalDateTime kDay{2027, 1, 16, 14, 0, 0, 0};

template <typename List>
void requireCounted(const List& list, std::int16_t count, int capacity, const char* what) {
    // The range comes first, so a negative count is reported as such and never reaches the
    // unsigned conversion in the size check.
    FUZZ_REQUIRE(count >= 0 && count <= capacity, "%s count %d outside 0..%d", what, count, capacity);
    FUZZ_REQUIRE(list.size() == static_cast<std::size_t>(count), "%s list holds %zu, counted %d", what, list.size(),
                 count);
}

bool isSubstitute(const std::string& text) {
    for (const auto& s : kSubstitutes)
        if (text == s) return true;
    return false;
}

bool isWarning(const std::string& text) {
    return text == fs::SomeFixturesPastWarning || text == fs::AllFixturesPastWarning;
}

// Runs one load into a fresh platform and catalogue, so nothing carries over from one date order
// to the next, and then checks what the load left behind.
void loadUnder(fs::DateOrder order, const std::string& folder) {
    fs::sim::SimConfig config;
    config.folder = folder;
    config.start = kDay;
    config.dateOrder = order;
    fs::sim::SimPlatform platform(config);
    MessageCatalogue c;
    // A mark set before the load: the loader promises to leave the cursor alone, so the 5 must
    // still be there afterwards.
    c.fixtureCursor = 5;
    // Taken once the platform exists, so that only the load lies between the two probes.
    const int freeBefore = fuzz::lowestFreeDescriptor();
    fs::loadDatabase(platform, c);
    FUZZ_REQUIRE(fuzz::lowestFreeDescriptor() == freeBefore, "the loader left the database open");
    FUZZ_REQUIRE(c.fixtureCursor == 5, "the loader moved the cursor");

    requireCounted(c.fixtureMessages, c.fixtureCount, MessageCatalogue::FixtureCapacity, "fixture");
    requireCounted(c.triviaMessages, c.triviaCount, MessageCatalogue::TriviaCapacity, "trivia");
    requireCounted(c.adMessages, c.adCount, MessageCatalogue::AdCapacity, "ad");
    requireCounted(c.specialFixtures, c.specialCount, MessageCatalogue::SpecialCapacity, "special");

    std::size_t boxes = 0;
    for (const auto& e : platform.events()) {
        FUZZ_REQUIRE(e["kind"].asString() == "messagebox", "the loader did something but show a box");
        FUZZ_REQUIRE(e["style"].asNumber() == 64, "the error box is not an information box");
        ++boxes;
    }
    FUZZ_REQUIRE(boxes <= 1, "more than one box for one load");

    // The count is tested first, so an empty fixture list is never indexed.
    const bool substituted = c.fixtureCount == 1 && isSubstitute(c.fixtureMessages[0]);
    // A load has three outcomes. A substitute comes without a box; no substitute and no box means
    // a complete load; a box means the load stopped part way, so its lists may lack their
    // terminators and are not checked for them.
    if (substituted) {
        FUZZ_REQUIRE(boxes == 0, "a box beside a substitute message");
        FUZZ_REQUIRE(c.triviaCount == 1 && c.triviaMessages[0] == c.fixtureMessages[0],
                     "the substitute is not the one trivia entry");
    } else if (boxes == 0) {
        // A complete load: both lists end with their terminators, stored and counted.
        FUZZ_REQUIRE(c.triviaCount >= 1 && c.triviaMessages.back() == "End Trivia", "trivia without its terminator");
        FUZZ_REQUIRE(c.adCount >= 1 && c.adMessages.back() == "End Ads", "ads without their terminator");
    }
    if (!substituted) {
        // Fixture messages in file order, then the warnings, and nothing else.
        bool warned = false;
        // Two fixtures followed by a warning pass; a fixture, a warning and another fixture fail
        // at the third entry, because warned is never reset.
        for (const auto& m : c.fixtureMessages) {
            if (isWarning(m)) {
                warned = true;
                continue;
            }
            FUZZ_REQUIRE(!warned, "a fixture message after a warning");
            FUZZ_REQUIRE(m.find(" - K/O: ") != std::string::npos, "a fixture entry that is no fixture message");
        }
    }

    // The built-in ads come on top of the loaded entries, uncounted.
    const std::int16_t adCount = c.adCount;
    // Appended only after the checks above, since from here on the ad list is longer than its
    // count: with 4 loaded ads the count stays 4 and the list holds 7.
    fs::appendBuiltInAds(c);
    FUZZ_REQUIRE(c.adCount == adCount, "the built-in ads were counted");
    FUZZ_REQUIRE(c.adMessages.size() == static_cast<std::size_t>(adCount) + 3, "not three built-in ads behind the loaded ones");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string folder = fuzz::ProcessFolder::path().string();
    const std::string file = fs::fileInFolder(folder, fs::ProductIdentity::DATABASE_FILE);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(file, bytes);
    // The file is written once and loaded three times, so a difference between the loads can come
    // only from the date order.
    for (fs::DateOrder order : {fs::DateOrder::DMY, fs::DateOrder::MDY, fs::DateOrder::YMD}) loadUnder(order, folder);

    const int freeBefore = fuzz::lowestFreeDescriptor();
    const std::int16_t version = fs::readDatabaseVersion(folder);
    FUZZ_REQUIRE(fuzz::lowestFreeDescriptor() == freeBefore, "the version probe left the database open");
    // The version is the fourth item: without one it is -1, an empty one is 0.
    std::istringstream in(bytes);
    std::optional<std::string> item;
    // The count is tested before the read, so the loop stops with item still holding the fourth
    // one. A failed read leaves item empty and items below 4.
    int items = 0;
    while (items < 4 && (item = fs::readItem(in))) ++items;
    // The item is looked into only when four were read. A fourth item with other text is not
    // judged here, because -1 is also the right answer for one that is no number or out of range.
    if (items < 4) FUZZ_REQUIRE(version == -1, "a version %d from fewer than four items", version);
    else if (item->find_first_not_of(' ') == std::string::npos) FUZZ_REQUIRE(version == 0, "an empty item read as %d", version);

    // Compared last, so that one check covers the three loads and the version probe.
    FUZZ_REQUIRE(fuzz::readFile(file) == bytes, "reading the database changed it");
    return 0;
}
