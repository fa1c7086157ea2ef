// A settings-mode run of the whole program on the simulated platform, in a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "startup/paths.h"
#include "startup/product_identity.h"
#include "support/program_on_sim.h"
#include "support/temp_folder.h"

namespace fs::test {

class SettingsSession {
public:
    // `subfolder` places the program in a folder below the temporary one (created).
    explicit SettingsSession(const std::string& subfolder = {}) {
        folder_ = temp_.path();
        if (!subfolder.empty()) {
            folder_ = (std::filesystem::path(folder_) / subfolder).string();
            std::filesystem::create_directories(folder_);
        }
    }

    const std::string& folder() const { return folder_; }
    std::string file(const std::string& name) const { return fileInFolder(folder_, name); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    std::string config() const { return read(ProductIdentity::CONFIG_FILE); }

    // Runs the entry routine with the settings switch; the message boxes answer in turn.
    // `declineConsent`: the person refuses a started program's request for elevation.
    void start(std::deque<BoxAnswer> answers = {}, bool declineConsent = false) {
        sim::SimConfig config;
        config.folder = folder_;
        config.answers = std::move(answers);
        config.declineConsent = declineConsent;
        sim_ = std::make_unique<ProgramOnSim>(config);
        sim_->start("/c");
        ASSERT_EQ(sim_->platform.openForms().size(), 1u);
        dialog_ = sim_->platform.openForms().front();
    }

    void at(std::int64_t ms, const std::string& action) { sim_->at(ms, action); }
    void runUntil(std::int64_t ms) { ASSERT_TRUE(sim_->runUntil(ms)) << sim_->platform.lastError(); }

    sim::SimPlatform& platform() { return sim_->platform; }
    FixtureSaverProgram& program() { return sim_->program; }
    Form& dialog() { return *dialog_; }
    Element& control(const std::string& name) { return dialog_->element(name); }
    bool open() const { return dialog_->isOpen(); }

    std::vector<sim::Json> events(const std::string& kind) const { return sim_->events(kind); }

private:
    TempFolder temp_;
    std::string folder_;
    std::unique_ptr<ProgramOnSim> sim_;
    Form* dialog_ = nullptr;
};

}  // namespace fs::test
