// The real program at 200% on an X server: Xft.dpi 192, as a desktop scaled to 200% sets it, or
// QT_SCALE_FACTOR=2 at the server's 96 DPI, on a 2048 x 1536 Xvfb. The settings dialog takes
// twice the pixels of its 10095 x 4875 twips at 96 DPI, and the saver covers the whole screen
// with its crest where its twips put it at 192 DPI.
// Run with the program's path as argument on such a server (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "child_process.h"
#include "x11_probe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string g_program;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

using fs::test::output;

// The size of the first window with this name, as "WIDTHxHEIGHT", once it shows (or "").
std::string sizeOf(const std::string& name, std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    do {
        std::istringstream ids(output("xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null"));
        std::string id;
        if (ids >> id) {
            const std::string geometry = output("xdotool getwindowgeometry " + id);
            const auto at = geometry.find("Geometry: ");
            if (at != std::string::npos) return geometry.substr(at + 10, geometry.find('\n', at) - at - 10);
        }
        std::this_thread::sleep_for(50ms);
    } while (Clock::now() < until);
    return "";
}

class AtTwoHundredPercent : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(g_program.empty()) << "give the path of fixturesaver";
        // Either way to 200%, not both: they multiply.
        const char* factor = std::getenv("QT_SCALE_FACTOR");
        const bool scaled = factor && std::string(factor) == "2";
        const bool dpi = output("xrdb -query").find("Xft.dpi:\t192") != std::string::npos;
        ASSERT_NE(scaled, dpi) << "run with Xft.dpi 192 or with QT_SCALE_FACTOR=2";
    }
};

TEST_F(AtTwoHundredPercent, TheDialogTakesTwiceThePixelsOfItsTwipsAtNinetySixDpi) {
    const pid_t dialog = fs::test::startProcess({g_program, "/c"});
    ASSERT_GT(dialog, 0);
    EXPECT_EQ(sizeOf("Halmoor FC Screensaver Setup", 5s), "1346x650");
    output("xdotool key Escape");
    const int status = fs::test::waitFor(dialog, 5s);
    if (status < 0) fs::test::stopProcess(dialog);
    EXPECT_EQ(status, 0);
}

TEST_F(AtTwoHundredPercent, TheSaverCoversTheScreenWithItsCrestWhereItsTwipsPutItAt192Dpi) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const auto started = Clock::now();
    const pid_t saver = fs::test::startProcess({g_program, "/s"});
    ASSERT_GT(saver, 0);
    EXPECT_EQ(sizeOf("Screensaver Main Form", 5s), "2048x1536");
    std::this_thread::sleep_until(started + 2500ms);  // past the splash
    // The crest (181 x 161 pixels of its own) is 2715 x 2415 twips: 362 x 322 device pixels at
    // 192 DPI, from (843, 77): one twentieth of the height down, centred. At 100% it would end
    // at x 602, y 199.
    // The crest's own lit columns and rows, from the image beside the program.
    const std::string image = g_program.substr(0, g_program.rfind('/')) + "/images/crest.png";
    const QImage crest(QString::fromStdString(image));
    ASSERT_EQ(crest.size(), QSize(181, 161)) << image;
    int litLeft = crest.width(), litRight = -1, litTop = crest.height();
    for (int y = 0; y < crest.height(); ++y)
        for (int x = 0; x < crest.width(); ++x)
            if ((crest.pixel(x, y) & 0xFFFFFF) != 0) {
                litLeft = std::min(litLeft, x);
                litRight = std::max(litRight, x);
                litTop = std::min(litTop, y);
            }
    // What is drawn in rows through the crest's box, on the screen.
    int first = 4096, last = -1, top = 4096;
    for (int y = 40; y < 420; y += 4) {
        const std::vector<std::uint32_t> row = fs::test::rootPixels(c, 700, y, 650);
        ASSERT_EQ(row.size(), 650u);
        for (int x = 0; x < 650; ++x)
            if (row[static_cast<std::size_t>(x)] != 0) {
                first = std::min(first, 700 + x);
                last = std::max(last, 700 + x);
                top = std::min(top, y);
            }
    }
    EXPECT_NEAR(first, 843 + 2 * litLeft, 3) << "the crest's left edge";
    EXPECT_NEAR(last, 843 + 2 * litRight + 1, 3) << "the crest's right edge";
    EXPECT_NEAR(top, 77 + 2 * litTop, 5) << "the crest's top";
    const std::vector<std::uint32_t> down = fs::test::rootPixels(c, 1024, 60, 1);
    EXPECT_EQ(down, std::vector<std::uint32_t>{0}) << "black above the crest";
    output("xdotool key a");  // not armed yet
    std::this_thread::sleep_until(started + 4s);
    ASSERT_EQ(fs::test::waitFor(saver, 0ms), -1);
    output("xdotool key a");
    const int status = fs::test::waitFor(saver, 3s);
    if (status < 0) fs::test::stopProcess(saver);
    EXPECT_EQ(status, 0);
    xcb_disconnect(c);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_program = argv[1];
    return RUN_ALL_TESTS();
}
