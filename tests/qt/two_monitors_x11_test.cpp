// The real program on an X server with two monitors of different sizes joined by Xinerama alone
// (Xephyr: one RandR output, so Qt lists one screen): the saver over the first head, a black
// cover over the second, the pointer hidden on both; before arming nothing ends it, after it a
// key, a click on the cover or a movement over the cover does, and every window goes. At 200%
// (Xft.dpi 192) every head is covered all the same. Run under scripts/two-monitors.sh with the
// program's path as argument.
#include <gtest/gtest.h>

#include "child_process.h"
#include "x11_probe.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string g_program;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Area {
    int x, y, width, height;
    bool operator==(const Area& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

std::ostream& operator<<(std::ostream& out, const Area& a) {
    return out << a.width << "x" << a.height << "+" << a.x << "+" << a.y;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

class TwoMonitors : public ::testing::Test {
protected:
    TwoMonitors() : c_(xcb_connect(nullptr, nullptr)) {}
    ~TwoMonitors() override { xcb_disconnect(c_); }

    void SetUp() override {
        ASSERT_FALSE(g_program.empty()) << "give the path of fixturesaver";
        ASSERT_EQ(xcb_connection_has_error(c_), 0) << "run under scripts/two-monitors.sh";
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c_, &xcb_xfixes_id);
        ASSERT_TRUE(xfixes && xfixes->present);
        std::free(xcb_xfixes_query_version_reply(c_, xcb_xfixes_query_version(c_, 4, 0), nullptr));
        ASSERT_TRUE(shownWindows().empty()) << "the display is not empty";
    }

    // The top-level windows on the screen (no window manager: the root's mapped children).
    std::vector<Area> shownWindows() {
        std::vector<Area> found;
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr), &std::free);
        if (!tree) return found;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr), &std::free);
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
            Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr),
                                              &std::free);
            if (g) found.push_back(Area{g->x, g->y, g->width, g->height});
        }
        return found;
    }

    bool shows(const Area& area) {
        for (const Area& a : shownWindows())
            if (a == area) return true;
        return false;
    }

    // The colour of a few points spread over an area of the screen, as 0xRRGGBB.
    std::vector<std::uint32_t> colours(const Area& a) {
        std::vector<std::uint32_t> found;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                for (std::uint32_t p : fs::test::rootPixels(c_, a.x + a.width * i / 4, a.y + a.height * j / 4, 8))
                    found.push_back(p);
        return found;
    }

    void pointerTo(int x, int y) {
        xcb_warp_pointer(c_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        xcb_flush(c_);
        std::this_thread::sleep_for(100ms);
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

const Area kPrimary{0, 0, 1024, 768};
const Area kOther{1024, 0, 1280, 1024};

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << command;
}

TEST_F(TwoMonitors, TheSaverOnTheFirstHeadABlackCoverOnTheOtherAndInputOnItEndsThemOnceArmed) {
    struct Case {
        const char* what;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"a key", [] { run("xdotool key a"); }},
        {"a click on the cover", [] { run("xdotool mousemove 1600 500 click 1"); }},
        // Qt joins motion events that queue up, so the pointer rests between the steps, and the
        // second run does not end where the first did (a repeat of the last place is no movement).
        {"a movement over the cover", [] { run("xdotool mousemove 1500 400 sleep 0.1 mousemove_relative 60 40"); }},
    };
    // The root shows X's woven grey: an uncovered head would not be black.
    const std::vector<std::uint32_t> bare = colours(kOther);
    ASSERT_NE(bare, std::vector<std::uint32_t>(bare.size(), 0)) << "the server's root is black already";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto started = Clock::now();
        const pid_t saver = fs::test::startProcess({g_program, "/s"});
        ASSERT_GT(saver, 0);
        while (!(shows(kPrimary) && shows(kOther)) && Clock::now() - started < 3s) std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(shows(kPrimary)) << "no saver over the first head, " << kPrimary;
        ASSERT_TRUE(shows(kOther)) << "no cover over the second head, " << kOther;
        EXPECT_EQ(shownWindows().size(), 2u);
        std::this_thread::sleep_for(200ms);
        const std::vector<std::uint32_t> cover = colours(kOther);
        EXPECT_EQ(cover, std::vector<std::uint32_t>(cover.size(), 0)) << "the cover is black all over";
        pointerTo(1600, 700);
        EXPECT_TRUE(fs::test::currentCursor(c_).blank) << "the pointer is hidden over the cover";
        pointerTo(500, 600);
        EXPECT_TRUE(fs::test::currentCursor(c_).blank) << "the pointer is hidden over the saver";

        c.input();
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(fs::test::waitFor(saver, 0ms), -1) << "input before arming ended the saver";
        ASSERT_LT(Clock::now() - started, 3300ms) << "too slow to give input before arming";
        std::this_thread::sleep_until(started + 4s);
        ASSERT_EQ(fs::test::waitFor(saver, 0ms), -1) << "the saver ended by itself";
        c.input();
        const int status = fs::test::waitFor(saver, 3s);
        if (status < 0) fs::test::stopProcess(saver);
        EXPECT_EQ(status, 0) << "input after arming did not end the saver";
        std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(shownWindows().empty()) << "a window stayed behind";
        EXPECT_FALSE(fs::test::currentCursor(c_).blank) << "the pointer is back";
    }
}

// Sets the X server's resources to `resources` for as long as it lives, and gives them back as
// they were when it goes, also when a test fails half way.
class XResources {
public:
    explicit XResources(const std::string& resources) : saved_(fs::test::output("xrdb -query")) {
        merged_ = pipeTo("xrdb -nocpp -merge", resources);
    }
    ~XResources() {
        if (!merged_) return;
        const bool restored = saved_.empty() ? std::system("xrdb -remove") == 0 : pipeTo("xrdb -nocpp -load", saved_);
        if (!restored) ADD_FAILURE() << "the X resources could not be given back";
    }
    XResources(const XResources&) = delete;
    XResources& operator=(const XResources&) = delete;
    bool merged() const { return merged_; }

private:
    static bool pipeTo(const std::string& command, const std::string& text) {
        FILE* p = popen(command.c_str(), "w");
        if (!p) return false;
        const bool written = std::fwrite(text.data(), 1, text.size(), p) == text.size();
        return pclose(p) == 0 && written;
    }
    std::string saved_;
    bool merged_ = false;
};

// At 200% (Xft.dpi 192) Qt counts in pixels of half the size; the heads the server reports in
// device pixels are still covered exactly, not at twice their place and size.
TEST_F(TwoMonitors, AtTwoHundredPercentEveryHeadIsCoveredExactly) {
    const XResources dpi("Xft.dpi: 192\n");
    ASSERT_TRUE(dpi.merged()) << "xrdb could not set Xft.dpi";
    ASSERT_NE(fs::test::output("xrdb -query").find("192"), std::string::npos);

    // The program runs at 200% here: its dialog of 10095 x 4875 twips takes 1346 x 650 pixels.
    const pid_t dialog = fs::test::startProcess({g_program, "/c"});
    ASSERT_GT(dialog, 0);
    const Area dialogSize{0, 0, 1346, 650};
    auto dialogShown = [&] {
        for (const Area& a : shownWindows())
            if (a.width == dialogSize.width && a.height == dialogSize.height) return true;
        return false;
    };
    for (auto until = Clock::now() + 5s; !dialogShown() && Clock::now() < until;) std::this_thread::sleep_for(50ms);
    const bool atTwoHundred = dialogShown();
    run("xdotool key Escape");
    const int closed = fs::test::waitFor(dialog, 5s);
    if (closed < 0) fs::test::stopProcess(dialog);
    ASSERT_TRUE(atTwoHundred) << "the dialog is not 1346x650: the program does not run at 200%";
    ASSERT_EQ(closed, 0);
    for (auto until = Clock::now() + 2s; !shownWindows().empty() && Clock::now() < until;)
        std::this_thread::sleep_for(50ms);

    const auto started = Clock::now();
    const pid_t saver = fs::test::startProcess({g_program, "/s"});
    ASSERT_GT(saver, 0);
    while (!(shows(kPrimary) && shows(kOther)) && Clock::now() - started < 3s) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(shows(kPrimary)) << "no saver over the first head, " << kPrimary;
    EXPECT_TRUE(shows(kOther)) << "no cover over the second head, " << kOther;
    EXPECT_EQ(shownWindows().size(), 2u);
    std::this_thread::sleep_until(started + 4s);
    run("xdotool key a");
    const int status = fs::test::waitFor(saver, 3s);
    if (status < 0) fs::test::stopProcess(saver);
    EXPECT_EQ(status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_program = argv[1];
    return RUN_ALL_TESTS();
}
