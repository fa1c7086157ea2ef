#include "platform/qt/monitors.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xinerama.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace fs::qt {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::vector<QRect> xineramaHeads() {
    xcb_connection_t* c = x11Connection();
    if (!c) return {};
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_xinerama_id);
    if (!extension || !extension->present) return {};
    std::unique_ptr<xcb_xinerama_is_active_reply_t, decltype(&std::free)> active(
        xcb_xinerama_is_active_reply(c, xcb_xinerama_is_active(c), nullptr), &std::free);
    if (!active || !active->state) return {};
    std::unique_ptr<xcb_xinerama_query_screens_reply_t, decltype(&std::free)> reply(
        xcb_xinerama_query_screens_reply(c, xcb_xinerama_query_screens(c), nullptr), &std::free);
    if (!reply) return {};
    std::vector<QRect> heads;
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
    if (static_cast<int>(distinct.size()) <= qtScreens) return {};
    auto first = std::find(distinct.begin(), distinct.end(), primary);
    if (first == distinct.end())
        first = std::find_if(distinct.begin(), distinct.end(), [&](const QRect& h) { return h.contains(primary.topLeft()); });
    if (first != distinct.end()) std::rotate(distinct.begin(), first, first + 1);
    return distinct;
}

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

void askFullScreen(std::uint32_t window) {
    xcb_connection_t* c = x11Connection();
    if (!c) return;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t fullScreen = atom(c, "_NET_WM_STATE_FULLSCREEN");
    if (state == XCB_ATOM_NONE || fullScreen == XCB_ATOM_NONE) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = state;
    message.data.data32[0] = 1;  // _NET_WM_STATE_ADD
    message.data.data32[1] = fullScreen;
    message.data.data32[3] = 1;  // from an application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

}  // namespace fs::qt
