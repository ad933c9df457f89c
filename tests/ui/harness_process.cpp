/*
 * Implements the helpers the UI window tests share: it starts the harness binary as a child
 * process, parses its "shown" line, takes screenshots of the root window with the import command,
 * drives the pointer and keys through xdotool, and queries or messages X windows. Each X helper
 * opens its own display connection and closes it before returning, so no connection is shared
 * between calls. Lookups that may meet vanishing windows install a handler that ignores X errors,
 * then call XSync before restoring the old handler. The waiting helpers build on WaitUntil and
 * take a fresh screenshot on each try.
 */
#include "harness_process.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vostra::test {

// A walk over every window is costly: a pause of this length between two.
constexpr int kTreeWalkPauseMs = 50;
// The binary's path comes from VOSTRA_UI_HARNESS_BIN and serves as both the program run and
// argv[0], followed by `args`. Setting input gives the child the standard-input pipe that the
// tests send commands through.
std::unique_ptr<ChildProcess> StartHarness(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {VOSTRA_UI_HARNESS_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildOptions options;
    options.input = true;
    return std::make_unique<ChildProcess>(argv[0], argv, options);
}

bool ParseShown(const std::string& line, Shown* s) {
    // sscanf must fill all five fields after the literal "shown". A line with another prefix or
    // fewer numbers gives false, though any fields read before the mismatch are still written to
    // s.
    return sscanf(line.c_str(), "shown %lu %d %d %d %d", &s->xid, &s->x, &s->y, &s->width,
                  &s->height) == 5;
}

std::string ShotFolder() {
    const char* env = getenv("VOSTRA_UI_SHOTS");
    // An empty VOSTRA_UI_SHOTS counts as unset. Screenshots go into a subfolder named after
    // VOSTRA_UI_WM, or "none" when it is unset, so runs under different window managers keep
    // separate files. create_directories does nothing when the folder already exists, and this
    // function runs again for every screenshot.
    std::string folder = env != nullptr && *env != '\0' ? env : VOSTRA_UI_SHOTS_DIR;
    const char* wm = getenv("VOSTRA_UI_WM");
    folder += std::string("/") + (wm != nullptr ? wm : "none");
    std::filesystem::create_directories(folder);
    return folder;
}

Screenshot::Screenshot(const std::string& name) {
    const std::string path = ShotFolder() + "/" + name + ".png";
    // import writes the whole root window as a 24-bit PNG, which cairo then reads back; a repeated
    // name overwrites the earlier file. If the command fails, m_surface stays null and Ok is
    // false.
    const std::string command = "import -window root png24:'" + path + "' 2>/dev/null";
    if (system(command.c_str()) != 0) return;
    m_surface = cairo_image_surface_create_from_png(path.c_str());
    // A PNG that cairo cannot read leaves an error surface. It is destroyed and replaced by null,
    // so Ok and Pixel see a single failure state.
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
}

Screenshot::~Screenshot() {
    if (m_surface != nullptr) cairo_surface_destroy(m_surface);
}

uint32_t Screenshot::Pixel(int x, int y) const {
    // A missing screenshot or a point outside the image returns the fixed value 0xFF00FF.
    if (m_surface == nullptr || x < 0 || y < 0 || x >= cairo_image_surface_get_width(m_surface) ||
        y >= cairo_image_surface_get_height(m_surface))
        return 0xFF00FF;
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    // cairo image surfaces store each pixel as one native 32-bit word, with red in bits 16 to 23,
    // green in 8 to 15 and blue in 0 to 7, so masking off the top byte gives 0xRRGGBB. Rows are
    // stride bytes apart, and stride may exceed width times 4.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    return row[x] & 0xFFFFFF;
}

void Xdo(const std::string& args) {
    const std::string command = "xdotool " + args + " >/dev/null 2>&1";
    // A failing xdotool is only logged to standard error; the test notices the failure through
    // whatever it checks next.
    if (system(command.c_str()) != 0) fprintf(stderr, "xdotool %s failed\n", args.c_str());
}


// Builds the WM_PROTOCOLS client message with WM_DELETE_WINDOW in its first data word and sends it
// straight to the window with no event mask. XCloseDisplay flushes the queued request, so no
// separate flush is needed.
void RequestClose(unsigned long xid) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xid;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, xid, False, NoEventMask, &e);
    XCloseDisplay(d);
}

bool WindowOrigin(unsigned long xid, int* x, int* y) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    Window child = 0;
    // Translating the window's (0, 0) to root coordinates gives its own corner on the screen,
    // whatever frame a window manager puts around it.
    const bool ok = XTranslateCoordinates(d, xid, DefaultRootWindow(d), 0, 0, x, y, &child);
    XCloseDisplay(d);
    return ok;
}

namespace {

// A text property of any type (UTF8_STRING, STRING, ...), as its bytes.
std::string TextProperty(Display* d, Window w, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    // The length 4096 counts 32-bit units. Only 8-bit data is accepted, so a missing property, or
    // one in another format, gives an empty string. Data returned by Xlib is freed in every case.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 8) {
        out.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return out;
}

// Returning 0 drops the error instead of letting Xlib's default handler end the process.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Depth-first over the tree: under a window manager client windows sit
// inside its frames. A window may vanish while we look; its errors are
// ignored.
Window FindWithProperty(Display* d, Window w, const char* property, const std::string& value) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable &&
        TextProperty(d, w, property) == value) {
        return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    // Children are searched in the order XQueryTree returns them, and the search stops at the
    // first match. A window that does not match still has its children searched, while one whose
    // tree cannot be read only ends its own branch.
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && found == 0; ++i) found = FindWithProperty(d, children[i], property, value);
        if (children != nullptr) XFree(children);
    }
    return found;
}

}  // namespace

unsigned long FindWindowByTitle(const std::string& title, int timeout_ms) {
    return FindWindowByProperty("_NET_WM_NAME", title, timeout_ms);
}

unsigned long FindWindowByProperty(const std::string& property, const std::string& value,
                                   int timeout_ms) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 0;
    XErrorHandler old = XSetErrorHandler(IgnoreXErrors);
    Window found = 0;
    // A single connection serves every tree walk of the wait, and `found` is reassigned on each
    // try. The empty `what` keeps a time-out from being a test failure, leaving 0 as the answer.
    WaitUntil(
        [&] { return (found = FindWithProperty(d, DefaultRootWindow(d), property.c_str(), value)) != 0; },
        timeout_ms, "", {}, kTreeWalkPauseMs);
    // XSync collects any errors still due from the walks while the ignoring handler is installed;
    // restoring the old handler first would hand those errors to it.
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return found;
}

std::string WindowTitle(unsigned long xid) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return "";
    XErrorHandler old = XSetErrorHandler(IgnoreXErrors);
    // For a window that has gone, the property read fails and the title comes back as an empty
    // string.
    const std::string title = TextProperty(d, xid, "_NET_WM_NAME");
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return title;
}

bool WindowViewable(unsigned long xid) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    XErrorHandler old = XSetErrorHandler(IgnoreXErrors);
    XWindowAttributes attributes;
    // Also requires the window and all its ancestors to be mapped, since map_state is IsViewable
    // only in that case.
    const bool viewable = XGetWindowAttributes(d, xid, &attributes) && attributes.map_state == IsViewable;
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return viewable;
}

bool WindowRect(unsigned long xid, int* x, int* y, int* width, int* height) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    XErrorHandler old = XSetErrorHandler(IgnoreXErrors);
    XWindowAttributes attributes;
    Window child = 0;
    bool ok = XGetWindowAttributes(d, xid, &attributes) &&
              XTranslateCoordinates(d, xid, DefaultRootWindow(d), 0, 0, x, y, &child);
    if (ok) {
        *width = attributes.width;
        *height = attributes.height;
    }
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return ok;
}

bool WaitForMessageBoxPicture(unsigned long xid, int timeout_ms) {
    // Plain places of its artwork (picture 304), away from the texts and
    // the buttons, whose faces change under the pointer: the title bar, the
    // body's left margin, its lower right.
    struct Spot {
        int x, y;
        uint32_t colour;
    };
    // Each spot is a client position paired with the colour picture 304 has there, matched within
    // 8 per channel.
    static constexpr Spot kSpots[] = {{60, 12, 0x15284f}, {20, 60, 0x111e42}, {240, 95, 0x0c1630}};
    return WaitUntil(
        [xid] {
            int x = 0, y = 0, w = 0, h = 0;
            // The rectangle is read again on each try, so a box that has moved is still sampled in
            // place. A missing window or a failed screenshot counts as not ready yet.
            if (!WindowRect(xid, &x, &y, &w, &h)) return false;
            Screenshot shot("message-box");
            if (!shot.Ok()) return false;
            for (const Spot& s : kSpots)
                if (ColourDistance(shot.Pixel(x + s.x, y + s.y), s.colour) > 8) return false;
            return true;
        },
        timeout_ms, "the message box's picture");
}

bool WaitForSteadyScreen(int x, int y, int w, int h, int timeout_ms) {
    std::vector<uint32_t> last;
    return WaitUntil(
        [&] {
            Screenshot shot("settling");
            if (!shot.Ok()) return false;
            std::vector<uint32_t> now;
            // Samples every third pixel in both directions: a 9 x 6 rectangle gives columns x, x+3
            // and x+6 and rows y and y+3, six values in all. The first try compares against the
            // empty vector, so at least two screenshots are needed unless the rectangle is empty.
            for (int j = y; j < y + h; j += 3)
                for (int i = x; i < x + w; i += 3) now.push_back(shot.Pixel(i, j));
            const bool same = now == last;
            last = std::move(now);
            return same;
        },
        timeout_ms, "the screen to settle");
}

// --sync makes xdotool wait until the pointer has actually arrived.
void PointAt(int x, int y) { Xdo("mousemove --sync " + std::to_string(x) + " " + std::to_string(y)); }

// Compares the channels at shifts 0, 8 and 16 and ignores the top byte. For example, 0x102030
// against 0x132230 differs by 3 in red and 2 in green, giving 3.
int ColourDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                               static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

}  // namespace vostra::test
