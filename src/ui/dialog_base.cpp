/*
 * Helpers shared by the launcher's borderless windows. They start GTK once on X11 with the program
 * class and icon, word the reason when no display exists, build undecorated windows around a
 * GtkFixed, and turn a body press into a window-manager move. Geometry helpers find a window's
 * frame rectangle and its monitor's work area and centre or clamp a rectangle. A dialog places
 * itself with WindowScreenRect, WorkArea, CentredIn and KeepInside in that order.
 */
#include "ui/dialog_base.h"

#include <cstdlib>

#include "app/program_class.h"
#include "ui/free_size_fixed.h"
#include "ui/launcher_icon.h"

namespace vostra::ui {

bool InitUiToolkit() {
    // A default display already open means GTK was started, so later calls return true without
    // starting it again.
    if (gdk_display_get_default() != nullptr) return true;
    // Every window is an X window, on XWayland under a Wayland session: the
    // game window is reparented into the frame, the windows are shaped and
    // the two processes talk through X messages.
    gdk_set_allowed_backends("x11");
    g_set_prgname(kProgramClass);
    if (!gtk_init_check(nullptr, nullptr)) return false;
    // After the toolkit's start, which sets a capitalised class of its own.
    gdk_set_program_class(kProgramClass);
    // The default icon keeps its own reference, so the loader's reference is released here.
    if (GdkPixbuf* icon = LoadLauncherIcon()) {
        gtk_window_set_default_icon(icon);
        g_object_unref(icon);
    }
    return true;
}

std::string NoDisplayText() {
    const char* wayland = getenv("WAYLAND_DISPLAY");
    // An empty WAYLAND_DISPLAY counts as no Wayland session.
    if (wayland != nullptr && *wayland != '\0') {
        return "no display (this Wayland session runs no X server; the launcher's windows need XWayland)";
    }
    return "no display";
}

namespace {

// Takes ownership of `container` as the window's only child. Presses, releases, keys and structure
// changes are selected so the owners' handlers for drags and keys receive them; `fixed` may be
// null.
GtkWidget* MakeBorderlessWindow(GtkWidget* container, GtkWidget** fixed) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_widget_set_app_paintable(window, TRUE);
    gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                      GDK_KEY_PRESS_MASK | GDK_STRUCTURE_MASK);
    gtk_container_add(GTK_CONTAINER(window), container);
    if (fixed != nullptr) *fixed = container;
    return window;
}

}  // namespace

GtkWidget* CreateBorderlessWindow(int width, int height, GtkWidget** fixed) {
    GtkWidget* window = MakeBorderlessWindow(gtk_fixed_new(), fixed);
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    // A size request on a non-resizable window pins it to exactly width x height.
    gtk_widget_set_size_request(window, width, height);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    return window;
}

GtkWidget* CreateResizableBorderlessWindow(int width, int height, GtkWidget** fixed) {
    GtkWidget* window = MakeBorderlessWindow(FreeSizeFixedNew(), fixed);
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
    return window;
}

gboolean BeginBodyDrag(GtkWidget* window, GdkEventButton* event) {
    // Only a single primary press counts; double clicks and other buttons are left to other
    // handlers.
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
    // A press on a control arrives with the control's own GdkWindow, so it is not taken for a
    // move.
    if (event->window != gtk_widget_get_window(window)) return FALSE;
    gtk_window_begin_move_drag(GTK_WINDOW(window), static_cast<int>(event->button),
                               static_cast<int>(event->x_root), static_cast<int>(event->y_root),
                               event->time);
    return TRUE;
}

Rect WindowScreenRect(GtkWidget* window) {
    GdkWindow* gdk_window = gtk_widget_get_window(window);
    // An unrealized window yields an empty rectangle, which callers treat as "not on screen".
    if (gdk_window == nullptr) return {};
    GdkRectangle r;
    gdk_window_get_frame_extents(gdk_window, &r);
    return {r.x, r.y, r.width, r.height};
}

Rect WorkArea(GtkWidget* window) {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = nullptr;
    // Falls back from the window's monitor to the primary monitor, then to monitor 0, and returns
    // an empty rectangle when none exists.
    if (window != nullptr && gtk_widget_get_window(window) != nullptr)
        monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(window));
    if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return {0, 0, 0, 0};
    GdkRectangle r;
    gdk_monitor_get_workarea(monitor, &r);
    return {r.x, r.y, r.width, r.height};
}

Rect CentredIn(const Rect& area, int width, int height) {
    // Halves round toward zero: a 401-wide area and a 100-wide window give x offset 150. A window
    // larger than the area gets a negative offset and overhangs both sides.
    return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

Rect KeepInside(const Rect& r, const Rect& area) {
    Rect out = r;
    // The right and bottom edges are pulled in first and the left and top last, so an oversized
    // rectangle keeps its top-left corner. Example: width 500 in an area at x=0, 400 wide gives
    // x=-100, then 0.
    if (out.x + out.width > area.x + area.width) out.x = area.x + area.width - out.width;
    if (out.y + out.height > area.y + area.height) out.y = area.y + area.height - out.height;
    if (out.x < area.x) out.x = area.x;
    if (out.y < area.y) out.y = area.y;
    return out;
}

bool ScreenIsComposited(GtkWidget* window) {
    // Without a window, the default screen is asked.
    GdkScreen* screen = window != nullptr ? gtk_widget_get_screen(window) : gdk_screen_get_default();
    return screen != nullptr && gdk_screen_is_composited(screen);
}

}  // namespace vostra::ui
