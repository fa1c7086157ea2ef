/*
 * Checks how the settings folder is worked out from the values of XDG_CONFIG_HOME and HOME, passed
 * in as arguments so that the real environment plays no part: an absolute first value wins,
 * otherwise .config under an absolute home is used, and failing both the result is empty.
 */
#include "identity/settings_folder.h"

#include <gtest/gtest.h>

namespace fs {
namespace {

TEST(UserSettingsFolder, FollowsTheXdgBaseDirectoryRules) {
    const struct {
        const char* xdgConfigHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/home/ann/conf", "/home/ann", "/home/ann/conf/halmoor-fc-screensaver"},
        {"/home/ann/conf/", "/home/ann", "/home/ann/conf/halmoor-fc-screensaver"},
        {nullptr, "/home/ann", "/home/ann/.config/halmoor-fc-screensaver"},
        {"", "/home/ann", "/home/ann/.config/halmoor-fc-screensaver"},
        // A relative XDG_CONFIG_HOME is to be ignored.
        {"conf", "/home/ann", "/home/ann/.config/halmoor-fc-screensaver"},
        {"/", "/home/ann", "/halmoor-fc-screensaver"},
        {nullptr, "/", "/.config/halmoor-fc-screensaver"},
        {nullptr, "/home/ann/", "/home/ann/.config/halmoor-fc-screensaver"},
        {"", nullptr, ""},
        {nullptr, nullptr, ""},
        {nullptr, "relative/home", ""},
    };
    // A null pointer stands for an unset variable, and must be replaced before it is streamed as
    // text.
    for (const auto& c : cases)
        EXPECT_EQ(userSettingsFolderOf(c.xdgConfigHome, c.home), c.expected)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

}  // namespace
}  // namespace fs
