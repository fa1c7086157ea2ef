// One message tick of the Linux build: showNextMessage on the Qt platform (offscreen) and the
// repaint it causes, on the sample database and on a message of 65,535 characters, the longest
// line a database may hold. Run by bench/run.sh with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <memory>
#include <string>

#include "database/builtin_ads.h"
#include "database/loader.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_platform.h"
#include "saver/random.h"
#include "saver/screen_saver_window.h"

namespace fs {
namespace {

// Counts the frames a window paints.
struct Frames final : QObject {
    int painted = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++painted;
        return false;
    }
};

struct QtTick {
    explicit QtTick(MessageCatalogue c) : catalogue(std::move(c)), window(platform, catalogue, random) {
        window.form.setWindowState(WindowState::Maximised);
        window.jokeLabel.setAlignment(Alignment::Centre);
        platform.showForm(window.form);
        window.jokeLabel.setVisible(true);
        w = platform.windowOf(window.form);
        // Past the first frame, which holds only the form's colour.
        for (int i = 0; i < 1000 && w && w->holdsElements(); ++i) QApplication::processEvents();
        if (w) w->installEventFilter(&frames);
    }
    // A tick and the frame it leads to, as the event loop would paint it: only where the
    // message was and where it is.
    void tick() {
        window.showNextMessage();
        QCoreApplication::sendPostedEvents(w, QEvent::UpdateRequest);
    }
    qt::QtPlatform platform{FS_ASSETS};
    MessageCatalogue catalogue;
    SaverRandom random{7};
    ScreenSaverWindow window;
    qt::FormWindow* w = nullptr;
    Frames frames;
};

MessageCatalogue sampleCatalogue() {
    qt::QtPlatform loader{FS_ASSETS};
    MessageCatalogue c;
    loadDatabase(loader, c);
    appendBuiltInAds(c);
    c.fixtureCursor = 1;
    return c;
}

// Ten different lines of 65,535 characters, so that a tick seldom meets the line it showed
// last (a line already laid out in the same font is not laid out again).
MessageCatalogue longestLines() {
    MessageCatalogue c;
    // Words of the sample's length, not one letter repeated: a real line breaks into words.
    const std::string words = "Halmoor FC vs Brackenholt Rovers - be loud, be proud! ";
    for (std::size_t i = 0; i < 10; ++i) {
        std::string line = std::to_string(i) + " ";
        while (line.size() < 65535) line += words.substr(i) + words.substr(0, i);
        line.resize(65535);
        c.fixtureMessages.push_back(line);
        c.adMessages.push_back(line);
    }
    c.fixtureCount = 10;
    c.triviaMessages = {c.fixtureMessages[3]};
    c.triviaCount = 1;
    c.adCount = 0;
    c.fixtureCursor = 1;
    return c;
}

void BM_QtTickSample(benchmark::State& state) {
    QtTick t(sampleCatalogue());
    for (int i = 0; i < 60; ++i) t.tick();  // every font and size met once, as in a running saver
    const int before = t.frames.painted;
    for (auto _ : state) t.tick();
    if (t.frames.painted == before) state.SkipWithError("the ticks painted no frame");
}
BENCHMARK(BM_QtTickSample)->Unit(benchmark::kMicrosecond);

void BM_QtTickLongestLine(benchmark::State& state) {
    QtTick t(longestLines());
    for (int i = 0; i < 60; ++i) t.tick();
    const int before = t.frames.painted;
    for (auto _ : state) t.tick();
    if (t.frames.painted == before) state.SkipWithError("the ticks painted no frame");
    if (t.window.jokeLabel.font().size != 1) state.SkipWithError("the line was not shrunk to the smallest size");
}
BENCHMARK(BM_QtTickLongestLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fs

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
