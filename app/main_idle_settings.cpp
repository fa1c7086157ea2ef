// fixturesaver-idle-settings: the start-on-idle choice, from the desktop's settings menu.
#include <QApplication>

#include "idle/linux/choice_dialog.h"
#include "idle/linux/settings_places.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  fs::idle::ChoiceDialog dialog(QString::fromStdString(fs::idle::idleChoicePath()), fs::idle::desktopBlankDelaySeconds());
  dialog.show();
  return app.exec();
}
