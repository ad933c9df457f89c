// webkit-probe
//
// Whether WebKitGTK can show a page here as the environment stands: loads a
// one-line page into a view in an off-screen window and exits 0 once it has
// loaded, 1 when the engine's web process could not start or died (as when
// its bubblewrap sandbox cannot be set up, in a chroot or a container), or
// when nothing happened within ten seconds. The headless tour asks it
// before it starts the launcher.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

int g_result = 1;

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    g_result = 0;
    gtk_main_quit();
}

void OnProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer) {
    g_result = 1;
    gtk_main_quit();
}

gboolean OnTimeOut(gpointer) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) return 2;
    GtkWidget* window = gtk_offscreen_window_new();
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnProcessGone), nullptr);
    gtk_widget_show_all(window);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<p>probe</p>", "about:blank");
    g_timeout_add_seconds(10, OnTimeOut, nullptr);
    gtk_main();
    return g_result;
}
