/*
 * Runs the launcher's message box for the UI tests and prints its answer. RunMessageBox turns the
 * arguments into a question and an optional owner geometry, shows a pattern owner and waits for it
 * to reach its place, then runs the box's modal loop. A 2 ms timeout polls from inside that loop
 * until the box's window exists and has it announced once drawn.
 */
#include <cstdio>

#include "harness.h"
#include "ui/custom_message_box.h"
#include "ui/message_texts.h"

namespace vostra::harness {
namespace {

// Shared by RunMessageBox and WatchForBox; it lives on RunMessageBox's stack for the whole
// DoModal.
struct BoxWatch {
    ui::CCustomMessageBox* box;
    bool announced = false;
};

// The box's window exists only inside DoModal: watch for it from the
// nested loop and announce it once painted.
gboolean WatchForBox(gpointer data) {
    auto* watch = static_cast<BoxWatch*>(data);
    GtkWidget* window = watch->box->Window();
    if (window == nullptr) return G_SOURCE_CONTINUE;
    AnnounceOnFirstDraw(window);
    watch->announced = true;
    return G_SOURCE_REMOVE;
}

bool QuestionOf(const std::string& caller, ui::Question* q) {
    if (caller == "uninstall") *q = ui::UninstallQuestion();
    else if (caller == "newserver") *q = ui::NewServerQuestion();
    else if (caller == "exit") *q = ui::ExitQuestion();
    else return false;
    return true;
}

// Any result other than IDOK or IDCANCEL, a failed DoModal included, prints FAILED.
const char* ResultName(int result) {
    if (result == ui::IDOK) return "IDOK";
    if (result == ui::IDCANCEL) return "IDCANCEL";
    return "FAILED";
}

}  // namespace

int RunMessageBox(const Args& args) {
    ui::Question q{"", ""};
    bool have_text = false;
    int owner_w = 0;
    int owner_h = 0;
    int owner_x = 100;
    int owner_y = 80;
    std::vector<std::string> texts;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--owner" && i + 1 < args.size()) {
            // WxH, or WxH+X+Y to place the owner elsewhere than (100, 80).
            const std::string& g = args[++i];
            if (!ParseSize(g, &owner_w, &owner_h)) return 2;
            const size_t plus = g.find('+');
            // For "640x480+10+20" the scan starts at the first '+' and reads 10 and 20; a '+' not
            // followed by two numbers is a usage error.
            if (plus != std::string::npos &&
                sscanf(g.c_str() + plus, "+%d+%d", &owner_x, &owner_y) != 2)
                return 2;
        } else if (args[i] == "--caller" && i + 1 < args.size()) {
            if (!QuestionOf(args[++i], &q)) return 2;
            have_text = true;
        } else {
            // Any other word, a flag lacking its value included, is collected as positional text.
            texts.push_back(args[i]);
        }
    }
    // Exactly two positional words replace any --caller question, since this runs after the loop;
    // other counts are ignored.
    if (texts.size() == 2) {
        q = {texts[0], texts[1]};
        have_text = true;
    }

    GtkWidget* owner = nullptr;
    if (owner_w > 0) {
        owner = CreatePatternWindow("owner", {owner_x, owner_y, owner_w, owner_h});
        gtk_widget_show_all(owner);
        AnnounceOnFirstDraw(owner);
        // The owner on screen where it was put (a window manager maps and
        // places it in its own time) before the box is centred on it.
        const gint64 give_up = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
        // Pumps events and polls every 2 ms for up to five seconds; if the origin never matches,
        // the box is shown anyway.
        while (g_get_monotonic_time() < give_up) {
            while (gtk_events_pending()) gtk_main_iteration();
            GdkWindow* window = gtk_widget_get_window(owner);
            int x = 0, y = 0;
            if (window != nullptr && gdk_window_is_viewable(window)) {
                gdk_window_get_origin(window, &x, &y);
                if (x == owner_x && y == owner_y) break;
            }
            g_usleep(2000);
        }
    }
    ui::CCustomMessageBox box(owner != nullptr ? GTK_WINDOW(owner) : nullptr);
    if (have_text) box.SetText(q.title, q.message);
    BoxWatch watch{&box};
    const guint watch_id = g_timeout_add(2, WatchForBox, &watch);
    const int result = box.DoModal();
    // Once announced the timeout has already removed itself, so only a still-pending one is
    // removed here.
    if (!watch.announced) g_source_remove(watch_id);
    Say(ResultName(result));
    if (owner != nullptr) gtk_widget_destroy(owner);
    // Cancel is a normal answer; only a failed modal run gives exit status 1.
    return result == ui::kDoModalFailed ? 1 : 0;
}

}  // namespace vostra::harness
