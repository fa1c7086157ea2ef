// XScreenSaver starts a hack with the window it should draw on: in XSCREENSAVER_WINDOW, as
// -window-id ID, or -root for the root window. The saver then draws inside that window.
#pragma once

#include <QSize>
#include <QWindow>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs::qt {

struct HostRequest {
    // 0 with `root`: the default screen's root window.
    std::uint32_t window = 0;
    bool root = false;
    bool operator==(const HostRequest& o) const { return window == o.window && root == o.root; }
};

// What the arguments (without the program's name) and the XSCREENSAVER_WINDOW value (nullptr
// when unset) ask for. Only XScreenSaver's own argument lists count: none, "-root" alone, or
// "-window-id ID"; any other (a Windows-style switch "/s", "/c", ..., or "-root" among other
// words) is a command line for the entry routine, and gives nothing. The variable wins over the
// arguments, as XScreenSaver sets it for the window it means. A window id reads as decimal or as
// 0x hexadecimal; one that does not read is an error reported in `error`.
std::optional<HostRequest> hostRequest(const std::vector<std::string>& args, const char* xscreensaverWindow,
                                       std::string* error);

struct HostWindow {
    std::unique_ptr<QWindow> window;
    QSize size;  // pixels
};

// The requested window on the X server, wrapped for Qt, with its size; nothing (and `error`
// set) when there is no X server or no such window.
std::optional<HostWindow> openHostWindow(const HostRequest& request, std::string* error);

}  // namespace fs::qt
