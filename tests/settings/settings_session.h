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

#include "app/program.h"
#include "platform/sim/sim_platform.h"
#include "startup/identity.h"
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
    void start(std::deque<int> answers = {}) {
        sim::SimConfig config;
        config.folder = folder_;
        config.answers = std::move(answers);
        platform_ = std::make_unique<sim::SimPlatform>(config);
        program_ = std::make_unique<FixtureSaverProgram>(*platform_);
        program_->run("/c");
        platform_->entryReturned();
        ASSERT_EQ(platform_->openForms().size(), 1u);
        dialog_ = platform_->openForms().front();
    }

    void at(std::int64_t ms, const std::string& action) { platform_->schedule(ms, action); }
    void runUntil(std::int64_t ms) { ASSERT_TRUE(platform_->runUntil(ms)) << platform_->lastError(); }

    sim::SimPlatform& platform() { return *platform_; }
    FixtureSaverProgram& program() { return *program_; }
    Form& dialog() { return *dialog_; }
    Element& control(const std::string& name) { return dialog_->element(name); }
    bool open() const { return dialog_->isOpen(); }

    std::vector<sim::Json> events(const std::string& kind) const {
        std::vector<sim::Json> out;
        for (const auto& e : platform_->events())
            if (e["kind"].asString() == kind) out.push_back(e);
        return out;
    }

private:
    TempFolder temp_;
    std::string folder_;
    // The platform outlives the program, whose dialog tells it when it goes away.
    std::unique_ptr<sim::SimPlatform> platform_;
    std::unique_ptr<FixtureSaverProgram> program_;
    Form* dialog_ = nullptr;
};

}  // namespace fs::test
