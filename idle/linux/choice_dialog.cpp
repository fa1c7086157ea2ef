/*
 * Shows the stored start-on-idle choice in a small form and writes it back when the user presses
 * OK. The constructor reads the choice once and fills the widgets from it; from then on the
 * widgets hold the state, and nothing reaches the file before accept(). Each change to the check
 * box or the minutes runs showNotice(), which words the hint about the desktop's own delay afresh.
 */
#include "idle/linux/choice_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "identity_values.h"
#include "idle/idle_choice.h"

namespace fs::idle {

ChoiceDialog::ChoiceDialog(QString choicePath, std::optional<int> desktopDelaySeconds, QWidget* parent)
    : QDialog(parent), path_(std::move(choicePath)), desktopDelay_(desktopDelaySeconds) {
  setWindowTitle(QStringLiteral(FS_ID_SCREENSAVER_NAME ": Start When Idle"));
  const IdleChoice choice = readIdleChoice(path_.toStdString(), desktopDelay_);

  startOnIdle_ = new QCheckBox(tr("Start the screensaver when the computer is idle"), this);
  startOnIdle_->setChecked(choice.startOnIdle);
  minutes_ = new QSpinBox(this);
  // The range has to come before the value: a spin box clamps to its current range, which is 0 to
  // 99 by default.
  minutes_->setRange(kMinWaitMinutes, kMaxWaitMinutes);
  minutes_->setSuffix(tr(" min"));
  // Whole minutes only: 300 seconds shows as 5, and so would 330.
  minutes_->setValue(choice.waitSeconds / 60);
  minutes_->setEnabled(choice.startOnIdle);
  notice_ = new QLabel(this);
  notice_->setWordWrap(true);
  auto* lockNote = new QLabel(tr("The desktop's own blank and lock screens still come at their own delays."), this);
  lockNote->setWordWrap(true);

  auto* form = new QFormLayout;
  form->addRow(tr("Start after:"), minutes_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(startOnIdle_);
  layout->addLayout(form);
  layout->addWidget(notice_);
  layout->addWidget(lockNote);
  layout->addWidget(buttons);

  // Connected after the widgets have their first values, so filling them fires none of these
  // slots. That is why the enabled state is set by hand above and showNotice() is called once
  // below.
  connect(startOnIdle_, &QCheckBox::toggled, minutes_, &QWidget::setEnabled);
  connect(startOnIdle_, &QCheckBox::toggled, this, &ChoiceDialog::showNotice);
  connect(minutes_, &QSpinBox::valueChanged, this, &ChoiceDialog::showNotice);
  connect(buttons, &QDialogButtonBox::accepted, this, &ChoiceDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ChoiceDialog::reject);
  showNotice();
}

// An empty text also hides the label, so it leaves no gap in the layout.
void ChoiceDialog::showNotice() {
  const std::string text =
      startOnIdle_->isChecked() ? desktopDelayNotice(minutes_->value(), desktopDelay_) : std::string();
  notice_->setText(QString::fromStdString(text));
  notice_->setVisible(!text.empty());
}

// A failed save keeps the dialog open with the user's input, since QDialog::accept() is reached
// only after a successful write.
void ChoiceDialog::accept() {
  QDir().mkpath(QFileInfo(path_).path());
  if (!writeIdleChoice(path_.toStdString(), startOnIdle_->isChecked(), minutes_->value())) {
    QMessageBox::warning(this, windowTitle(), tr("The choice could not be saved in %1.").arg(path_));
    return;
  }
  QDialog::accept();
}

}  // namespace fs::idle
