// A fresh Qt platform for each test, on a temporary program folder that holds the images.
#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/form.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_platform.h"
#include "support/temp_folder.h"

namespace fs::test {

class QtPlatformTest : public ::testing::Test {
protected:
    QtPlatformTest() {
        QDir().mkpath(QString::fromStdString(folder.file("images")));
        QImage crest(181, 161, QImage::Format_RGB32);
        crest.fill(Qt::darkRed);
        crest.save(QString::fromStdString(folder.file("images/crest.png")));
        platform = std::make_unique<qt::QtPlatform>(folder.path());
    }
    ~QtPlatformTest() override {
        const bool ended = platform && platform->ended();
        platform.reset();
        if (ended) {
            // The end of the program stops every later event loop until the application's
            // own loop has run once; let it, so the next test starts afresh.
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QApplication::exec();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    qt::FormWindow& windowOf(const Form& form) {
        qt::FormWindow* w = platform->windowOf(form);
        if (!w) throw std::runtime_error("form has no window");
        return *w;
    }
    // The window of a shown form once its elements are drawn: a window that paints itself shows
    // only the form's colour in its first frame.
    qt::FormWindow& drawnWindowOf(const Form& form) {
        qt::FormWindow& w = windowOf(form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.holdsElements(); }, 5000));
        return w;
    }
    // The window-system side of a shown form, where the input of a person arrives.
    QWindow* handleOf(const Form& form) { return windowOf(form).windowHandle(); }
    QPoint pixelOf(const Form& form, double x, double y) {
        const qt::TwipsScale& s = windowOf(form).scale();
        return QPoint(static_cast<int>(x / s.x), static_cast<int>(y / s.y));
    }

    TempFolder folder;
    std::unique_ptr<qt::QtPlatform> platform;
};

#ifdef FIXTURESAVER_ASSETS
// The program folder as installed: the sample database and the real images beside it.
class InstalledFolderTest : public QtPlatformTest {
protected:
    InstalledFolderTest() {
        namespace stdfs = std::filesystem;
        const stdfs::path assets(FIXTURESAVER_ASSETS);
        stdfs::copy_file(assets / "halmoor.sdf", folder.file("halmoor.sdf"));
        for (const auto& image : stdfs::directory_iterator(assets / "images"))
            stdfs::copy_file(image.path(), stdfs::path(folder.file("images")) / image.path().filename(),
                             stdfs::copy_options::overwrite_existing);
        platform = std::make_unique<qt::QtPlatform>(folder.path());
    }
};
#endif

}  // namespace fs::test
