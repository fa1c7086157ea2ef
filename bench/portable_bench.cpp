// Speed of the portable code on the simulated platform. The budgets are checked by
// bench/run.sh against the medians, not here.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "database/builtin_ads.h"
#include "database/database_text.h"
#include "database/loader.h"
#include "database/version.h"
#include "platform/sim/sim_platform.h"
#include "saver/screen_saver_window.h"
#include "settings/setup_window.h"
#include "startup/product_identity.h"
#include "support/program_on_sim.h"
#include "support/temp_folder.h"

namespace fs {
namespace {

using ID = ProductIdentity;

// The day the full database is loaded on: two of its fixtures have passed.
const LocalDateTime kDay{2027, 1, 16, 10, 0, 0, 0};

// Every list at its capacity: 10 special fixtures, 100 fixture entries (98 current fixtures,
// each with a note, and the two out-of-date warnings of the 2 past ones), 99 trivia lines and
// 99 ads, each terminator on top.
std::string fullDatabase() {
    test::DatabaseText db;
    for (int i = 1; i <= 10; ++i)
        db.specials.push_back({"Halmoor FC vs Rival " + std::to_string(i), "Special fixture note number " + std::to_string(i)});
    db.fixtures.push_back({"2 January 2027", "League", "Halmoor FC vs Rival 1", "15:00"});
    db.fixtures.push_back({"9 January 2027", "Cup", "Rival 2 vs Halmoor FC", "15:00"});
    for (int i = 0; i < 98; ++i) {
        const int day = 16 + i % 12, month = 1 + i / 12;
        db.fixtures.push_back({std::to_string(day) + "/" + std::to_string(month) + "/2027", "League",
                               "Halmoor FC vs Rival " + std::to_string(i % 10 + 1), i % 2 ? "15:00" : "7:45 PM"});
    }
    db.trivia.clear();
    for (int i = 1; i <= 99; ++i)
        db.trivia.push_back("Trivia number " + std::to_string(i) + ": Halmoor FC have played at Fellside Park since 1903.");
    db.ads.clear();
    for (int i = 1; i <= 99; ++i) db.ads.push_back("Advertisement number " + std::to_string(i) + " - Tanner's Bakery");
    return db.bytes();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A program folder made once for the whole run.
const test::TempFolder& folderWith(const std::string& databaseBytes) {
    auto* folder = new test::TempFolder;  // kept to the end of the process
    folder->write(ID::DATABASE_FILE, databaseBytes);
    return *folder;
}

const test::TempFolder& fullFolder() {
    static const test::TempFolder& f = folderWith(fullDatabase());
    return f;
}

const test::TempFolder& sampleFolder() {
    static const test::TempFolder& f = folderWith(readFile(FS_SAMPLE_DATABASE));
    return f;
}

sim::SimConfig configFor(const std::string& folder) {
    sim::SimConfig config;
    config.folder = folder;
    config.start = kDay;
    return config;
}

void BM_LoadFullDatabase(benchmark::State& state) {
    sim::SimPlatform platform(configFor(fullFolder().path()));
    for (auto _ : state) {
        MessageCatalogue catalogue;
        loadDatabase(platform, catalogue);
        benchmark::DoNotOptimize(catalogue.fixtureCount);
        if (catalogue.fixtureCount != 100 || catalogue.triviaCount != 100 || catalogue.adCount != 100 ||
            catalogue.specialCount != 10) {
            state.SkipWithError("the full database did not load full");
            break;
        }
    }
}
BENCHMARK(BM_LoadFullDatabase)->Unit(benchmark::kMicrosecond);

// A shown saver window over `catalogue`, for ticks of the rotation called directly.
struct TickBench {
    explicit TickBench(MessageCatalogue c) : catalogue(std::move(c)), window(platform, catalogue, random) {
        platform.showForm(window.form);
    }
    sim::SimPlatform platform;
    MessageCatalogue catalogue;
    SaverRandom random{7};
    ScreenSaverWindow window;
};

// Every message so long that it is wider than the window at every size: each tick shrinks it
// from its drawn size all the way down to the smallest.
MessageCatalogue unfittableCatalogue() {
    MessageCatalogue c;
    const std::string wide(2000, 'W');
    for (int i = 0; i < 3; ++i) c.fixtureMessages.push_back(wide + std::to_string(i));
    c.fixtureCount = 3;
    c.triviaMessages = {wide + "t", "End Trivia"};
    c.triviaCount = 2;
    c.adMessages = {wide + "a", "End Ads"};
    c.adCount = 2;
    for (int i = 0; i < 3; ++i) c.adMessages.push_back(wide + "b" + std::to_string(i));
    c.fixtureCursor = 1;
    return c;
}

void BM_RotationTickWorstShrink(benchmark::State& state) {
    TickBench b(unfittableCatalogue());
    for (auto _ : state) {
        b.window.showNextMessage();
        benchmark::DoNotOptimize(b.window.jokeLabel.width());
    }
    if (b.window.jokeLabel.font().size != 1) state.SkipWithError("the message was not shrunk to the smallest size");
}
BENCHMARK(BM_RotationTickWorstShrink)->Unit(benchmark::kMicrosecond);

void BM_RotationTickSample(benchmark::State& state) {
    sim::SimPlatform loader(configFor(sampleFolder().path()));
    MessageCatalogue c;
    loadDatabase(loader, c);
    appendBuiltInAds(c);
    c.fixtureCursor = 1;
    TickBench b(std::move(c));
    for (auto _ : state) {
        b.window.showNextMessage();
        benchmark::DoNotOptimize(b.window.jokeLabel.width());
    }
}
BENCHMARK(BM_RotationTickSample)->Unit(benchmark::kMicrosecond);

// OK with a valid delay: read the number, write the config file beside the program, close.
void BM_SettingsOk(benchmark::State& state) {
    test::TempFolder folder;
    sim::SimPlatform platform(configFor(folder.path()));
    SaverSettings settings;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<SetupWindow> dialog = startSettingsMode(platform, settings);
        dialog->form().element("Text1").setText("12");
        state.ResumeTiming();
        dialog->onOk();
        state.PauseTiming();
        if (dialog->form().isOpen()) state.SkipWithError("OK did not close the dialog");
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettingsOk)->Unit(benchmark::kMicrosecond);

void BM_ReadDatabaseVersion(benchmark::State& state) {
    const std::string folder = sampleFolder().path();
    for (auto _ : state) {
        const std::int16_t v = readDatabaseVersion(folder);
        benchmark::DoNotOptimize(v);
        if (v != 3) state.SkipWithError("the sample's version did not read");
    }
}
BENCHMARK(BM_ReadDatabaseVersion)->Unit(benchmark::kMicrosecond);

// The whole saver on the sample database for 24 simulated hours: start-up, 11,500 messages
// and 1,440 promotion panels, with the simulated platform recording every event.
void BM_SaverDay(benchmark::State& state) {
    for (auto _ : state) {
        test::ProgramOnSim run(configFor(sampleFolder().path()), 1);
        run.start("/s");
        run.runUntil(24LL * 3600 * 1000);
        if (run.platform.ended() || run.platform.events().size() < 10000)
            state.SkipWithError("the saver did not run the day");
    }
}
BENCHMARK(BM_SaverDay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace fs

BENCHMARK_MAIN();
