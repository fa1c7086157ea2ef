// What the X server shows, for the tests that run the real program on a server: the pointer
// (through XFixes) and the colour of the screen's pixels.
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

// The colours of `count` pixels from (x, y) rightwards on the root window, as 0xRRGGBB (a
// 24-bit screen); empty when the server gives none.
inline std::vector<std::uint32_t> rootPixels(xcb_connection_t* c, int x, int y, int count = 1) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(x),
                                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(count), 1, ~0u),
                            nullptr),
        &std::free);
    std::vector<std::uint32_t> found;
    if (!image) return found;
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    for (int k = 0; k < count; ++k) found.push_back(pixels[k] & 0xFFFFFF);
    return found;
}

}  // namespace fs::test
