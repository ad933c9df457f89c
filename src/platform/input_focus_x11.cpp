#include "platform/input_focus.h"

#include <gdk/gdkx.h>
#include <X11/Xlib.h>

namespace vostra {

bool InputFocusIsWithin(GdkDisplay* gdkDisplay, unsigned long xid) {
    if (gdkDisplay == nullptr || !GDK_IS_X11_DISPLAY(gdkDisplay) || xid == 0) return false;
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // None and PointerRoot are no window of ours.
    if (focus == None || focus == PointerRoot) return false;
    // Up from the focus window to the root; a window of another process
    // may vanish meanwhile, which ends the walk.
    gdk_x11_display_error_trap_push(gdkDisplay);
    bool within = false;
    for (Window w = focus; w != 0;) {
        if (w == xid) {
            within = true;
            break;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, w, &root, &parent, &children, &count) == 0) break;
        if (children != nullptr) XFree(children);
        if (parent == root) break;
        w = parent;
    }
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return within;
}

}  // namespace vostra
