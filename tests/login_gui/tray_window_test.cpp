// The tray icon in a real XEmbed tray (trayer at the screen's top edge,
// started by each test): a left click shows the hidden frame,
// the menu opens beside the pointer, and its three commands.
#include "frame_fixture.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <functional>

namespace vostra::test {
namespace {

constexpr char kPleaseWait[] = "缓存清理中，请稍后……";

// Walks every window below `w` depth first; stops when `visit` says so.
bool WalkWindows(Display* d, Window w, const std::function<bool(Window)>& visit) {
    if (visit(w)) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count) == 0) return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) found = WalkWindows(d, children[i], visit);
    if (children != nullptr) XFree(children);
    return found;
}

bool HasProperty(Display* d, Window w, Atom property) {
    int count = 0;
    Atom* atoms = XListProperties(d, w, &count);
    bool has = false;
    for (int i = 0; i < count && !has; ++i) has = atoms[i] == property;
    if (atoms != nullptr) XFree(atoms);
    return has;
}

bool Viewable(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) != 0 && a.map_state == IsViewable;
}

// The box in screen coordinates of the first viewable window the test
// accepts; width 0 when none.
Box FindViewableBox(const std::function<bool(Display*, Window)>& accept) {
    Box box;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return box;
    WalkWindows(d, DefaultRootWindow(d), [&](Window w) {
        if (!Viewable(d, w) || !accept(d, w)) return false;
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        Window child = 0;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &box.x, &box.y, &child);
        box.width = a.width;
        box.height = a.height;
        return true;
    });
    XCloseDisplay(d);
    return box;
}

// The launcher's icon: the one window a tray has embedded (it carries
// _XEMBED_INFO).
Box TrayIconBox() {
    return FindViewableBox([](Display* d, Window w) {
        return HasProperty(d, w, XInternAtom(d, "_XEMBED_INFO", False));
    });
}

// An open popup menu (override-redirect, typed as a popup menu).
Box PopupMenuBox() {
    return FindViewableBox([](Display* d, Window w) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w, &a) == 0 || !a.override_redirect) return false;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool menu = false;
        if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), 0, 8, False,
                               XA_ATOM, &type, &format, &count, &after, &data) == Success &&
            data != nullptr) {
            const Atom want = XInternAtom(d, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
            for (unsigned long i = 0; i < count && !menu; ++i) menu = reinterpret_cast<Atom*>(data)[i] == want;
        }
        if (data != nullptr) XFree(data);
        return menu;
    });
}


bool TrayRuns(int timeout_ms) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    const bool owned =
        WaitUntil([d, selection] { return XGetSelectionOwner(d, selection) != 0; }, timeout_ms, "");
    XCloseDisplay(d);
    return owned;
}

// A tray of the test's own (trayer at the screen's top right, as a desktop
// panel's), ended with the object.
std::unique_ptr<ChildProcess> StartTray() {
    const std::vector<std::string> argv = {"/usr/bin/trayer", "--edge", "top", "--align", "right",
                                           "--widthtype", "request", "--height", "24",
                                           "--SetDockType", "true", "--SetPartialStrut", "true"};
    return std::make_unique<ChildProcess>(argv[0], argv);
}

class Tray : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        if (IsSkipped()) return;
        tray_ = StartTray();
        if (!TrayRuns(5000)) GTEST_SKIP() << "needs an XEmbed tray (trayer)";
    }

    void TearDown() override {
        Frame::TearDown();
        tray_.reset();
    }

    // Ends the tray that runs and starts another in its place, as when a
    // desktop's panel restarts.
    void RestartTray() {
        tray_.reset();
        WaitUntil([] { return !TrayRuns(0); }, 5000, "the tray to let go of its selection");
        tray_ = StartTray();
    }

    std::unique_ptr<ChildProcess> tray_;

    Box WaitForIcon() {
        Box icon;
        WaitUntil([&icon] { return (icon = TrayIconBox()).width > 0; }, 10000, "");
        return icon;
    }

    // Right-clicks the icon; the menu that opens (width 0 when none), once
    // its picture has settled.
    Box OpenMenu(const Box& icon) {
        PointAt(icon.x + icon.width / 2, icon.y + icon.height / 2);
        Xdo("click 3");
        Box menu;
        if (WaitUntil([&menu] { return (menu = PopupMenuBox()).width > 0; }, 5000, "")) {
            WaitForSteadyScreen(menu.x, menu.y, menu.width, menu.height);
        }
        return menu;
    }

    void HideByButton(unsigned long frame) {
        ClickButton(frame, kBossKeyOffset, 97, 24);
        ASSERT_TRUE(WaitGone(frame));
    }

    // Without a window manager nothing keeps a panel's strut free: the
    // maximised frame covers the tray, so it is hidden before the icon is
    // clicked. With one, the frame stays as it is.
    void UncoverTray(unsigned long frame) {
        if (!WmRuns() && WindowViewable(frame)) HideByButton(frame);
    }

    std::string CacheFolder() const { return Home() + "/.cache/orbix/vstr/webcache"; }

    void FillCache(int files) {
        for (int i = 0; i < files; ++i) {
            const std::string dir = CacheFolder() + "/filler/d" + std::to_string(i % 100);
            if (i < 100) fs::create_directories(dir);
            WriteFile(dir + "/f" + std::to_string(i), "cached body");
        }
    }

    // Clicks the menu's item `index` of three.
    // Clicks the menu's item `index` of three and returns at once: what it
    // starts (a short cache cleaning) may be over within a few hundred ms.
    void ChooseItem(const Box& menu, int index) {
        PointAt(menu.x + menu.width / 2, menu.y + menu.height * (2 * index + 1) / 6);
        Xdo("click 1");
    }
};

// A tray that restarts takes the icon again without the launcher's help.
TEST_F(Tray, IconDocksAgainWhenTheTrayRestarts) {
    const unsigned long frame = OpenFrame(false);
    ASSERT_NE(frame, 0u);
    ASSERT_GT(WaitForIcon().width, 0) << "no icon in the tray";
    RestartTray();
    ASSERT_TRUE(TrayRuns(5000)) << "the new tray did not start";
    const Box icon = WaitForIcon();
    EXPECT_GT(icon.width, 0) << "the icon did not come back to the new tray";
    EXPECT_LT(icon.y, 40);
    Screenshot("tray-restarted");
}

TEST_F(Tray, IconShowsTheFrameAndItsMenuCommandsWork) {
    const unsigned long frame = OpenFrame(true);
    ASSERT_NE(frame, 0u);
    const Box icon = WaitForIcon();
    ASSERT_GT(icon.width, 0) << "no icon in the tray";
    EXPECT_LT(icon.y, 40) << "the icon is not in the tray at the top";
    const int px = icon.x + icon.width / 2, py = icon.y + icon.height / 2;

    // A left click brings back a frame the boss button hid.
    HideByButton(frame);
    PointAt(px, py);
    Xdo("click 1");
    EXPECT_TRUE(WaitViewable(frame)) << "a left click on the icon did not show the frame";

    // The menu: its left edge 130 pixels left of the pointer (moved in
    // where the screen ends), its top at the pointer's height, over the
    // panel the tray sits in.
    UncoverTray(frame);
    Box menu = OpenMenu(icon);
    ASSERT_GT(menu.width, 0) << "no menu";
    Screenshot("tray-menu");
    EXPECT_EQ(menu.x, std::min(px - 130, 1600 - menu.width));
    EXPECT_EQ(menu.y, py);

    // Hide/show, from whichever state the frame is in.
    const bool shown = WindowViewable(frame);
    ChooseItem(menu, 0);
    EXPECT_TRUE(shown ? WaitGone(frame) : WaitViewable(frame)) << "hide/show did nothing";
    UncoverTray(frame);
    menu = OpenMenu(icon);
    ASSERT_GT(menu.width, 0);
    ChooseItem(menu, 0);
    EXPECT_TRUE(WaitViewable(frame)) << "hide/show did not show the hidden frame";
    UncoverTray(frame);

    // Clean the cache, over a folder full enough for the overlay to be
    // seen: it comes and goes.
    FillCache(40000);
    menu = OpenMenu(icon);
    ASSERT_GT(menu.width, 0);
    ChooseItem(menu, 1);
    const unsigned long overlay = FindWindowByTitle(kPleaseWait, 10000);
    EXPECT_NE(overlay, 0u) << "the cache command showed no overlay";
    if (overlay != 0) {
        Screenshot("tray-cache-overlay");
        EXPECT_TRUE(WaitGone(overlay, 60000));
    }
    EXPECT_NE(launcher_->Err().find("临时文件夹路径为:"), std::string::npos);
    EXPECT_FALSE(fs::exists(CacheFolder() + "/filler"));

    // Exit, answered No: the launcher and its icon stay; then Yes ends it.
    UncoverTray(frame);
    menu = OpenMenu(icon);
    ASSERT_GT(menu.width, 0);
    ChooseItem(menu, 2);
    AnswerQuestion(false);
    EXPECT_TRUE(launcher_->Running());
    EXPECT_FALSE(WaitUntil([] { return TrayIconBox().width == 0; }, 500, "")) << "No took the icon away";
    UncoverTray(frame);
    menu = OpenMenu(icon);
    ASSERT_GT(menu.width, 0);
    ChooseItem(menu, 2);
    AnswerQuestion(true);
    EXPECT_EQ(launcher_->Wait(15000), 0) << launcher_->Err();
    std::vector<pid_t> keep{server_.pid()};
    if (tray_) keep.push_back(tray_->Pid());
    EXPECT_TRUE(WaitForNoDescendants(keep, 5000).empty()) << "processes left behind";
}

}  // namespace
}  // namespace vostra::test
