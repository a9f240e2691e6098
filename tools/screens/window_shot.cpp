// window_shot: the X display's screen as a PNG, once a window shows on it: the picture
// tool's view of jqxsetup, which draws with GTK on an X server (Xvfb here). With
// --save-first it clicks jqxsetup's "Save configuration and quit" first and pictures the
// box that answers it over the dialog.
//
//   window_shot [--save-first] <out.png>
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// The program starts within this, and has drawn itself a moment after its window maps.
constexpr int kPatienceSeconds = 30;
constexpr unsigned kDrawnMicroseconds = 1500000;
// jqxsetup's buttons run along the dialog's bottom edge, "Save configuration and quit"
// the left half: its middle is a quarter of the way across, this far above the edge.
constexpr int kButtonRowAboveBottom = 30;
constexpr int kLeftButtonAcross = 4;

// The windows shown on the screen, as their places on it.
std::vector<XWindowAttributes> ShownWindows(Display *display)
{
    std::vector<XWindowAttributes> shown;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return shown;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            shown.push_back(attributes);
    }
    if (children)
        XFree(children);
    return shown;
}

// Waits until more than `already` windows show, then a moment for them to be drawn.
bool WaitForWindows(Display *display, size_t already)
{
    for (int waited = 0; ShownWindows(display).size() <= already; ++waited) {
        if (waited == kPatienceSeconds)
            return false;
        sleep(1);
    }
    usleep(kDrawnMicroseconds);
    return true;
}

// A click of the pointer's left button on the dialog's "Save configuration and quit".
void ClickSave(Display *display, const XWindowAttributes &dialog)
{
    XTestFakeMotionEvent(display, -1, dialog.x + dialog.width / kLeftButtonAcross,
                         dialog.y + dialog.height - kButtonRowAboveBottom, CurrentTime);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XSync(display, False);
}

}  // namespace

int main(int argc, char **argv)
{
    const bool saveFirst = argc == 3 && std::strcmp(argv[1], "--save-first") == 0;
    if (argc != 2 && !saveFirst) {
        std::fprintf(stderr, "usage: window_shot [--save-first] <out.png>\n");
        return 2;
    }
    const char *out = argv[argc - 1];
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "window_shot: cannot open display\n");
        return 1;
    }
    Display *display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    if (!WaitForWindows(display, 0)) {
        std::fprintf(stderr, "window_shot: no window showed\n");
        return 1;
    }
    if (saveFirst) {
        const std::vector<XWindowAttributes> before = ShownWindows(display);
        ClickSave(display, before.front());
        if (!WaitForWindows(display, before.size())) {
            std::fprintf(stderr, "window_shot: no box answered \"Save configuration and quit\"\n");
            return 1;
        }
    }
    GdkWindow *root = gdk_get_default_root_window();
    GdkPixbuf *picture =
        gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    GError *error = nullptr;
    if (!picture || !gdk_pixbuf_save(picture, out, "png", &error, nullptr)) {
        std::fprintf(stderr, "window_shot: %s\n", error ? error->message : "no picture of the screen");
        return 1;
    }
    g_object_unref(picture);
    return 0;
}
