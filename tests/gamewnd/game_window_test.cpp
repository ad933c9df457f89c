// The game window as the launcher's frame meets it: this test plays the
// frame (a real window on the X display) and starts the launcher's game
// window mode against the demo server's game page, then drives it with the
// window messages and watches where it sits, what it writes and when it ends.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "launcher_process.h"
#include "support/child_process.h"
#include "support/http_fetch.h"
#include "support/main_loop_pump.h"
#include "support/sandbox.h"
#include "update/demo_server_process.h"

// Last: Xlib's macros clash with the headers above.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "platform/window_messages.h"

namespace vostra {
namespace {

// Frame size in pixels; placement checks compare against it, e.g. a game window below the strip is
// expected at y 30 and 700 - 30 = 670 pixels high.
constexpr int kFrameWidth = 1000;
constexpr int kFrameHeight = 700;

using test::Pump;

// The condition never holds, so only the time limit ends the pump; meanwhile the main loop keeps
// running and the frame keeps handling events.
void Wait(int ms) {
    Pump([] { return false; }, ms);
}

// xdotool, while the main loop goes on (the frame must answer).
void Xdo(const std::string& args) {
    // The trailing "&" puts xdotool in the background, so system returns at once and the main loop
    // is not held up while xdotool acts on the frame; its output is thrown away.
    const std::string command = "xdotool " + args + " >/dev/null 2>&1 &";
    // With the "&", a nonzero status comes from the shell itself, not from xdotool's own result.
    if (system(command.c_str()) != 0) ADD_FAILURE() << "xdotool " << args;
    // Gives the backgrounded xdotool time to act before the caller's next step.
    Wait(300);
}

// The window's place relative to `ancestor`, and whether it lies inside it.
struct Placement {
    bool inside = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;
};

// Climbs the parent chain with XQueryTree and sets inside when any step's parent is ancestor; then
// reads size and map state and translates the origin into ancestor's coordinates. If the display
// cannot be opened, the all-zero, not-inside, not-viewable default comes back.
Placement PlacementIn(Window window, Window ancestor) {
    Placement p;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return p;
    XSync(d, False);
    for (Window w = window; w != 0;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n)) break;
        // Only the parent is needed, so the child list is freed at once.
        if (children != nullptr) XFree(children);
        if (parent == ancestor) p.inside = true;
        // Stops at a top-level window, whose parent is the root, so the root itself is never
        // queried.
        if (parent == root) break;
        w = parent;
    }
    XWindowAttributes a;
    if (XGetWindowAttributes(d, window, &a)) {
        Window child = 0;
        // For a game window placed under the frame's strip this yields (0, 30).
        XTranslateCoordinates(d, window, ancestor, 0, 0, &p.x, &p.y, &child);
        p.width = a.width;
        p.height = a.height;
        // IsViewable needs every ancestor mapped too, so an unmapped frame also makes this false.
        p.viewable = a.map_state == IsViewable;
    }
    XCloseDisplay(d);
    return p;
}

// Plays the launcher's frame: a fixed-size undecorated GTK toplevel, a demo server for the game
// page, and a receiver on the frame's window that records every message it gets, in order, in
// received_.
class GameWindow : public test::Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        // gtk_init_check fails without a usable display; the test is then skipped, not failed.
        if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "needs an X display";
        test::BecomeSubreaper();
        ASSERT_TRUE(server_.Start({}));
        frame_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(frame_), "test frame");
        gtk_window_set_decorated(GTK_WINDOW(frame_), FALSE);
        gtk_widget_set_size_request(frame_, kFrameWidth, kFrameHeight);
        gtk_window_move(GTK_WINDOW(frame_), 50, 40);
        gtk_widget_show(frame_);
        // Waits for the frame to be mapped before taking its XID, which StartGame hands to the
        // game process.
        Pump([this] { return gtk_widget_get_mapped(frame_); }, 5000);
        frame_xid_ = GDK_WINDOW_XID(gtk_widget_get_window(frame_));
        // Each message is stored and answered with 0; WaitForReady reads this list.
        receiver_.Install(gtk_widget_get_window(frame_), [this](const WindowMessage& m) {
            received_.push_back(m);
            return 0L;
        });
    }

    void TearDown() override {
        // Teardown order: stop recording, end the game process, kill anything left below, then
        // destroy the frame and stop the server.
        receiver_.Remove();
        game_.reset();
        test::KillDescendants();
        // frame_ is null when a test has already destroyed the frame itself.
        if (frame_ != nullptr) gtk_widget_destroy(frame_);
        server_.Stop();
        Sandbox::TearDown();
    }

    // Starts the game window as the launcher does: argv = { path, the
    // rest of the line after the quoted path }.
    void StartGame(const std::string& url, long frame_id = 0) {
        // A frame_id of 0 means the real frame; any other value is passed as is, e.g.
        // NoSuchFrameEndsAtOnce gives 0x7ffffff0.
        const long id = frame_id != 0 ? frame_id : static_cast<long>(frame_xid_);
        // For frame 12345 this gives "-frameWnd=12345 -gameurl=" followed by the URL.
        const std::string rest = "-frameWnd=" + std::to_string(id) + " -gameurl=" + url;
        game_ = test::StartLauncher(VOSTRA_LAUNCHER_BIN, Home(), server_.url(), {}, {rest});
        ASSERT_TRUE(game_->Started());
    }

    // Returns the window id carried in wparam of the first WM_GAMEWND_READY among the received
    // messages, or 0 when none is there.
    Window WaitForReady() {
        // The pump stops at the first message of any kind, so a READY arriving after some other
        // first message is not waited for.
        Pump([this] { return !received_.empty(); }, 30000);
        for (const auto& m : received_) {
            if (m.message == WM_GAMEWND_READY) return static_cast<Window>(m.wparam);
        }
        return 0;
    }

    std::string Fetch(const std::string& path) { return test::HttpGetText(server_.url() + path); }

    // Clicks at (x, y) of the game window with the given button.
    void ClickIn(Window game, int x, int y, int button, int repeat = 1) {
        int gx = 0, gy = 0;
        Window child = 0;
        Display* d = XOpenDisplay(nullptr);
        XTranslateCoordinates(d, game, DefaultRootWindow(d), 0, 0, &gx, &gy, &child);
        XCloseDisplay(d);
        Xdo("mousemove " + std::to_string(gx + x) + " " + std::to_string(gy + y));
        Xdo("click --repeat " + std::to_string(repeat) + " --delay 80 " + std::to_string(button));
    }

    // Waits until the page has loaded its script (it reports a first event).
    bool WaitForGamePage(Window game) {
        // Clears the server's event log so only events from this wait count.
        Fetch("/demo/events?clear=1");
        // Up to 40 tries of a left click plus 200 ms; the page logs a left press as "mousedown 0"
        // once its script runs.
        for (int i = 0; i < 40; ++i) {
            ClickIn(game, 600, 400, 1);
            if (Fetch("/demo/events").find("mousedown 0") != std::string::npos) return true;
            Wait(200);
        }
        return false;
    }

    int GamePageFetches() {
        // Reads /demo/stats as whitespace-separated name and count pairs; -1 when "game-page" is
        // absent or parsing stops early on a non-number.
        const std::string out = Fetch("/demo/stats");
        std::istringstream in(out);
        std::string name;
        int count = 0;
        while (in >> name >> count) {
            if (name == "game-page") return count;
        }
        return -1;
    }

    // GamePageFetches counts the server's requests for this page.
    std::string GameUrl() const { return server_.url() + "/vstr/play_gamecode?mac=00-1A&user=ann"; }

    test::DemoServerProcess server_;
    GtkWidget* frame_ = nullptr;
    Window frame_xid_ = 0;
    CWindowMessageReceiver receiver_;
    std::vector<WindowMessage> received_;
    std::unique_ptr<test::ChildProcess> game_;
};

// The ready message must be the only message the frame gets; the game window must sit inside the
// frame at full width below a 30-pixel strip, and the page must be fetched exactly once.
TEST_F(GameWindow, AnnouncesItselfInsideTheFrameBelowTheStrip) {
    StartGame(GameUrl());
    const Window game = WaitForReady();
    ASSERT_NE(game, 0u) << game_->Err();
    EXPECT_EQ(received_.size(), 1u);
    Placement p;
    // Polled, since the window may still be moving or resizing after it announces itself.
    Pump([&] {
        p = PlacementIn(game, frame_xid_);
        return p.viewable && p.y == 30 && p.height == kFrameHeight - 30;
    }, 5000);
    EXPECT_TRUE(p.inside) << "not a descendant of the frame";
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(p.width, kFrameWidth);
    EXPECT_EQ(p.height, kFrameHeight - 30);
    EXPECT_TRUE(p.viewable);
    EXPECT_TRUE(Pump([this] { return GamePageFetches() == 1; }, 10000));
}

// A fit with wparam 1 covers all 700 pixels from y 0; wparam 0 goes back to y 30 and 670 high.
TEST_F(GameWindow, FitCoversTheWholeFrameOrLeavesTheStrip) {
    StartGame(GameUrl());
    const Window game = WaitForReady();
    ASSERT_NE(game, 0u);
    long result = -1;
    ASSERT_TRUE(SendWindowMessage(game, {WM_GAMEWND_FIT, 1, 0}, &result));
    EXPECT_EQ(result, 0);
    Placement p;
    EXPECT_TRUE(Pump([&] {
        p = PlacementIn(game, frame_xid_);
        return p.y == 0 && p.height == kFrameHeight;
    }, 5000)) << p.y << " " << p.height;
    ASSERT_TRUE(SendWindowMessage(game, {WM_GAMEWND_FIT, 0, 0}));
    EXPECT_TRUE(Pump([&] {
        p = PlacementIn(game, frame_xid_);
        return p.y == 30 && p.height == kFrameHeight - 30;
    }, 5000)) << p.y << " " << p.height;

    // A hidden game window is shown by a fit.
    Display* d = XOpenDisplay(nullptr);
    // Unmapped from a separate connection; XSync makes the server apply it before that connection
    // closes.
    XUnmapWindow(d, game);
    XSync(d, False);
    XCloseDisplay(d);
    Pump([&] { return !PlacementIn(game, frame_xid_).viewable; }, 3000);
    ASSERT_TRUE(SendWindowMessage(game, {WM_GAMEWND_FIT, 0, 0}));
    EXPECT_TRUE(Pump([&] { return PlacementIn(game, frame_xid_).viewable; }, 5000));
}

TEST_F(GameWindow, RefreshReloadsThePage) {
    StartGame(GameUrl());
    const Window game = WaitForReady();
    ASSERT_NE(game, 0u);
    // Once the page has loaded and runs its script.
    ASSERT_TRUE(WaitForGamePage(game));
    // The count must start at exactly 1 so the reload is seen as the step to 2.
    ASSERT_EQ(GamePageFetches(), 1);
    EXPECT_TRUE(PostWindowMessage(game, {WM_GAMEWND_REFRESH, 0, 0}));
    EXPECT_TRUE(Pump([this] { return GamePageFetches() == 2; }, 10000));
}

// Closing must end the process with status 0, and WaitForNoDescendants given the server's pid must
// report nothing.
TEST_F(GameWindow, CloseEndsTheProcessAndEverythingItStarted) {
    StartGame(GameUrl());
    const Window game = WaitForReady();
    ASSERT_NE(game, 0u);
    EXPECT_TRUE(SendWindowMessage(game, {WM_CLOSE_MESSAGE, 0, 0}));
    EXPECT_EQ(game_->Wait(10000), 0) << game_->Err();
    EXPECT_TRUE(test::WaitForNoDescendants(server_.pid(), 5000).empty()) << "processes left behind";
}

TEST_F(GameWindow, EndsSoonAfterTheFrameIsGone) {
    StartGame(GameUrl());
    ASSERT_NE(WaitForReady(), 0u);
    // Recording stops before the frame is destroyed, the same order TearDown uses.
    receiver_.Remove();
    gtk_widget_destroy(frame_);
    frame_ = nullptr;
    Wait(50);
    // Timing starts 50 ms after destruction; the process must then end with status 0 within 3.5
    // seconds.
    const auto gone = std::chrono::steady_clock::now();
    EXPECT_EQ(game_->Wait(6000), 0);
    const auto took = std::chrono::steady_clock::now() - gone;
    EXPECT_LT(took, std::chrono::milliseconds(3500)) << "a watchdog of about two seconds";
    EXPECT_TRUE(test::WaitForNoDescendants(server_.pid(), 5000).empty());
}

// The click gives the page the keyboard first; after Return and Escape twice the process must
// still run and its window stay viewable.
TEST_F(GameWindow, EnterAndEscapeNeverCloseIt) {
    StartGame(GameUrl());
    const Window game = WaitForReady();
    ASSERT_NE(game, 0u);
    Wait(1000);
    int x = 0, y = 0;
    Window child = 0;
    Display* d = XOpenDisplay(nullptr);
    XTranslateCoordinates(d, game, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    XCloseDisplay(d);
    Xdo("mousemove " + std::to_string(x + 400) + " " + std::to_string(y + 300));
    Xdo("click 1");
    Xdo("key Return Escape Return Escape");
    Wait(1000);
    EXPECT_TRUE(game_->Running());
    EXPECT_TRUE(PlacementIn(game, frame_xid_).viewable);
}

// Three clicks: a link without href, empty space, and a picture inside a link with href. Exactly
// two marker lines must appear, each ending in CRLF: one with nothing after the colon and one with
// the href exactly as written, still relative.
TEST_F(GameWindow, LinkClicksAreWrittenWithTheLinksRawHref) {
    StartGame(GameUrl());
    const Window game = WaitForReady();
    ASSERT_NE(game, 0u);
    ASSERT_TRUE(WaitForGamePage(game)) << "the game page never answered";
    ClickIn(game, 30, 178, 1);   // the link without an href
    ClickIn(game, 600, 400, 1);  // no link at all
    ClickIn(game, 36, 136, 1);   // the picture inside the guide link
    Wait(1500);
    const std::string err = game_->Err();
    EXPECT_NE(err.find("单击事件:\r\n"), std::string::npos) << err;
    EXPECT_NE(err.find("单击事件:guide.html?x=1&y=2\r\n"), std::string::npos) << err;
    size_t lines = 0;
    // Counts matches by searching again from one past the previous match.
    for (size_t at = err.find("单击事件:"); at != std::string::npos; at = err.find("单击事件:", at + 1)) ++lines;
    EXPECT_EQ(lines, 2u) << err;
}

// xdotool's button 3 is the right button, which the page would log as button 2; no right press,
// release, context menu or double click may reach it, while Enter and Escape must.
TEST_F(GameWindow, RightButtonNeverReachesThePageEnterAndEscapeDo) {
    StartGame(GameUrl());
    const Window game = WaitForReady();
    ASSERT_NE(game, 0u);
    ASSERT_TRUE(WaitForGamePage(game));
    // Drops the events from WaitForGamePage's own clicks.
    Fetch("/demo/events?clear=1");
    ClickIn(game, 600, 400, 3);     // a right click
    ClickIn(game, 600, 400, 3, 2);  // a right double click
    ClickIn(game, 600, 400, 1);     // a left click gives the page the keyboard
    Xdo("key Return Escape");
    Wait(1500);
    const std::string events = Fetch("/demo/events");
    EXPECT_EQ(events.find("mousedown 2"), std::string::npos) << events;
    EXPECT_EQ(events.find("mouseup 2"), std::string::npos) << events;
    EXPECT_EQ(events.find("contextmenu"), std::string::npos) << events;
    EXPECT_EQ(events.find("dblclick"), std::string::npos) << events;
    EXPECT_NE(events.find("keydown - Enter"), std::string::npos) << events;
    EXPECT_NE(events.find("keydown - Escape"), std::string::npos) << events;
    EXPECT_NE(events.find("mousedown 0"), std::string::npos) << events;
    EXPECT_TRUE(game_->Running());
}

// With no window of that id, the process must exit with status 0 within 6 seconds and never
// message the frame.
TEST_F(GameWindow, NoSuchFrameEndsAtOnce) {
    StartGame(GameUrl(), 0x7ffffff0);
    EXPECT_EQ(game_->Wait(6000), 0);
    EXPECT_TRUE(received_.empty());
}

}  // namespace
}  // namespace vostra

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
