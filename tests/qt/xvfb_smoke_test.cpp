// The real program on a real X server: `fixturesaver /s` opens a window that other programs
// find by its caption, refuses a second saver, hides the pointer, and after arming ends on a
// key with the pointer shown again. Run under xvfb-run with the program's path as argument.
#include <gtest/gtest.h>

#include "child_process.h"
#include "x11_probe.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string g_program;
using Clock = std::chrono::steady_clock;

pid_t start(const std::vector<std::string>& args) { return fs::test::startProcess(args); }

using fs::test::waitFor;
using fs::test::Cursor;
using fs::test::currentCursor;
using fs::test::cursorChanges;

using fs::test::output;

// Windows whose name is exactly the saver's caption, as xdotool finds them.
std::vector<std::string> saverWindows() {
    std::istringstream ids(output("xdotool search --name '^Screensaver Main Form$' 2>/dev/null"));
    std::vector<std::string> found;
    for (std::string id; ids >> id;) found.push_back(id);
    return found;
}

TEST(XvfbSmoke, SaverRunsFindableAloneHidesThePointerAndEndsOnAKeyWithThePointerBack) {
    ASSERT_FALSE(g_program.empty()) << "give the path of fixturesaver";
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    ASSERT_TRUE(xfixes && xfixes->present);
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
    xcb_xfixes_select_cursor_input(c, screen->root, XCB_XFIXES_CURSOR_NOTIFY_MASK_DISPLAY_CURSOR);
    xcb_warp_pointer(c, XCB_NONE, screen->root, 0, 0, 0, 0, static_cast<std::int16_t>(screen->width_in_pixels / 2),
                     static_cast<std::int16_t>(screen->height_in_pixels / 2));
    xcb_flush(c);
    const Cursor root = currentCursor(c);
    ASSERT_FALSE(root.blank);
    ASSERT_TRUE(saverWindows().empty());

    const auto started = Clock::now();
    const pid_t saver = start({g_program, "/s"});
    ASSERT_GT(saver, 0);
    std::vector<std::string> windows;
    while (windows.empty() && Clock::now() - started < std::chrono::seconds(3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        windows = saverWindows();
    }
    ASSERT_EQ(windows.size(), 1u) << "the saver's window is found by its caption";
    const std::string geometry = output("xdotool getwindowgeometry " + windows[0]);
    EXPECT_NE(geometry.find(std::to_string(screen->width_in_pixels) + "x" + std::to_string(screen->height_in_pixels)),
              std::string::npos)
        << geometry;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Cursor hidden = currentCursor(c);
    EXPECT_TRUE(hidden.blank) << "the pointer is hidden over the saver";

    // A second saver sees the first one's window and leaves at once.
    const pid_t second = start({g_program, "/s"});
    ASSERT_GT(second, 0);
    EXPECT_EQ(waitFor(second, std::chrono::seconds(5)), 0);
    EXPECT_EQ(waitFor(saver, std::chrono::milliseconds(0)), -1) << "the first saver goes on";
    EXPECT_EQ(saverWindows().size(), 1u);

    cursorChanges(c, xfixes->first_event);  // what came before the key does not count
    std::this_thread::sleep_until(started + std::chrono::seconds(4));
    ASSERT_EQ(waitFor(saver, std::chrono::milliseconds(0)), -1) << "nothing ended the saver before the key";
    output("xdotool key a");
    const int status = waitFor(saver, std::chrono::seconds(3));
    if (status < 0) kill(saver, SIGKILL);
    EXPECT_EQ(status, 0) << "a key after arming ends the saver";
    EXPECT_TRUE(saverWindows().empty());

    // The pointer came back before the window went: a cursor other than the hidden one and
    // the root's was on the screen between the key and the end.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::vector<std::uint32_t> changes = cursorChanges(c, xfixes->first_event);
    bool shownAgain = false;
    for (std::uint32_t serial : changes)
        if (serial != hidden.serial && serial != root.serial) shownAgain = true;
    EXPECT_TRUE(shownAgain) << changes.size() << " cursor changes after the key";
    EXPECT_FALSE(currentCursor(c).blank);
    xcb_disconnect(c);
}

// Started within the same few milliseconds, neither saver finds the other's window yet: the
// lock both reach before loading anything lets one of them go on.
TEST(XvfbSmoke, TwoSaversStartedAtOnceGiveOneSaver) {
    ASSERT_FALSE(g_program.empty()) << "give the path of fixturesaver";
    ASSERT_TRUE(saverWindows().empty());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const pid_t first = start({g_program, "/s"});
        const pid_t second = start({g_program, "/s"});
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        // The one that lost ends by itself; the other runs on with its window.
        std::vector<pid_t> running{first, second};
        const auto until = Clock::now() + std::chrono::seconds(3);
        while (running.size() > 1 && Clock::now() < until) {
            for (auto it = running.begin(); it != running.end();)
                it = waitFor(*it, std::chrono::milliseconds(0)) >= 0 ? running.erase(it) : it + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::vector<std::string> windows;
        while (windows.empty() && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            windows = saverWindows();
        }
        EXPECT_EQ(running.size(), 1u) << "both savers run";
        EXPECT_EQ(windows.size(), 1u);
        for (const pid_t pid : running) fs::test::stopProcess(pid);
        const auto gone = Clock::now() + std::chrono::seconds(3);
        while (!saverWindows().empty() && Clock::now() < gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A foreign window whose caption differs from the saver's only in case counts as a saver, as
// Windows' own search finds it; a caption that differs otherwise does not.
TEST(XvfbSmoke, AWindowCaptionedInAnotherCaseStopsASaverAndOneWithMoreDoesNot) {
    ASSERT_FALSE(g_program.empty()) << "give the path of fixturesaver";
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (const auto& [caption, stops] : {std::pair<std::string, bool>{"screensaver MAIN form", true},
                                         std::pair<std::string, bool>{"Screensaver Main Form 2", false}}) {
        SCOPED_TRACE(caption);
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(caption.size()), caption.data());
        xcb_map_window(c, w);
        xcb_flush(c);
        const pid_t saver = start({g_program, "/s"});
        ASSERT_GT(saver, 0);
        const int status = waitFor(saver, std::chrono::milliseconds(2500));
        if (stops) {
            EXPECT_EQ(status, 0) << "the saver did not end at once";
        } else {
            EXPECT_EQ(status, -1) << "the saver was stopped";
            fs::test::stopProcess(saver);
        }
        xcb_destroy_window(c, w);
        xcb_flush(c);
    }
    xcb_disconnect(c);
}

// The lock is one for each display, not for each user: a saver of the same user on another X
// display (another session) leaves this one free to start, and two on this display still give one.
TEST(XvfbSmoke, ASaverOfAnotherSessionDoesNotStopOneHere) {
    ASSERT_FALSE(g_program.empty()) << "give the path of fixturesaver";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string fd = std::to_string(fds[1]);
    const std::string xvfb = output("command -v Xvfb");
    ASSERT_FALSE(xvfb.empty()) << "no Xvfb";
    const pid_t server = fs::test::startProcess({xvfb.substr(0, xvfb.find('\n')), "-displayfd", fd, "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    ASSERT_GT(server, 0);
    ::close(fds[1]);
    std::string number;
    char ch;
    while (::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "the other display did not start";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    env.push_back("DISPLAY=:" + number);
    const pid_t there = fs::test::startProcess({g_program, "/s"}, env);
    ASSERT_GT(there, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(waitFor(there, std::chrono::milliseconds(0)), -1) << "the saver of the other session did not start";

    const pid_t here = start({g_program, "/s"});
    ASSERT_GT(here, 0);
    EXPECT_EQ(waitFor(here, std::chrono::milliseconds(2500)), -1) << "the other session's saver stopped this one";
    fs::test::stopProcess(here);
    fs::test::stopProcess(there);
    fs::test::stopProcess(server);
}

// Xvfb cannot plug in a monitor, but RandR can give its one output another mode: the screen the
// saver runs on changes while it runs. The saver goes on, over the whole new screen, alone.
TEST(XvfbSmoke, TheSaverGoesOnOverTheScreenWhenItsModeChanges) {
    ASSERT_FALSE(g_program.empty()) << "give the path of fixturesaver";
    const std::string listed = output("xrandr | awk '/ connected/ {print $1; exit}'");
    const std::string name = listed.substr(0, listed.find('\n'));
    ASSERT_FALSE(name.empty()) << "no RandR output";
    // A mode made by one xrandr lives on only on a server that does not reset when it leaves.
    ASSERT_EQ(std::system(("xrandr --newmode fs1024 60 1024 1024 1024 1024 768 768 768 768 && "
                           "xrandr --addmode " + name + " fs1024")
                              .c_str()),
              0);
    const auto started = Clock::now();
    const pid_t saver = start({g_program, "/s"});
    ASSERT_GT(saver, 0);
    std::vector<std::string> windows;
    while (windows.empty() && Clock::now() - started < std::chrono::seconds(3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        windows = saverWindows();
    }
    ASSERT_EQ(windows.size(), 1u);
    auto geometry = [&] { return output("xdotool getwindowgeometry " + windows[0]); };
    EXPECT_NE(geometry().find("1280x1024"), std::string::npos) << geometry();

    ASSERT_EQ(std::system(("xrandr --output " + name + " --mode fs1024").c_str()), 0);
    std::string after;
    for (int i = 0; i < 40 && after.find("1024x768") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        after = geometry();
    }
    EXPECT_NE(after.find("1024x768"), std::string::npos) << "the saver did not follow the screen: " << after;
    EXPECT_EQ(waitFor(saver, std::chrono::milliseconds(0)), -1) << "the change ended the saver";
    EXPECT_EQ(saverWindows().size(), 1u);
    EXPECT_EQ(output("xdotool search --onlyvisible --pid " + std::to_string(saver) + " 2>/dev/null | wc -l"), "1\n")
        << "one screen, one window: no cover";

    // And back to the full size.
    ASSERT_EQ(std::system(("xrandr --output " + name + " --mode 1280x1024").c_str()), 0);
    after.clear();
    for (int i = 0; i < 40 && after.find("1280x1024") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        after = geometry();
    }
    EXPECT_NE(after.find("1280x1024"), std::string::npos) << after;
    std::this_thread::sleep_until(started + std::chrono::seconds(4));
    ASSERT_EQ(waitFor(saver, std::chrono::milliseconds(0)), -1);
    output("xdotool key a");
    const int status = waitFor(saver, std::chrono::seconds(3));
    if (status < 0) kill(saver, SIGKILL);
    EXPECT_EQ(status, 0) << "a key after arming ends the saver";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_program = argv[1];
    return RUN_ALL_TESTS();
}
