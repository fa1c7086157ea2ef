// The adapter suites run under Qt's offscreen platform on one 1024 x 768 screen at 96 DPI, so
// twips come out at 15 a pixel and no display is needed. Built with FIXTURESAVER_TWO_SCREENS, a
// second screen of 800 x 600 at 120 DPI (12 twips a pixel) stands to the right of the first.
// Built with FIXTURESAVER_HIDPI, the one screen is 2048 x 1536 device pixels at 200% (a device
// pixel ratio of 2, 1024 x 768 in Qt's pixels), as QT_SCALE_FACTOR=2 or Xft.dpi 192 give on X11.
// The offscreen platform takes its screens in the order of their names: the first is primary.
// Built with FIXTURESAVER_ANY_PLATFORM, a run given another platform (QT_QPA_PLATFORM=xcb on
// an X server) keeps it.
#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    const std::string config =
        (std::filesystem::temp_directory_path() / ("fixturesaver-offscreen-" + std::to_string(::getpid()) + ".json"))
            .string();
#ifdef FIXTURESAVER_HIDPI
    std::ofstream(config) << R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false,
        "screens": [{"name": "main", "x": 0, "y": 0, "width": 1024, "height": 768,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2.0})"
#else
    std::ofstream(config) << R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false,
        "screens": [{"name": "main", "x": 0, "y": 0, "width": 1024, "height": 768,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0})"
#endif
#ifdef FIXTURESAVER_TWO_SCREENS
                          R"(, {"name": "side", "x": 1024, "y": 0, "width": 800, "height": 600,
                     "logicalDpi": 120, "logicalBaseDpi": 120, "dpr": 1.0})"
#endif
                          "]}";
    bool offscreen = true;
#ifdef FIXTURESAVER_ANY_PLATFORM
    const char* asked = std::getenv("QT_QPA_PLATFORM");
    offscreen = !asked || std::string(asked).rfind("offscreen", 0) == 0;
#endif
    if (offscreen) ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    ::setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 1);
    // A Wayland display is found in the runtime folder, which is about to change: by its whole path.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* runtimeNow = std::getenv("XDG_RUNTIME_DIR");
    if (wayland && wayland[0] != '/' && runtimeNow)
        ::setenv("WAYLAND_DISPLAY", (std::string(runtimeNow) + "/" + wayland).c_str(), 1);
    // Keep the lock that stands in for X11 windows away from the user's own runtime folder.
    const std::string runtime = (std::filesystem::temp_directory_path() /
                                 ("fixturesaver-runtime-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // And the user's own settings out of the programs' way: each suite has a settings folder of its own.
    const std::string configHome = runtime + "/config";
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);

    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    std::remove(config.c_str());
    std::error_code ec;
    std::filesystem::remove_all(runtime, ec);
    return result;
}
