// The composition of fixturesaver: the program-wide records and the two mode start-ups,
// wired to the entry routine. Every platform's main() and fixturesim run this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "database/catalogue.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "startup/settings_files.h"

namespace fs {

class SetupWindow;

class FixtureSaverProgram {
public:
    // `seed` starts the saver's random sequence (reseeds mix the time of day into it).
    explicit FixtureSaverProgram(Platform& platform, std::uint64_t seed = 1);
    ~FixtureSaverProgram();

    // The entry routine with this run's command text.
    void run(const std::string& commandText);

    // What the saver start-up does to the catalogue: load, built-in ads, cursor at 1.
    void loadCatalogue();

    SaverSettings settings;
    MessageCatalogue catalogue;

private:
    void startSaverMode();
    void startSettingsMode();

    Platform& platform_;
    std::uint64_t seed_;

    // The settings dialog while settings mode runs.
    std::unique_ptr<SetupWindow> setupWindow_;
};

}  // namespace fs
