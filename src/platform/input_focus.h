// Where the keyboard focus is, as the X server sees it.
//
// GTK's "is-active" of a window also turns false while any key grab is
// active: the press of a grabbed hot key moves GTK's idea of the focus to
// the grab window for as long as the key is down. The server's focus does
// not move for a grab, and it also shows a window of another process
// inside ours (the game window inside the frame), so the launcher and the
// game window ask the server.
#pragma once

#include <gdk/gdk.h>

namespace vostra {

// True when the X input focus is the window `xid` itself or a window
// inside it. A window that vanishes during the question counts as not.
bool InputFocusIsWithin(GdkDisplay* display, unsigned long xid);

}  // namespace vostra
