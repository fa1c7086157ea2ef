// fixturesaver as XScreenSaver starts it, on a real X server: given a window of ours through
// XSCREENSAVER_WINDOW (or -window-id), it draws the saver into that window, leaves the pointer
// and input alone, and runs until it is killed. Run under xvfb-run with the program's path.
#include <gtest/gtest.h>

#include "child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string g_program;
using Clock = std::chrono::steady_clock;

// The program with XSCREENSAVER_WINDOW set to `hostVariable` (unset when empty).
pid_t start(const std::vector<std::string>& args, const std::string& hostVariable) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XSCREENSAVER_WINDOW=", 20) != 0) env.emplace_back(*e);
    if (!hostVariable.empty()) env.push_back("XSCREENSAVER_WINDOW=" + hostVariable);
    return fs::test::startProcess(args, env);
}

using fs::test::waitFor;

void stop(pid_t pid) { fs::test::stopProcess(pid); }

std::string hex(xcb_window_t w) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", w);
    return text;
}

// The window's picture as the screen shows it (what lies inside it included), one grey byte a pixel.
std::vector<unsigned char> screenshot(xcb_window_t w) {
    std::vector<unsigned char> pixels;
    const std::string command = "import -window " + hex(w) + " -depth 8 gray:- 2>/dev/null";
    if (FILE* p = popen(command.c_str(), "r")) {
        unsigned char buf[65536];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) pixels.insert(pixels.end(), buf, buf + n);
        pclose(p);
    }
    return pixels;
}

struct Shades {
    std::size_t black = 0, white = 0, other = 0, all = 0;
};

Shades shadesOf(const std::vector<unsigned char>& pixels) {
    Shades s;
    s.all = pixels.size();
    for (unsigned char v : pixels) (v < 16 ? s.black : v > 240 ? s.white : s.other)++;
    return s;
}

int childCount(xcb_connection_t* c, xcb_window_t w) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
        xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
    return reply ? xcb_query_tree_children_length(reply.get()) : -1;
}

bool pointerBlank(xcb_connection_t* c) {
    std::unique_ptr<xcb_xfixes_get_cursor_image_reply_t, decltype(&std::free)> reply(
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr), &std::free);
    if (!reply) return true;
    const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
    const int count = xcb_xfixes_get_cursor_image_cursor_image_length(reply.get());
    for (int i = 0; i < count; ++i)
        if (pixels[i] >> 24) return false;
    return true;
}

// A white window of our own standing in for XScreenSaver's, with the pointer over it.
class HostWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(g_program.empty()) << "give the path of fixturesaver";
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        c = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(c), 0);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        const std::uint32_t values[] = {screen->white_pixel};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 100, 80, kWidth, kHeight, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(c, window);
        std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
        xcb_warp_pointer(c, XCB_NONE, window, 0, 0, 0, 0, kWidth / 2, kHeight / 2);
        xcb_flush(c);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    void TearDown() override {
        if (saver > 0) stop(saver);
        if (c) xcb_disconnect(c);
    }

    // Waits until the saver's black fills most of the window; the last picture taken.
    Shades waitForSaver() {
        Shades s;
        const auto until = Clock::now() + std::chrono::seconds(8);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            s = shadesOf(screenshot(window));
        } while (s.black * 2 < s.all && Clock::now() < until);
        return s;
    }

    static constexpr std::uint16_t kWidth = 640, kHeight = 400;
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    pid_t saver = -1;
};

TEST_F(HostWindow, IsWhiteBeforeTheSaverStarts) {
    const Shades s = shadesOf(screenshot(window));
    ASSERT_EQ(s.all, std::size_t{kWidth} * kHeight) << "import gives the window's picture";
    EXPECT_EQ(s.white, s.all);
}

TEST_F(HostWindow, TheSaverDrawsIntoItAndLeavesPointerInputAndEndingToTheHost) {
    const auto started = Clock::now();
    saver = start({g_program, "-root"}, hex(window));
    ASSERT_GT(saver, 0);
    const Shades s = waitForSaver();
    EXPECT_GT(s.black * 2, s.all) << "the saver's black background fills the window";
    EXPECT_GT(s.other, 1000u) << "the splash panel shows on it";
    EXPECT_LT(s.white, s.all / 100) << "nothing of the window is left bare";
    EXPECT_EQ(childCount(c, window), 1) << "the saver's window lies inside the host's, not over it";
    EXPECT_FALSE(pointerBlank(c)) << "the pointer is the host's to hide";

    // Past the time the saver arms its exit rule, a key and a movement end nothing.
    std::this_thread::sleep_until(started + std::chrono::milliseconds(4500));
    // The window is lower than the layout needs: the crest and the portraits shrank to end
    // above the bottom quarter, which the message has to itself. A portrait at full size would
    // reach down into it as a block of colour far wider than any run of a text's pixels.
    const std::vector<unsigned char> shown = screenshot(window);
    ASSERT_EQ(shown.size(), std::size_t{kWidth} * kHeight);
    int widestRun = 0;
    for (int y = kHeight * 3 / 4 + 4; y < kHeight; ++y)
        for (int x = 0, run = 0; x < kWidth; ++x) {
            run = shown[static_cast<std::size_t>(y) * kWidth + x] >= 16 ? run + 1 : 0;
            widestRun = std::max(widestRun, run);
        }
    EXPECT_LT(widestRun, 110) << "a picture reaches into the message's bottom quarter";
    ASSERT_EQ(waitFor(saver, std::chrono::milliseconds(0)), -1);
    ASSERT_EQ(std::system("xdotool mousemove_relative 40 30 key a 2>/dev/null"), 0) << "xdotool sent no input";
    EXPECT_EQ(waitFor(saver, std::chrono::milliseconds(800)), -1) << "input does not end a hosted saver";

    // A second saver in another host window is not refused as a second instance.
    xcb_window_t other = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::uint32_t values[] = {screen->white_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, other, screen->root, 0, 0, 320, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(c, other);
    xcb_flush(c);
    const pid_t second = start({g_program, "-window-id", std::to_string(other)}, "");
    ASSERT_GT(second, 0);
    Shades t;
    const auto until = Clock::now() + std::chrono::seconds(8);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        t = shadesOf(screenshot(other));
    } while (t.black * 2 < t.all && Clock::now() < until && waitFor(second, std::chrono::milliseconds(0)) < 0);
    EXPECT_EQ(waitFor(second, std::chrono::milliseconds(0)), -1) << "the second saver runs";
    EXPECT_GT(t.black * 2, t.all) << "and draws into its own window, given by -window-id";
    stop(second);

    // Nor does a hosted saver (a preview) stop the ordinary saver: its window inside the host
    // bears no caption, so "/s" finds no saver and goes on full-screen.
    const pid_t full = start({g_program, "/s"}, "");
    ASSERT_GT(full, 0);
    EXPECT_EQ(waitFor(full, std::chrono::milliseconds(2500)), -1) << "the hosted saver stopped a saver";
    stop(full);

    stop(saver);
    EXPECT_NE(waitFor(saver, std::chrono::milliseconds(0)), -2);
    saver = -1;
}

TEST_F(HostWindow, AWindowThatDoesNotExistIsAClearErrorNotAWindowOfItsOwn) {
    saver = start({g_program, "-window-id", "0x7ffffff0"}, "");
    ASSERT_GT(saver, 0);
    EXPECT_EQ(waitFor(saver, std::chrono::seconds(5)), 2);
    saver = -1;
    const pid_t bad = start({g_program}, "not-a-window");
    EXPECT_EQ(waitFor(bad, std::chrono::seconds(5)), 2);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_program = argv[1];
    return RUN_ALL_TESTS();
}
