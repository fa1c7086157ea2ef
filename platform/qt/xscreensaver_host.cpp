/*
 * Turns the program's arguments and a window id given as text into a request to draw in another
 * program's X window, then wraps that window for Qt. hostRequest only parses and needs no X
 * connection; openHostWindow takes its result and needs a running QGuiApplication on xcb. Both
 * return nothing on failure, with the reason in `error` if the caller passed one.
 */
#include "platform/qt/xscreensaver_host.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>

namespace fs::qt {

namespace {

bool readWindowId(const std::string& text, std::uint32_t* id) {
    // strtoull accepts a minus sign and negates in unsigned arithmetic instead of failing, so a
    // leading sign is refused first.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);  // 0x... or decimal
    // "12ab" stops at the "a" and fails; 0x100000000 is one past the 32 bits of an X id; 0 names
    // no window.
    if (errno != 0 || *end != '\0' || value == 0 || value > 0xFFFFFFFFull) return false;
    *id = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

std::optional<HostRequest> hostRequest(const std::vector<std::string>& args, const char* xscreensaverWindow,
                                       std::string* error) {
    if (error) error->clear();
    // Only the arguments as XScreenSaver writes them, each its own argument and nothing else
    // beside them: "x -root" or "/s -root" is a command line for the entry routine.
    std::optional<HostRequest> request;
    if (args.size() == 1 && args[0] == "-root") {
        request = HostRequest{0, true};
    } else if (args.size() <= 2 && !args.empty() && (args[0] == "-window-id" || args[0] == "--window-id")) {
        HostRequest r;
        if (args.size() != 2 || !readWindowId(args[1], &r.window)) {
            if (error) *error = "-window-id needs the id of an X window (decimal or 0x hexadecimal)";
            return std::nullopt;
        }
        request = r;
    } else if (!args.empty()) {
        // `error` stays empty here: the arguments are not a host request, which a caller can tell
        // from a malformed one.
        return std::nullopt;
    }
    // A set variable wins over the arguments: "-root" with "0x1F" here gives window 31 and `root`
    // false.
    if (xscreensaverWindow && *xscreensaverWindow) {
        HostRequest r;
        if (!readWindowId(xscreensaverWindow, &r.window)) {
            if (error) *error = std::string("XSCREENSAVER_WINDOW is not a window id: ") + xscreensaverWindow;
            return std::nullopt;
        }
        request = r;
    }
    return request;
}

std::optional<HostWindow> openHostWindow(const HostRequest& request, std::string* error) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) {
        if (error) *error = "drawing into another program's window needs an X server (the xcb platform)";
        return std::nullopt;
    }
    xcb_window_t id = request.window;
    // A root request with id 0, as hostRequest makes it, resolves to the first screen's root.
    if (request.root) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        if (!request.window && screen) id = screen->root;
    }
    // The size from the server itself: a foreign window's own geometry is not Qt's to know.
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geometry) {
        if (error) *error = "no X window with the id " + std::to_string(id);
        return std::nullopt;
    }
    HostWindow host;
    // X server pixels, not divided by Qt's device pixel ratio.
    host.size = QSize(geometry->width, geometry->height);
    std::free(geometry);
    host.window.reset(QWindow::fromWinId(static_cast<WId>(id)));
    if (!host.window) {
        if (error) *error = "the X window " + std::to_string(id) + " cannot take a drawing";
        return std::nullopt;
    }
    return host;
}

}  // namespace fs::qt
