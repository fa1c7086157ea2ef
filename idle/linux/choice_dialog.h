#pragma once
// The start-on-idle choice as a small dialog, started from the desktop's settings menu. It reads
// and writes the choice file alone; the running launcher notices the change itself.
#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace fs::idle {

class ChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  // `desktopDelaySeconds`: the desktop's own blank delay, where it could be read.
  ChoiceDialog(QString choicePath, std::optional<int> desktopDelaySeconds, QWidget* parent = nullptr);

  void accept() override;

 private:
  void showNotice();

  QString path_;
  std::optional<int> desktopDelay_;
  QCheckBox* startOnIdle_;
  QSpinBox* minutes_;
  QLabel* notice_;
};

}  // namespace fs::idle
