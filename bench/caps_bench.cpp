// Memory of loading the database at the caps (tests/database/caps_database.h): what the load
// held at its peak and what the catalogue keeps, each as a ratio of the file's size. Every
// allocation of this program is counted (tests/reliability/allocation_counter.cpp), so these
// benchmarks live apart from the timed ones of portable_bench. bench/run.sh checks the budgets.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "database/caps_database.h"
#include "database/loader.h"
#include "platform/sim/sim_platform.h"
#include "startup/identity.h"
#include "support/temp_folder.h"

namespace fs {
namespace {

const test::TempFolder& capsFolder() {
    static const test::TempFolder& folder = [] () -> const test::TempFolder& {
        auto* f = new test::TempFolder;  // kept to the end of the process
        f->write(ProductIdentity::DATABASE_FILE, test::capsDatabase().bytes());
        return *f;
    }();
    return folder;
}

double capsFileBytes() {
    static const double bytes = static_cast<double>(test::capsDatabase().bytes().size());
    return bytes;
}

// Loads the caps database as the saver does, counting the most held at once during the load and
// what the catalogue holds after it. Counters: held_peak_ratio and catalogue_ratio (each over
// the file's size), file_MB.
void BM_LoadCapsDatabase(benchmark::State& state) {
    const std::string folder = capsFolder().path();
    sim::SimConfig config;
    config.folder = folder;
    config.start = LocalDateTime{2027, 1, 16, 10, 0, 0, 0};
    sim::SimPlatform platform(config);
    std::size_t peak = 0;
    std::ptrdiff_t kept = 0;
    for (auto _ : state) {
        test::AllocationPeak counted;
        {
            MessageCatalogue catalogue;
            loadDatabase(platform, catalogue);
            peak = counted.bytes();
            kept = counted.heldNow();
            benchmark::DoNotOptimize(catalogue.fixtureCount);
            if (catalogue.fixtureCount != 100 || catalogue.triviaCount != 100 || catalogue.adCount != 100 ||
                catalogue.specialCount != 10) {
                state.SkipWithError("the caps database did not load full");
                break;
            }
        }
    }
    state.counters["file_MB"] = capsFileBytes() / 1e6;
    state.counters["held_peak_ratio"] = static_cast<double>(peak) / capsFileBytes();
    state.counters["catalogue_ratio"] = static_cast<double>(kept) / capsFileBytes();
}
BENCHMARK(BM_LoadCapsDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fs

BENCHMARK_MAIN();
