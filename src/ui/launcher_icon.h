// The launcher's icon (picture 273 of the resource bundle), for its
// windows and its tray icon.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace vostra::ui {

// A new reference the caller releases; nullptr when the picture is missing
// or cannot be read.
GdkPixbuf* LoadLauncherIcon();

}  // namespace vostra::ui
