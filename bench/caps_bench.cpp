// Memory of loading the database at the caps (tests/database/caps_database.h): what the load
// held at its peak and what the catalogue keeps, each as a ratio of the file's size. Every
// allocation of this program is counted (tests/reliability/allocation_counter.cpp), so these
// benchmarks live apart from the timed ones of portable_bench. bench/run.sh checks the budgets.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "database/caps_database.h"
#include "database/loader.h"
#include "platform/sim/sim_platform.h"
#include "startup/product_identity.h"
#include "support/temp_folder.h"

namespace fs {
namespace {

// A program folder with the database of `notes`, made once for the whole run.
struct CapsFolder {
    explicit CapsFolder(test::CapsNotes notes) : bytes(test::capsDatabase(notes).bytes()) {
        folder.write(ProductIdentity::DATABASE_FILE, bytes);
    }
    std::string bytes;
    test::TempFolder folder;
};

const CapsFolder& capsFolder(test::CapsNotes notes) {
    static const CapsFolder* longNotes = new CapsFolder(test::CapsNotes::Long);  // kept to the end
    static const CapsFolder* shortNotes = new CapsFolder(test::CapsNotes::Short);
    return notes == test::CapsNotes::Long ? *longNotes : *shortNotes;
}

// Loads a caps database as the saver does, counting the most held at once during the load and
// what the catalogue holds after it. Counters: held_peak_ratio and catalogue_ratio (each over
// the file's size), file_MB. With long notes each message carries its note again, so the
// catalogue may pass the file's size; with short ones each long line is kept exactly once.
void BM_LoadCapsDatabase(benchmark::State& state, test::CapsNotes notes) {
    const CapsFolder& caps = capsFolder(notes);
    const std::string folder = caps.folder.path();
    const double fileBytes = static_cast<double>(caps.bytes.size());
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
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["held_peak_ratio"] = static_cast<double>(peak) / fileBytes;
    state.counters["catalogue_ratio"] = static_cast<double>(kept) / fileBytes;
}
BENCHMARK_CAPTURE(BM_LoadCapsDatabase, long_notes, test::CapsNotes::Long)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCapsDatabase, short_notes, test::CapsNotes::Short)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fs

BENCHMARK_MAIN();
