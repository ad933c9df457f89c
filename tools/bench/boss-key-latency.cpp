// boss-key-latency [--name TITLE] [--key KEYSYM] [--rounds N] [--x X --y Y]
//
// Times the launcher's boss key as the player sees it. Finds the viewable
// window named TITLE (default "Vostra登录器"), notes the colour of its pixel
// at (X, Y) (default (100, 10), in the title strip), then for each round
// presses and releases KEYSYM (default F10) through XTEST and polls that
// screen pixel every 0.2 ms: "hide" is the time until it shows something
// else, "show" the time from the second press until it shows the strip's
// colour again. Prints one line per round ("hide_ms show_ms") and a last
// line "median hide_ms show_ms". Exits 1 when a round times out (2 s).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Windows come and go while the tree is walked (menus, tooltips): an X
// error about one of them is no reason to stop.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

std::string NetWmName(Display* d, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return name;
}

// The largest viewable window below `w` named `title`.
Window FindByName(Display* d, Window w, const std::string& title, int* best_area) {
    Window found = 0;
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) != 0 && a.map_state == IsViewable && NetWmName(d, w) == title &&
        a.width * a.height > *best_area) {
        *best_area = a.width * a.height;
        found = w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n) != 0) {
        for (unsigned int i = 0; i < n; ++i) {
            const Window inner = FindByName(d, children[i], title, best_area);
            if (inner != 0) found = inner;
        }
        if (children != nullptr) XFree(children);
    }
    return found;
}

unsigned long PixelAt(Display* d, int x, int y) {
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

void PressKey(Display* d, KeyCode code) {
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    XFlush(d);
}

// Milliseconds until the pixel is (`equal`) or is not the colour; -1 after 2 s.
double WaitForPixel(Display* d, int x, int y, unsigned long colour, bool equal, Clock::time_point from) {
    while (Clock::now() - from < std::chrono::seconds(2)) {
        if ((PixelAt(d, x, y) == colour) == equal) {
            return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
        }
        usleep(200);
    }
    return -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::string title = "Vostra登录器", key = "F10";
    int rounds = 10, px = 100, py = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--name") title = argv[i + 1];
        else if (opt == "--key") key = argv[i + 1];
        else if (opt == "--rounds") rounds = atoi(argv[i + 1]);
        else if (opt == "--x") px = atoi(argv[i + 1]);
        else if (opt == "--y") py = atoi(argv[i + 1]);
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        fprintf(stderr, "boss-key-latency: no display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);
    int area = 0;
    const Window frame = FindByName(d, DefaultRootWindow(d), title, &area);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(key.c_str()));
    if (frame == 0 || code == 0) {
        fprintf(stderr, "boss-key-latency: no window \"%s\" or no key %s\n", title.c_str(), key.c_str());
        return 2;
    }
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, frame, DefaultRootWindow(d), px, py, &x, &y, &child);
    const unsigned long strip = PixelAt(d, x, y);
    std::vector<double> hides, shows;
    for (int r = 0; r < rounds; ++r) {
        auto start = Clock::now();
        PressKey(d, code);
        const double hide = WaitForPixel(d, x, y, strip, false, start);
        usleep(300 * 1000);
        start = Clock::now();
        PressKey(d, code);
        const double show = WaitForPixel(d, x, y, strip, true, start);
        printf("%.2f %.2f\n", hide, show);
        if (hide < 0 || show < 0) return 1;
        hides.push_back(hide);
        shows.push_back(show);
        usleep(300 * 1000);
    }
    printf("median %.2f %.2f\n", Median(hides), Median(shows));
    XCloseDisplay(d);
    return 0;
}
