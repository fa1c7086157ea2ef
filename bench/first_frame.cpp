// Starts a program and prints the milliseconds until its first frame is on the screen: until
// a watched pixel of a white root window (Xvfb -wr) turns black, or with --colour until it takes
// that colour (the splash's grey: when the splash is on the screen). Then ends the program.
// Usage: first_frame [--colour RRGGBB] X Y PROGRAM [ARGS...]
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
    std::uint32_t wanted = 0;
    if (argc > 2 && std::string(argv[1]) == "--colour") {
        wanted = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16)) & 0xFFFFFF;
        argc -= 2;
        argv += 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: first_frame [--colour RRGGBB] X Y PROGRAM [ARGS...]\n");
        return 2;
    }
    const auto x = static_cast<std::int16_t>(std::atoi(argv[1]));
    const auto y = static_cast<std::int16_t>(std::atoi(argv[2]));
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "first_frame: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto pixel = [&]() -> std::uint32_t {
        xcb_get_image_reply_t* r =
            xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, 1, 1, ~0u), nullptr);
        std::uint32_t value = 0xFFFFFFFF;
        if (r && xcb_get_image_data_length(r) >= 4)
            value = *reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(r)) & 0xFFFFFF;
        std::free(r);
        return value;
    };
    // The window of an earlier run may still be going away.
    auto shown = [&] {
        const std::uint32_t p = pixel();
        return p == 0 || p == wanted;
    };
    for (int i = 0; i < 300 && shown(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (shown()) {
        std::fprintf(stderr, "first_frame: the watched pixel stays as a window left it\n");
        return 2;
    }
    pid_t pid = 0;
    const auto started = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, argv[3], nullptr, nullptr, argv + 3, environ) != 0) {
        std::fprintf(stderr, "first_frame: cannot start %s\n", argv[3]);
        return 2;
    }
    int result = 1;
    while (std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
        if (pixel() == wanted) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            std::printf("%.1f\n", ms);
            result = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    return result;
}
