// The single-instance search on a real X server (run under xvfb-run): windows of another client,
// captioned through WM_NAME or _NET_WM_NAME, are found when their caption is the one sought in
// any case, and never when it merely begins or ends like it.
#include <QGuiApplication>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/qt/window_search.h"

namespace {

const QString kSaverCaption = QStringLiteral("Screensaver Main Form");

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t found = XCB_ATOM_NONE;
    if (reply) found = reply->atom;
    std::free(reply);
    return found;
}

// Once a request's reply is back, the server has carried out every earlier request of this
// client, so the search, on a connection of its own, sees the windows as they now stand.
void sync(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

// Another program's window, as the search meets it: a mapped child of the root.
class ForeignWindows : public ::testing::Test {
protected:
    void SetUp() override {
        c_ = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(c_), 0) << "no X server";
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        netWmName_ = atom(c_, "_NET_WM_NAME");
        utf8_ = atom(c_, "UTF8_STRING");
        ASSERT_TRUE(search_.usesX11()) << "the search does not ask the X server";
    }
    void TearDown() override { xcb_disconnect(c_); }

    // A mapped top-level window captioned through WM_NAME (Latin-1) or _NET_WM_NAME (UTF-8).
    xcb_window_t open(const std::string& caption, bool netWmName) {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen_->root, 0, 0, 40, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, 0, nullptr);
        const xcb_atom_t property = netWmName ? netWmName_ : xcb_atom_t{XCB_ATOM_WM_NAME};
        const xcb_atom_t type = netWmName ? utf8_ : xcb_atom_t{XCB_ATOM_STRING};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, property, type, 8, static_cast<std::uint32_t>(caption.size()),
                            caption.data());
        xcb_map_window(c_, w);
        sync(c_);
        return w;
    }
    void close(xcb_window_t w) {
        xcb_destroy_window(c_, w);
        sync(c_);
    }

    xcb_connection_t* c_ = nullptr;
    const xcb_screen_t* screen_ = nullptr;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE, utf8_ = XCB_ATOM_NONE;
    fs::qt::WindowSearch search_;
};

TEST_F(ForeignWindows, AreFoundByTheWholeCaptionInAnyCaseAndNotByPartOfIt) {
    const struct {
        const char* caption;
        bool found;
    } cases[] = {
        {"Screensaver Main Form", true},
        {"screensaver main form", true},
        {"SCREENSAVER MAIN FORM", true},
        {"sCREENSAVER mAIN fORM", true},
        {"Screensaver Main Form 2", false},
        {"Screensaver Main Form ", false},
        {"Screensaver Main Forms", false},
        {"Screensaver Main For", false},
        {"Screensaver", false},
        {" Screensaver Main Form", false},
        {"My Screensaver Main Form", false},
        {"Screensaver  Main Form", false},
        // A letter the code page lacks (a Cyrillic o) never stands for another, nor for "?".
        {"Screensaver Main F\xD0\xBErm", false},
        {"", false},
    };
    ASSERT_FALSE(search_.exists(kSaverCaption)) << "a window bears the caption before the test made one";
    for (const bool netWmName : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(netWmName ? "_NET_WM_NAME" : "WM_NAME") + " \"" + c.caption + '"');
            const xcb_window_t w = open(c.caption, netWmName);
            EXPECT_EQ(search_.exists(kSaverCaption), c.found);
            close(w);
            EXPECT_FALSE(search_.exists(kSaverCaption)) << "still found once the window is gone";
        }
    }
}

// The caption sought may itself be in another case, and a longer window's caption beside the
// saver's does not hide it.
TEST_F(ForeignWindows, TheSaversWindowIsFoundAmongOthersWhicheverCaseIsSought) {
    const xcb_window_t longer = open("Screensaver Main Form 2", false);
    const xcb_window_t shorter = open("Screensaver Main For", true);
    EXPECT_FALSE(search_.exists(kSaverCaption));
    EXPECT_FALSE(search_.exists(QStringLiteral("screensaver main form")));
    const xcb_window_t saver = open("Screensaver Main Form", false);
    EXPECT_TRUE(search_.exists(kSaverCaption));
    EXPECT_TRUE(search_.exists(QStringLiteral("screensaver main form")));
    EXPECT_TRUE(search_.exists(QStringLiteral("Screensaver Main Form 2")));
    EXPECT_FALSE(search_.exists(QStringLiteral("Screensaver Main Form 3")));
    for (xcb_window_t w : {saver, shorter, longer}) close(w);
    EXPECT_FALSE(search_.exists(kSaverCaption));
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
