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
        Sleep(300);
    }

    // How many presses of the key (an X keysym name such as "F5") reached
    // the window so far.
    int Presses(const std::string& key) {
        Drain();
        const auto found = presses_.find(key);
        return found == presses_.end() ? 0 : found->second;
    }

private:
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
