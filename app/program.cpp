/*
 * Joins the entry routine to the two mode start-ups and keeps the window each one returns in a
 * member, so that it outlives the call.
 */
#include "app/program.h"

#include "saver/saver_mode.h"
#include "settings/setup_window.h"
#include "startup/entry.h"

namespace fs {

FixtureSaverProgram::FixtureSaverProgram(Platform& platform, std::uint64_t seed)
    : random(seed), platform_(platform) {}

// Defined here because the header only forward-declares the window classes, and unique_ptr needs
// the complete types to delete them.
FixtureSaverProgram::~FixtureSaverProgram() = default;

void FixtureSaverProgram::run(const std::string& commandText) {
    entryRoutine(platform_, settings, commandText,
                 ModeStartups{[this] { startSaverMode(); }, [this] { startSettingsMode(); }});
}

void FixtureSaverProgram::runSaverMode() {
    saverWindow = fs::startSaverMode(platform_, settings, catalogue, random, /*inHostWindow=*/true);
}

void FixtureSaverProgram::loadCatalogue() { loadSaverCatalogue(platform_, catalogue); }

void FixtureSaverProgram::startSaverMode() {
    // The fs:: is needed: the bare name would find this member, which takes no arguments.
    saverWindow = fs::startSaverMode(platform_, settings, catalogue, random);
}

void FixtureSaverProgram::startSettingsMode() { setupWindow_ = fs::startSettingsMode(platform_, settings); }

}  // namespace fs
