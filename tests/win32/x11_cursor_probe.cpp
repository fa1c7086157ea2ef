// A small Unix program the end-to-end harness starts from inside wine: whether the X server
// shows a pointer now. Wine tells a program nothing true of another program's pointer, the X
// server does. Wine gives no handle of a Unix program, so the answer goes into the file named
// by the argument, whole once it is there: "hidden" (a blank image), "shown", or "unknown"
// without a display or XFixes.
#include "x11_probe.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const char* answer = "unknown";
    if (xcb_connection_has_error(c) == 0) {
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (xfixes && xfixes->present) {
            std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
            answer = fs::test::currentCursor(c).blank ? "hidden" : "shown";
        }
    }
    xcb_disconnect(c);
    const std::string part = std::string(argv[1]) + ".part";
    std::ofstream(part) << answer;
    return std::rename(part.c_str(), argv[1]) == 0 ? 0 : 2;
}
