// The UI harness as a child process, and the X helpers the window tests share: screenshots of the
// root window, pointer and keyboard through xdotool, a window manager's
// close request.
#pragma once

#include <sys/types.h>

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/wait_until.h"

namespace vostra::test {

// The UI harness (vostra-ui-harness) with `args`, its standard input a
// pipe for commands, its standard output the lines it reports.
std::unique_ptr<ChildProcess> StartHarness(const std::vector<std::string>& args);

struct Shown {
    unsigned long xid = 0;
    int x = 0, y = 0, width = 0, height = 0;
};
// Parses "shown XID X Y W H"; false when the line is not one.
bool ParseShown(const std::string& line, Shown* shown);

// A screenshot of the whole screen (import -window root), kept also as a
// file named `name` in the test's artefact folder for a human to look at.
class Screenshot {
public:
    explicit Screenshot(const std::string& name);
    ~Screenshot();
    bool Ok() const { return m_surface != nullptr; }
    uint32_t Pixel(int x, int y) const;  // 0xRRGGBB

private:
    cairo_surface_t* m_surface = nullptr;
};

// Folder for screenshots: $VOSTRA_UI_SHOTS or the build's ui-shots.
std::string ShotFolder();

void Xdo(const std::string& args);  // runs xdotool with these arguments
// Asks the window to close as a window manager does (WM_DELETE_WINDOW).
void RequestClose(unsigned long xid);
// The window's top-left corner on the screen.
bool WindowOrigin(unsigned long xid, int* x, int* y);

// A mapped client window whose title (_NET_WM_NAME, UTF-8, as GTK writes
// it whatever the locale) is exactly `title`, waiting up to timeout_ms;
// 0 when none showed. Unlike xdotool's --name, which reads WM_NAME, it
// does not depend on the locale of the program that made the window.
unsigned long FindWindowByTitle(const std::string& title, int timeout_ms = 20000);

// The window's title (_NET_WM_NAME), "" when it has none.
std::string WindowTitle(unsigned long xid);

// A mapped window whose text property `property` (WM_WINDOW_ROLE, WM_NAME,
// ...) is exactly `value`, waiting up to timeout_ms; 0 when none showed.
unsigned long FindWindowByProperty(const std::string& property, const std::string& value,
                                   int timeout_ms = 20000);

// Whether the window exists and is mapped (with all its ancestors).
bool WindowViewable(unsigned long xid);
// The window's rectangle on the screen; false when it does not exist.
bool WindowRect(unsigned long xid, int* x, int* y, int* width, int* height);

// Waits until the message box `xid` shows its own picture, so that a click
// on it lands on a drawn box.
bool WaitForMessageBoxPicture(unsigned long xid, int timeout_ms = 10000);

// Waits until two screenshots in a row agree on the rectangle (x, y, w, h):
// the screen has settled there. Whether it did.
bool WaitForSteadyScreen(int x, int y, int w, int h, int timeout_ms = 10000);

// Moves the pointer to (x, y) of the screen and returns once the server
// has it there.
void PointAt(int x, int y);

// Largest per-channel difference of two 0xRRGGBB colours.
int ColourDistance(uint32_t a, uint32_t b);

}  // namespace vostra::test
