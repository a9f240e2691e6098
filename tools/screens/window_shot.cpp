// window_shot: the X display's screen as a PNG, once a window shows on it: the picture
// tool's view of jqxsetup, which draws with GTK on an X server (Xvfb here).
//
//   window_shot <out.png>
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <cstdio>
#include <unistd.h>

namespace {

// The program starts within this, and has drawn itself a moment after its window maps.
constexpr int kPatienceSeconds = 30;
constexpr unsigned kDrawnMicroseconds = 1500000;

bool WindowShown(Display *display)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes;
        shown = XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable;
    }
    if (children)
        XFree(children);
    return shown;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_shot <out.png>\n");
        return 2;
    }
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "window_shot: cannot open display\n");
        return 1;
    }
    Display *display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    int waited = 0;
    while (!WindowShown(display) && waited++ < kPatienceSeconds)
        sleep(1);
    usleep(kDrawnMicroseconds);
    GdkWindow *root = gdk_get_default_root_window();
    GdkPixbuf *picture =
        gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    GError *error = nullptr;
    if (!picture || !gdk_pixbuf_save(picture, argv[1], "png", &error, nullptr)) {
        std::fprintf(stderr, "window_shot: %s\n", error ? error->message : "no picture of the screen");
        return 1;
    }
    g_object_unref(picture);
    return 0;
}
