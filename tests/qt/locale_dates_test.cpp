// The loader on the Qt platform under the locale the test is started with (LC_ALL): the date
// and kick-off lines written in that locale's own short forms read, as a person there writes them.
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/program.h"
#include "database/database_text.h"
#include "platform/qt/qt_platform.h"
#include "support/locale_forms.h"
#include "support/temp_folder.h"

namespace fs::test {
namespace {

const LocaleForm* formOfTheTestsLocale() {
    const char* lcAll = std::getenv("LC_ALL");
    if (!lcAll) return nullptr;
    const std::string name = lcAll;
    for (const LocaleForm& l : kQtLocaleForms)
        if (name.rfind(l.locale, 0) == 0) return &l;
    return nullptr;
}

TEST(RegionalForms, TheLoaderReadsTheLocalesOwnShortDateAndTime) {
    const LocaleForm* l = formOfTheTestsLocale();
    ASSERT_NE(l, nullptr) << "LC_ALL names none of the table's locales";
    // The C library has the locale (Qt took it at start), and Qt gives the table's patterns.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), std::getenv("LC_ALL"));
    EXPECT_EQ(QLocale::system().dateFormat(QLocale::ShortFormat).toStdString(), l->datePattern);
    EXPECT_EQ(QLocale::system().timeFormat(QLocale::ShortFormat).toStdString(), l->timePattern);

    TempFolder folder;
    DatabaseText db;
    FixtureLines fixture;
    fixture.date = l->dateText;
    fixture.kickOff = l->timeText;
    db.fixtures = {fixture};
    std::ofstream(folder.file("halmoor.sdf"), std::ios::binary) << db.bytes();

    qt::QtPlatform platform(folder.path());
    FixtureSaverProgram program(platform, 1);
    QString box;  // a failed load shows its error box: note it, and close it
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&box] {
        if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box = shown->text();
            shown->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(50);
    program.loadCatalogue();
    closer.stop();
    EXPECT_TRUE(box.isEmpty()) << box.toStdString();
    ASSERT_EQ(program.catalogue.fixtureCount, 1);
    EXPECT_EQ(program.catalogue.fixtureMessages[0], std::string("League - Thursday, ") + l->dateText +
                                                        "\r\nHalmoor FC vs Yarrowby United - K/O: " + l->timeText);
}

}  // namespace
}  // namespace fs::test
