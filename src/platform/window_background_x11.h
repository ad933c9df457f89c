// A picture that the X server itself keeps on a window: the window's
// background. The server paints it whenever the window is mapped or
// exposed, before (and without) the window's program drawing anything.
#pragma once

#include <cairo.h>
#include <gdk/gdk.h>

namespace vostra::platform {

// Makes `picture` the background of the window's X window and has the
// server repaint the window from it at once. False (and nothing changed)
// where the window is no X window.
bool ShowAsWindowBackground(GdkWindow* window, cairo_surface_t* picture);

}  // namespace vostra::platform
