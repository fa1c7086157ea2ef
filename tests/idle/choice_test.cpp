// The user's choice file: what each text means, the default wait beside the desktop's blank
// delay, the notice, and a save that fails keeping the old choice.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "idle/idle_choice.h"
#include "support/temp_folder.h"

namespace fs::idle {
namespace {

struct TextRow {
  const char* text;
  std::optional<int> desktopDelay;
  bool on;
  int waitMinutes;
};

TEST(IdleChoiceText, ReadsEachForm) {
  const TextRow rows[] = {
      {"", std::nullopt, true, 5},
      {"", 300, true, 4},  // GNOME's own default blank delay is five minutes
      {"", 90, true, 1},
      {"", 60, true, 1},  // no whole minute is shorter
      {"", 0, true, 5},   // never blanks
      {"", 1800, true, 5},
      {"start-on-idle=no\n", std::nullopt, false, 5},
      {"start-on-idle = Off\r\nwait-minutes = 12\r\n", 300, false, 12},
      {"wait-minutes=0\n", std::nullopt, true, 1},
      {"wait-minutes=999\n", std::nullopt, true, 120},
      {"wait-minutes=-3\nstart-on-idle=maybe\n", 300, true, 4},
      {"wait-minutes=7.5\n", std::nullopt, true, 5},
      {"# wait-minutes=9\nwait-minutes\n", std::nullopt, true, 5},
      {"WAIT-MINUTES=15\nstart-on-idle=yes\n", std::nullopt, true, 15},
  };
  for (const TextRow& row : rows) {
    const IdleChoice choice = parseIdleChoice(row.text, row.desktopDelay);
    EXPECT_EQ(choice.startOnIdle, row.on) << row.text;
    EXPECT_EQ(choice.waitSeconds, row.waitMinutes * 60) << row.text << " delay " << row.desktopDelay.value_or(-1);
  }
}

TEST(IdleChoiceText, WhatIsWrittenReadsBack) {
  for (bool on : {true, false})
    for (int minutes : {1, 4, 120}) {
      const IdleChoice back = parseIdleChoice(formatIdleChoice(on, minutes), 120);
      EXPECT_EQ(back.startOnIdle, on);
      EXPECT_EQ(back.waitSeconds, minutes * 60);
    }
}

TEST(IdleChoiceNotice, OnlyWhenTheDesktopBlanksFirst) {
  EXPECT_EQ(desktopDelayNotice(5, std::nullopt), "");
  EXPECT_EQ(desktopDelayNotice(5, 0), "");
  EXPECT_EQ(desktopDelayNotice(4, 300), "");
  EXPECT_NE(desktopDelayNotice(5, 300).find("after 5 minutes"), std::string::npos);
  EXPECT_NE(desktopDelayNotice(10, 30).find("after 30 seconds"), std::string::npos);
  EXPECT_NE(desktopDelayNotice(2, 60).find("after 1 minute "), std::string::npos);
}

class IdleChoiceFile : public ::testing::Test {
 protected:
  test::TempFolder temp;
  std::filesystem::path folder = temp.path();
  std::string path = (folder / idleChoiceFileName()).string();
};

TEST_F(IdleChoiceFile, MissingIsTheDefaultAndASaveReadsBack) {
  EXPECT_EQ(readIdleChoice(path, 600).waitSeconds, 5 * 60);
  ASSERT_TRUE(writeIdleChoice(path, false, 9));
  const IdleChoice back = readIdleChoice(path, 600);
  EXPECT_FALSE(back.startOnIdle);
  EXPECT_EQ(back.waitSeconds, 9 * 60);
  // Only the choice is left in the folder: no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(IdleChoiceNoFolder, WithoutASettingsFolderNothingIsSaved) {
  test::TempFolder working;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(working.path());
  const bool saved = writeIdleChoice("", false, 8);
  std::filesystem::current_path(before);
  EXPECT_FALSE(saved);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(working.path()), {}), 0)
      << "a file was left in the working folder";
  EXPECT_EQ(readIdleChoice("", std::nullopt).waitSeconds, 5 * 60);
}

TEST_F(IdleChoiceFile, AFailedSaveKeepsTheOldChoice) {
  ASSERT_TRUE(writeIdleChoice(path, true, 3));
  // A folder that takes no new file (the superuser's rights ignore modes, so make it a file's
  // sibling that cannot exist: the temporary file's folder is gone).
  const std::string elsewhere = (folder / "gone" / idleChoiceFileName()).string();
  EXPECT_FALSE(writeIdleChoice(elsewhere, false, 8));
  EXPECT_FALSE(std::filesystem::exists(folder / "gone")) << "a failed save made a folder";
  EXPECT_EQ(readIdleChoice(path, std::nullopt).waitSeconds, 3 * 60);
  // Renaming over what stands at the name fails after the temporary file was written: what
  // stood there is kept whole, and the temporary file is removed again.
  std::filesystem::create_directory(folder / "taken");
  std::filesystem::create_directory(folder / "taken" / "x");
  EXPECT_FALSE(writeIdleChoice((folder / "taken").string(), false, 8));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken" / "x")) << "a failed save lost what stood at its name";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

}  // namespace
}  // namespace fs::idle
