// The start-on-idle dialog under Qt's offscreen platform: what it shows beside the desktop's
// blank delay, and what OK and Cancel leave in the choice file.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "idle/idle_choice.h"
#include "idle/linux/choice_dialog.h"
#include "support/temp_folder.h"

namespace fs::idle {
namespace {

std::string contents(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The notice is the one word-wrapped label that is not the lock screen's note.
QLabel* notice(ChoiceDialog& dialog) {
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (label->wordWrap() && !label->text().contains(QStringLiteral("lock"))) return label;
  return nullptr;
}

TEST(ChoiceDialog, OffersAWaitShorterThanTheDesktopsAndWarnsWhenItIsNot) {
  test::TempFolder folder;
  const std::string path = folder.file(idleChoiceFileName());
  ChoiceDialog dialog(QString::fromStdString(path), 300);
  auto* minutes = dialog.findChild<QSpinBox*>();
  ASSERT_NE(minutes, nullptr);
  EXPECT_EQ(minutes->value(), 4);
  ASSERT_NE(notice(dialog), nullptr);
  EXPECT_TRUE(notice(dialog)->isHidden());
  minutes->setValue(10);
  EXPECT_FALSE(notice(dialog)->isHidden());
  EXPECT_TRUE(notice(dialog)->text().contains(QStringLiteral("after 5 minutes")));
  dialog.findChild<QCheckBox*>()->setChecked(false);
  EXPECT_TRUE(notice(dialog)->isHidden());  // nothing to warn of when the saver never starts
  EXPECT_FALSE(minutes->isEnabled());
}

TEST(ChoiceDialog, OkSavesTheChoiceAndCancelLeavesTheFile) {
  test::TempFolder folder;
  // The user's settings folder does not exist yet on a first save.
  const std::string path = folder.path() + "/settings/" + idleChoiceFileName();
  {
    ChoiceDialog dialog(QString::fromStdString(path), std::nullopt);
    dialog.findChild<QSpinBox*>()->setValue(12);
    dialog.reject();
  }
  EXPECT_FALSE(std::ifstream(path).good());
  {
    ChoiceDialog dialog(QString::fromStdString(path), std::nullopt);
    dialog.findChild<QCheckBox*>()->setChecked(false);
    dialog.findChild<QSpinBox*>()->setValue(12);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(contents(path), formatIdleChoice(false, 12));
  ChoiceDialog again(QString::fromStdString(path), std::nullopt);
  EXPECT_FALSE(again.findChild<QCheckBox*>()->isChecked());
  EXPECT_EQ(again.findChild<QSpinBox*>()->value(), 12);
}

}  // namespace
}  // namespace fs::idle

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
