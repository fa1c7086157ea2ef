// What a person sees when the saver starts on a folder: the boxes shown while the database
// loads, and the catalogue the rotation then draws from.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"
#include "database/catalogue.h"
#include "platform/sim/sim_platform.h"

namespace fs::test {

// A Saturday in the middle of the season, before the afternoon's kick-offs.
inline const LocalDateTime kMatchDay{2027, 1, 16, 12, 0, 0, 0};

struct SaverStart {
    MessageCatalogue catalogue;
    std::vector<sim::Json> boxes;
};

inline SaverStart startSaverOn(const std::string& folder, LocalDateTime now = kMatchDay) {
    sim::SimConfig config;
    config.folder = folder;
    config.start = now;
    sim::SimPlatform platform(config);
    FixtureSaverProgram program(platform);
    program.loadCatalogue();
    SaverStart seen;
    seen.catalogue = program.catalogue;
    for (const auto& e : platform.events())
        if (e["kind"].asString() == "messagebox") seen.boxes.push_back(e);
    return seen;
}

// Writes `head`, then `size` bytes of `fill` in chunks of a mebibyte, then `tail`.
void writeLargeFile(const std::string& path, const std::string& head, char fill, std::size_t size,
                    const std::string& tail);

}  // namespace fs::test
