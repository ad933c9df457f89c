/*
 * Decodes the launcher's icon from a bundled resource through an incremental pixbuf loader. The
 * caller gets its own reference, or nullptr when the resource is absent or will not decode.
 */
#include "ui/launcher_icon.h"

#include "platform/resources.h"

namespace vostra::ui {
namespace {

constexpr char kLauncherIconResource[] = "/res/icon/273.png";

}  // namespace

GdkPixbuf* LoadLauncherIcon() {
    const auto bytes = LoadResourceByPath(kLauncherIconResource);
    if (!bytes) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* pixbuf = nullptr;
    // The loader is closed on both paths. The pixbuf belongs to the loader, so the extra reference
    // keeps it alive past g_object_unref(loader).
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes->data()),
                                bytes->size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        if (pixbuf != nullptr) g_object_ref(pixbuf);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    return pixbuf;
}

}  // namespace vostra::ui
