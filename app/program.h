// The composition of fixturesaver: the program-wide records and the two mode start-ups,
// wired to the entry routine. Every platform's main() and fixturesim run this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "database/catalogue.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "saver/random.h"
#include "startup/settings_files.h"

namespace fs {

class ScreenSaverWindow;
class SetupWindow;

class FixtureSaverProgram {
public:
    // `seed` starts the saver's random sequence (reseeds mix the time of day into it).
    explicit FixtureSaverProgram(Platform& platform, std::uint64_t seed = 1);
    ~FixtureSaverProgram();

    // The entry routine with this run's command text.
    void run(const std::string& commandText);
    // Saver mode straight away, for a host that starts the saver itself (XScreenSaver): no
    // command line to read and no single-instance test; the layout fits the host's window.
    void runSaverMode();

    // The saver start-up's catalogue step alone (loadSaverCatalogue), for a run that only
    // wants the messages.
    void loadCatalogue();

    SaverSettings settings;
    MessageCatalogue catalogue;
    // The one sequence of the rotation and the promotion panels.
    SaverRandom random;
    // Saver mode's window, from its start-up to the end of the program.
    std::unique_ptr<ScreenSaverWindow> saverWindow;

private:
    void startSaverMode();
    void startSettingsMode();

    Platform& platform_;

    // The settings dialog while settings mode runs.
    std::unique_ptr<SetupWindow> setupWindow_;
};

}  // namespace fs
