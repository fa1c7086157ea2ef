/*
 * Reads the X server's own list of heads and decides whether it should replace Qt's list of
 * screens. An empty result at any step means the caller keeps to Qt's screens.
 */
#include "platform/qt/monitors.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xinerama.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace fs::qt {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::vector<QRect> xineramaHeads() {
    xcb_connection_t* c = x11Connection();
    if (!c) return {};
    // The connection owns this cached reply, so it is not freed here, unlike the two below.
    // Requesting an absent extension would make xcb shut down the connection Qt uses.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_xinerama_id);
    if (!extension || !extension->present) return {};
    std::unique_ptr<xcb_xinerama_is_active_reply_t, decltype(&std::free)> active(
        xcb_xinerama_is_active_reply(c, xcb_xinerama_is_active(c), nullptr), &std::free);
    if (!active || !active->state) return {};
    std::unique_ptr<xcb_xinerama_query_screens_reply_t, decltype(&std::free)> reply(
        xcb_xinerama_query_screens_reply(c, xcb_xinerama_query_screens(c), nullptr), &std::free);
    if (!reply) return {};
    std::vector<QRect> heads;
    // Points into the reply's memory, so the reply must outlive the loop.
    const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(reply.get());
    const int count = xcb_xinerama_query_screens_screen_info_length(reply.get());
    for (int i = 0; i < count; ++i) heads.emplace_back(info[i].x_org, info[i].y_org, info[i].width, info[i].height);
    return heads;
}

std::vector<QRect> headsAsMonitors(const std::vector<QRect>& heads, const QRect& primary, int qtScreens) {
    // Heads at the same place are one monitor shown twice (Xvfb puts all its heads at 0,0).
    std::vector<QRect> distinct;
    for (const QRect& h : heads)
        if (!h.isEmpty() && std::find(distinct.begin(), distinct.end(), h) == distinct.end()) distinct.push_back(h);
    // Two heads both at 0,0 1024x768 leave one distinct, and with one Qt screen 1 <= 1 gives
    // empty.
    if (static_cast<int>(distinct.size()) <= qtScreens) return {};
    auto first = std::find(distinct.begin(), distinct.end(), primary);
    if (first == distinct.end())
        first = std::find_if(distinct.begin(), distinct.end(), [&](const QRect& h) { return h.contains(primary.topLeft()); });
    // Moves only the primary's head and keeps the others in order: A, B, C with C primary becomes
    // C, A, B.
    if (first != distinct.end()) std::rotate(distinct.begin(), first, first + 1);
    return distinct;
}

}  // namespace fs::qt
