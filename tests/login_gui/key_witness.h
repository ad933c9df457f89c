// Another program's window on the test's display: it takes the keyboard
// focus when asked and counts the key presses that reach it, so a test can
// see whether a key went to the launcher or to the program in front.
#pragma once

#include <map>
#include <string>

#include "harness_process.h"

// Last: Xlib defines macros (None, Bool, ...) that clash with the above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vostra::test {

class KeyWitness {
public:
    // A small window at (x, y), mapped and titled "witness".
    KeyWitness(int x, int y) {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, 200, 120, 0, 0,
                                      0x884422);
        XStoreName(display_, window_, "witness");
        XSizeHints hints{};
        hints.flags = USPosition | PPosition;
        hints.x = x;
        hints.y = y;
        XSetWMNormalHints(display_, window_, &hints);
        XWMHints wm{};
        wm.flags = InputHint;
        wm.input = True;
        XSetWMHints(display_, window_, &wm);
        XSelectInput(display_, window_, KeyPressMask | ExposureMask | FocusChangeMask);
        XMapRaised(display_, window_);
        XSync(display_, False);
    }
    ~KeyWitness() {
        if (display_ == nullptr) return;
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    KeyWitness(const KeyWitness&) = delete;
    KeyWitness& operator=(const KeyWitness&) = delete;

    bool Ok() const { return display_ != nullptr; }
    unsigned long Id() const { return window_; }

    // Brings the window to the front with the keyboard focus: through the
    // window manager when one runs, directly otherwise.
    void TakeFocus(bool window_manager) {
        if (display_ == nullptr) return;
        if (window_manager) {
            Xdo("windowactivate --sync " + std::to_string(window_));
        } else {
            XRaiseWindow(display_, window_);
            XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
            XSync(display_, False);
        }
        WaitUntil(
            [this] {
                Window focus = 0;
                int revert = 0;
                XGetInputFocus(display_, &focus, &revert);
                return focus == window_;
            },
            5000, "the witness to have the keyboard focus");
    }

    // Whether another program holds a grab of the key (an X keysym name)
    // without modifiers: the server refuses us the same grab then.
    bool KeyHeldElsewhere(const std::string& key) {
        if (display_ == nullptr) return false;
        const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(key.c_str()));
        const Window root = DefaultRootWindow(display_);
        g_refused = false;
        XErrorHandler old = XSetErrorHandler(NoteRefusal);
        XGrabKey(display_, code, 0, root, False, GrabModeAsync, GrabModeAsync);
        XSync(display_, False);
        if (!g_refused) XUngrabKey(display_, code, 0, root);
        XSync(display_, False);
        XSetErrorHandler(old);
        return g_refused;
    }

    // Waits until the key is held by another program (the launcher took
    // it) or, with held false, until it is free again.
    bool WaitForKeyHeld(const std::string& key, bool held, int timeout_ms = 5000) {
        return WaitUntil([&] { return KeyHeldElsewhere(key) == held; }, timeout_ms,
                         "the key " + key + (held ? " taken by the launcher" : " let go by the launcher"));
    }

    // How many presses of the key (an X keysym name such as "F5") reached
    // the window so far.
    int Presses(const std::string& key) {
        Drain();
        const auto found = presses_.find(key);
        return found == presses_.end() ? 0 : found->second;
    }

private:
    static inline bool g_refused = false;
    static int NoteRefusal(Display*, XErrorEvent* error) {
        if (error->error_code == BadAccess) g_refused = true;
        return 0;
    }

    void Drain() {
        if (display_ == nullptr) return;
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != KeyPress) continue;
            const KeySym sym = XLookupKeysym(&event.xkey, 0);
            const char* name = XKeysymToString(sym);
            if (name != nullptr) ++presses_[name];
        }
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    std::map<std::string, int> presses_;
};

}  // namespace vostra::test
