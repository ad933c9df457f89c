/*
 * Copies a cairo picture into a server-side pixmap that matches the window, makes that pixmap the
 * X window's background, then clears the window and flushes. The server then paints the picture
 * itself whenever the window is mapped or exposed.
 */
#include "platform/window_background_x11.h"

#include <cairo-xlib.h>
#include <gdk/gdkx.h>

namespace vostra::platform {

bool ShowAsWindowBackground(GdkWindow* window, cairo_surface_t* picture) {
    if (window == nullptr || !GDK_IS_X11_WINDOW(window) || picture == nullptr) return false;
    Display* display = GDK_WINDOW_XDISPLAY(window);
    const ::Window xid = GDK_WINDOW_XID(window);
    XWindowAttributes attributes;
    // The pixmap needs the window's depth, and the cairo Xlib surface needs its visual; if the
    // query fails, the window is left untouched.
    if (XGetWindowAttributes(display, xid, &attributes) == 0) return false;
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    if (width <= 0 || height <= 0) return false;

    const Pixmap pixmap = XCreatePixmap(display, xid, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height),
                                        static_cast<unsigned>(attributes.depth));
    cairo_surface_t* target =
        cairo_xlib_surface_create(display, pixmap, attributes.visual, width, height);
    cairo_t* cr = cairo_create(target);
    // SOURCE replaces the new pixmap's undefined contents outright, alpha included, instead of
    // blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo's pending drawing must reach the pixmap before the surface goes away and the pixmap is
    // handed to the window.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    XSetWindowBackgroundPixmap(display, xid, pixmap);
    XFreePixmap(display, pixmap);  // the window keeps its own reference
    XClearWindow(display, xid);
    XFlush(display);
    return true;
}

}  // namespace vostra::platform
