// Where the launcher and its choice dialog look for the choice file, and how they read GNOME's
// own blank delay: through a stand-in gsettings on PATH that answers as the real one does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "idle/linux/settings_places.h"
#include "support/temp_folder.h"

namespace fs::idle {
namespace {

// Sets an environment variable for one test, and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_.c_str(), old_->c_str(), 1); else ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

TEST(IdleSettingsFolder, FollowsTheBaseDirectoryRules) {
  struct Row {
    const char* configHome;
    const char* home;
    std::string folder;
  };
  const Row rows[] = {
      {"/cfg", "/home/ann", "/cfg/halmoor-fc-screensaver"},
      {nullptr, "/home/ann", "/home/ann/.config/halmoor-fc-screensaver"},
      {"", "/home/ann", "/home/ann/.config/halmoor-fc-screensaver"},
      {"relative/cfg", "/home/ann", "/home/ann/.config/halmoor-fc-screensaver"},  // invalid: ignored
      // As the saver's own rule: no absolute folder, no settings folder (and no choice file).
      {nullptr, nullptr, ""},
      {nullptr, "relative/home", ""},
      {"/cfg", nullptr, "/cfg/halmoor-fc-screensaver"},
  };
  for (const Row& row : rows) {
    const ScopedEnv config("XDG_CONFIG_HOME", row.configHome);
    const ScopedEnv home("HOME", row.home);
    const std::string context = std::string(row.configHome ? row.configHome : "(unset)") + ", " +
                                (row.home ? row.home : "(unset)");
    EXPECT_EQ(userSettingsFolder(), row.folder) << context;
    EXPECT_EQ(idleChoicePath(), row.folder.empty() ? "" : row.folder + "/halmoor_idle.ini") << context;
  }
}

class DesktopBlankDelay : public ::testing::Test {
 protected:
  void SetUp() override { path_.emplace("PATH", (folder_.string() + ":/usr/bin:/bin").c_str()); }
  void TearDown() override { path_.reset(); }
  // A gsettings that answers `script` (shell) when asked for GNOME's idle-delay, and fails else.
  void fakeGsettings(const std::string& script) {
    const std::filesystem::path program = folder_ / "gsettings";
    std::ofstream(program) << "#!/bin/sh\n"
                              "[ \"$*\" = 'get org.gnome.desktop.session idle-delay' ] || exit 1\n"
                           << script << "\n";
    ::chmod(program.c_str(), 0755);
  }

  test::TempFolder temp_;
  std::filesystem::path folder_ = temp_.path();
  std::optional<ScopedEnv> path_;
};

TEST_F(DesktopBlankDelay, IsReadOnGnomeAlone) {
  fakeGsettings("echo 'uint32 300'");
  struct Row {
    const char* desktop;
    std::optional<int> delay;
  };
  const Row rows[] = {{"GNOME", 300}, {"ubuntu:GNOME", 300}, {"gnome", 300}, {"KDE", std::nullopt},
                      {"XFCE", std::nullopt}, {nullptr, std::nullopt}};
  for (const Row& row : rows) {
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", row.desktop);
    EXPECT_EQ(desktopBlankDelaySeconds(), row.delay) << (row.desktop ? row.desktop : "(unset)");
  }
}

TEST_F(DesktopBlankDelay, TakesOnlyAWholeAnswer) {
  const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
  struct Row {
    const char* script;
    std::optional<int> delay;
  };
  const Row rows[] = {
      {"echo 'uint32 0'", 0},  // never blanks
      {"echo 'uint32 900'", 900},
      {"printf 'uint32 60'", 60},              // no line end
      {"echo 'uint32 300'; exit 1", std::nullopt},  // a failed run
      {"echo 'No such schema'", std::nullopt},
      {"echo 'uint32 30x'", std::nullopt},
      {"echo 'uint32 99999999999'", std::nullopt},
      {"echo", std::nullopt},
      {"echo 'uint32 120' >&2", std::nullopt},  // its errors are not its answer
  };
  for (const Row& row : rows) {
    fakeGsettings(row.script);
    EXPECT_EQ(desktopBlankDelaySeconds(), row.delay) << row.script;
  }
}

TEST_F(DesktopBlankDelay, AStuckSettingsServiceIsGivenUp) {
  // gsettings waits on the settings daemon; the launcher's start must not wait with it.
  fakeGsettings("echo 'uint32 300'; exec sleep 60");
  const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
  EXPECT_EQ(desktopBlankDelaySeconds(), std::nullopt);
}

TEST_F(DesktopBlankDelay, NoGsettingsIsNoDelay) {
  const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
  const ScopedEnv path("PATH", folder_.c_str());
  EXPECT_EQ(desktopBlankDelaySeconds(), std::nullopt);
}

}  // namespace
}  // namespace fs::idle
