// What a person sees when the saver starts on a folder: the boxes shown while the database
// loads, and the catalogue the rotation then draws from.
#pragma once

#include <string>
#include <vector>

#include "database/catalogue.h"
#include "support/program_on_sim.h"

namespace fs::test {

// A Saturday in the middle of the season, before the afternoon's kick-offs.
inline const LocalDateTime kMatchDay{2027, 1, 16, 12, 0, 0, 0};

struct SaverStart {
    MessageCatalogue catalogue;
    std::vector<sim::Json> boxes;
    bool windowShown = false;          // the saver window came up
    std::vector<std::string> shown;    // the messages of its first half minute
};

// What the saver start-up loads: the database, the built-in ads, the cursor at 1.
inline SaverStart loadAsTheSaverDoes(const std::string& folder, LocalDateTime now = kMatchDay) {
    sim::SimConfig config;
    config.folder = folder;
    config.start = now;
    ProgramOnSim run(config);
    run.program.loadCatalogue();
    SaverStart seen;
    seen.catalogue = run.program.catalogue;
    seen.boxes = run.events("messagebox");
    return seen;
}

// Starts the saver as the control panel does ("/s") and lets it run for half a minute.
inline SaverStart startSaverOn(const std::string& folder, LocalDateTime now = kMatchDay) {
    sim::SimConfig config;
    config.folder = folder;
    config.start = now;
    ProgramOnSim run(config);
    run.start("/s");
    run.runUntil(30000);
    SaverStart seen;
    seen.catalogue = run.program.catalogue;
    for (const auto& e : run.platform.events()) {
        const std::string& kind = e["kind"].asString();
        if (kind == "messagebox") seen.boxes.push_back(e);
        if (kind == "window") seen.windowShown = true;
        if (kind == "message") seen.shown.push_back(e["text"].asString());
    }
    return seen;
}

// Writes `head`, then `size` bytes of `fill` in chunks of a mebibyte, then `tail`.
void writeLargeFile(const std::string& path, const std::string& head, char fill, std::size_t size,
                    const std::string& tail);

}  // namespace fs::test
