// The monitors of the desktop as the saver covers them. Qt lists one screen per RandR output;
// an X server that joins its monitors only through Xinerama (one output, several heads, as
// Xephyr and some drivers give) shows Qt a single screen, so there the heads are read from the
// server itself.
#pragma once

#include <QRect>

#include <vector>

struct xcb_connection_t;

namespace fs::qt {

// Qt's connection to the X server; nullptr on any other platform (Wayland, offscreen).
xcb_connection_t* x11Connection();

// The server's Xinerama heads in device pixels, in its order; empty without X11 or without an
// active Xinerama.
std::vector<QRect> xineramaHeads();

// The heads that stand for the monitors when Qt lists fewer screens than there are heads: the
// primary screen's head first (the head equal to `primary`, in device pixels, else the one
// holding its top-left corner, else the first), then every other head once, in the server's
// order. Empty when Qt's screens are the monitors already.
std::vector<QRect> headsAsMonitors(const std::vector<QRect>& heads, const QRect& primary, int qtScreens);

}  // namespace fs::qt
