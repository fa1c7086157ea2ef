// The whole program on the simulated platform: what every suite that runs fixturesaver
// end to end starts from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/sim/sim_platform.h"

namespace fs::test {

class ProgramOnSim {
public:
    explicit ProgramOnSim(sim::SimConfig config = {}, std::uint64_t seed = 1)
        : platform(std::move(config)), program(platform, seed) {}

    // The entry routine with `commandText`; `meanwhile` runs before the entry routine is told to
    // have returned (a test puts its own catalogue in place there).
    void start(const std::string& commandText, const std::function<void()>& meanwhile = {}) {
        program.run(commandText);
        finishEntry(meanwhile);
    }
    // Saver mode as a host (XScreenSaver) starts it.
    void startInHostWindow(const std::function<void()>& meanwhile = {}) {
        program.runSaverMode();
        finishEntry(meanwhile);
    }

    void at(std::int64_t ms, const std::string& action) { platform.schedule(ms, action); }
    // False when the simulation stopped on a fault (platform.lastError() says which).
    bool runUntil(std::int64_t ms) { return platform.runUntil(ms); }

    std::vector<sim::Json> events(const std::string& kind) const {
        std::vector<sim::Json> found;
        for (const auto& e : platform.events())
            if (e["kind"].asString() == kind) found.push_back(e);
        return found;
    }
    std::vector<std::int64_t> times(const std::string& kind) const {
        std::vector<std::int64_t> t;
        for (const auto& e : events(kind)) t.push_back(static_cast<std::int64_t>(e["t"].asNumber()));
        return t;
    }

    sim::SimPlatform platform;  // declared first: it outlives the program's forms
    FixtureSaverProgram program;

private:
    void finishEntry(const std::function<void()>& meanwhile) {
        if (meanwhile) meanwhile();
        platform.entryReturned();
    }
};

}  // namespace fs::test
