// What the X server shows as the pointer, read through XFixes, for the tests that run the real
// program on a server.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace fs::test {

struct Cursor {
    std::uint32_t serial = 0;
    bool blank = true;
};

inline Cursor currentCursor(xcb_connection_t* c) {
    Cursor cursor;
    std::unique_ptr<xcb_xfixes_get_cursor_image_reply_t, decltype(&std::free)> reply(
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr), &std::free);
    if (!reply) return cursor;
    cursor.serial = reply->cursor_serial;
    const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
    const int count = xcb_xfixes_get_cursor_image_cursor_image_length(reply.get());
    for (int i = 0; i < count; ++i)
        if (pixels[i] >> 24) cursor.blank = false;  // any pixel not fully transparent
    return cursor;
}

// The serials of the cursors shown since the last call, in order.
inline std::vector<std::uint32_t> cursorChanges(xcb_connection_t* c, std::uint8_t xfixesEvent) {
    std::vector<std::uint32_t> serials;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
        if ((e->response_type & 0x7F) == xfixesEvent + XCB_XFIXES_CURSOR_NOTIFY)
            serials.push_back(reinterpret_cast<xcb_xfixes_cursor_notify_event_t*>(e)->cursor_serial);
        std::free(e);
    }
    return serials;
}

}  // namespace fs::test
