// The real program under a window manager (openbox, xfwm4) on an X server with two monitors: losing the focus to
// another program's window ends the saver once armed, and a loss before arming ends it as it
// arms; the focus passing to the saver's own cover never counts. Run under
// scripts/two-monitors.sh with the program's path and a window manager's command as arguments.
#include <gtest/gtest.h>

#include "child_process.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string g_program;
std::string g_windowManager;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> found;
    for (std::string w; in >> w;) found.push_back(w);
    return found;
}

class Foreground : public ::testing::Test {
protected:
    Foreground() : c_(xcb_connect(nullptr, nullptr)) {}
    ~Foreground() override {
        if (saver_ > 0) fs::test::stopProcess(saver_);
        xcb_disconnect(c_);
    }

    void SetUp() override {
        ASSERT_FALSE(g_program.empty()) << "give the path of fixturesaver and a window manager";
        ASSERT_FALSE(g_windowManager.empty()) << "give a window manager's command";
        ASSERT_EQ(xcb_connection_has_error(c_), 0) << "run under scripts/two-monitors.sh";
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        ASSERT_TRUE(managed()) << g_windowManager << " does not manage the screen";
    }

    // A window manager runs: it names its check window on the root (EWMH).
    bool managed() {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        Reply<xcb_get_property_reply_t> p(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, screen_->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr),
            &std::free);
        return p && xcb_get_property_value_length(p.get()) == 4;
    }

    xcb_atom_t atom(const char* name) {
        Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
            &std::free);
        return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    // Starts the saver and waits for its window and its cover; the time its window showed.
    Clock::time_point startSaver() {
        saver_ = fs::test::startProcess({g_program, "/s"});
        EXPECT_GT(saver_, 0);
        const auto started = Clock::now();
        while ((saverWindow().empty() || coverWindow().empty()) && Clock::now() - started < 5s)
            std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(saverWindow().empty()) << "no saver window";
        EXPECT_FALSE(coverWindow().empty()) << "no cover over the second monitor";
        return Clock::now();
    }

    std::string saverWindow() {
        const std::vector<std::string> ids =
            words(fs::test::output("xdotool search --onlyvisible --name '^Screensaver Main Form$' 2>/dev/null"));
        return ids.empty() ? std::string() : ids.front();
    }
    // The saver's other visible window: the cover, which has no caption.
    std::string coverWindow() {
        const std::string saver = saverWindow();
        for (const std::string& id :
             words(fs::test::output("xdotool search --onlyvisible --pid " + std::to_string(saver_) + " 2>/dev/null")))
            if (id != saver) return id;
        return {};
    }

    // A plain window of another program (this test), mapped and given the focus.
    void focusAnotherWindow() {
        other_ = xcb_generate_id(c_);
        const std::uint32_t values[] = {screen_->white_pixel};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, other_, screen_->root, 200, 200, 300, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL, values);
        const char title[] = "Another program";
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, other_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            sizeof title - 1, title);
        xcb_map_window(c_, other_);
        xcb_flush(c_);
        activate(std::to_string(other_));
    }

    void activate(const std::string& id) {
        // Through the window manager (_NET_ACTIVE_WINDOW), as a pager or a notification does.
        EXPECT_EQ(std::system(("xdotool windowactivate --sync " + id + " >/dev/null 2>&1").c_str()), 0) << id;
        EXPECT_EQ(words(fs::test::output("xdotool getactivewindow 2>/dev/null")), std::vector<std::string>{id})
            << "the focus did not move to " << id;
    }

    // The covers lie outside the window manager's care (override-redirect), so it never activates
    // them; the focus reaches one only when set on it directly, as a click on it may do.
    void focusDirectly(const std::string& id) {
        EXPECT_EQ(std::system(("xdotool windowfocus --sync " + id + " >/dev/null 2>&1").c_str()), 0) << id;
        EXPECT_EQ(words(fs::test::output("xdotool getwindowfocus 2>/dev/null")), std::vector<std::string>{id})
            << "the focus did not move to " << id;
    }

    bool saverRuns() { return fs::test::waitFor(saver_, 0ms) == -1; }
    // Waits up to `timeout` for the saver to end; its exit status, or -1.
    int saverEnd(std::chrono::milliseconds timeout) {
        const int status = fs::test::waitFor(saver_, timeout);
        if (status >= 0) saver_ = -1;
        return status;
    }

    xcb_connection_t* c_;
    const xcb_screen_t* screen_ = nullptr;
    pid_t saver_ = -1;
    xcb_window_t other_ = 0;
};

// One window manager for the whole run, started before the first test and stopped after the last.
class WindowManager : public ::testing::Environment {
public:
    void SetUp() override {
        if (g_windowManager.empty()) return;
        std::vector<std::string> command = words(g_windowManager);
        if (command[0].find('/') == std::string::npos) {  // found on the PATH, as a shell would
            const std::vector<std::string> found = words(fs::test::output("command -v " + command[0]));
            ASSERT_FALSE(found.empty()) << command[0] << " is not installed";
            command[0] = found.front();
        }
        pid_ = fs::test::startProcess(command);
        ASSERT_GT(pid_, 0) << g_windowManager;
        // Its check window on the root says it has taken the screen (EWMH).
        for (auto until = Clock::now() + 10s; Clock::now() < until; std::this_thread::sleep_for(50ms))
            if (!fs::test::output("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id'").empty()) {
                std::this_thread::sleep_for(300ms);
                return;
            }
        ADD_FAILURE() << g_windowManager << " did not take the screen";
    }
    void TearDown() override {
        if (pid_ > 0) fs::test::stopProcess(pid_);
    }

private:
    pid_t pid_ = -1;
};

TEST_F(Foreground, AnotherWindowTakingTheFocusOnceArmedEndsTheSaver) {
    const auto shown = startSaver();
    std::this_thread::sleep_until(shown + 4500ms);
    ASSERT_TRUE(saverRuns()) << "the saver ended by itself";
    focusAnotherWindow();
    EXPECT_EQ(saverEnd(3s), 0) << "losing the focus after arming did not end the saver";
}

// A covered saver must not linger: the loss is kept, and the saver ends as it arms (3.6 s).
TEST_F(Foreground, AnotherWindowTakingTheFocusBeforeArmingEndsTheSaverWhenItArms) {
    const auto shown = startSaver();
    std::this_thread::sleep_until(shown + 1000ms);
    focusAnotherWindow();
    ASSERT_LT(Clock::now() - shown, 2500ms) << "too slow to take the focus before arming";
    std::this_thread::sleep_until(shown + 2500ms);
    EXPECT_TRUE(saverRuns()) << "the saver ended before arming";
    EXPECT_EQ(saverEnd(6s), 0) << "the saver lingered behind the other window";
}

TEST_F(Foreground, TheFocusMovingToTheSaversOwnCoverDoesNotCount) {
    const auto shown = startSaver();
    std::this_thread::sleep_until(shown + 1000ms);
    focusDirectly(coverWindow());
    activate(saverWindow());
    std::this_thread::sleep_until(shown + 5000ms);
    focusDirectly(coverWindow());
    std::this_thread::sleep_until(shown + 7000ms);
    EXPECT_TRUE(saverRuns()) << "the focus passing between the saver's own windows ended it";
    EXPECT_EQ(std::system("xdotool key a"), 0);
    EXPECT_EQ(saverEnd(3s), 0) << "a key on the cover did not end the saver";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc > 2) {
        g_program = argv[1];
        g_windowManager = argv[2];
    }
    testing::AddGlobalTestEnvironment(new WindowManager);
    return RUN_ALL_TESTS();
}
