#pragma once

#include "platform/dialog/gtk_dialog.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Acting on a GTK dialog while RunModal shows it, on the virtual X server the test runs
// on: the action runs from GTK's main loop once the window is mapped and drawn. The
// wait is bounded, so that a dialog that never appears fails the test rather than
// hanging it.
namespace shown_dialog {

constexpr int kPollMs = 20;
constexpr int kMostPolls = 1000;     // 20 s for the dialog to appear and then to end
constexpr int kFramesToSettle = 3;   // polls after the first drawing, so that the window is painted
constexpr int kGaveUp = -99;         // the end code of a dialog that never appeared or ended

// While it lives, the action runs once the dialog is shown, from GTK's main loop.
class CWhenShown {
public:
    CWhenShown(platform::CGtkDialog &dialog, std::function<void()> action)
        : m_dialog(dialog), m_action(std::move(action))
    {
        m_drawHandler = g_signal_connect_after(dialog.Window(), "draw", G_CALLBACK(OnDraw), this);
        m_source = g_timeout_add(kPollMs, Poll, this);
    }
    ~CWhenShown()
    {
        if (!m_gaveUp)
            g_source_remove(m_source);
        g_signal_handler_disconnect(m_dialog.Window(), m_drawHandler);
    }
    CWhenShown(const CWhenShown &) = delete;
    CWhenShown &operator=(const CWhenShown &) = delete;

private:
    static gboolean OnDraw(GtkWidget *, cairo_t *, gpointer data)
    {
        static_cast<CWhenShown *>(data)->m_drawn = true;
        return FALSE;
    }

    static gboolean Poll(gpointer data)
    {
        CWhenShown *wait = static_cast<CWhenShown *>(data);
        if (++wait->m_polls > kMostPolls) {
            ADD_FAILURE() << (wait->m_acted ? "the dialog did not end" : "the dialog was not shown");
            wait->m_gaveUp = true;
            wait->m_dialog.EndDialog(kGaveUp);
            return G_SOURCE_REMOVE;
        }
        GtkWidget *window = wait->m_dialog.Window();
        if (wait->m_acted || !wait->m_drawn || !gtk_widget_get_mapped(window) || ++wait->m_frames < kFramesToSettle)
            return G_SOURCE_CONTINUE;
        gdk_display_sync(gtk_widget_get_display(window));
        wait->m_acted = true;
        wait->m_action();
        return G_SOURCE_CONTINUE;
    }

    platform::CGtkDialog &m_dialog;
    std::function<void()> m_action;
    gulong m_drawHandler = 0;
    guint m_source = 0;
    int m_polls = 0;
    int m_frames = 0;
    bool m_drawn = false;
    bool m_acted = false;
    bool m_gaveUp = false;
};

// Runs the dialog with init, and action once it is shown; RunModal's answer.
inline int RunModalAndAct(platform::CGtkDialog &dialog, const std::function<void()> &init,
                          const std::function<void()> &action)
{
    CWhenShown when(dialog, action);
    return dialog.RunModal(init);
}

// A key pressed and released over the window, as the keyboard would send it.
inline void PressKey(GtkWidget *window, guint keyval)
{
    GdkWindow *target = gtk_widget_get_window(window);
    GdkDisplay *display = gdk_window_get_display(target);
    GdkEvent *event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(target));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkKeymapKey *keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count)) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
        g_free(keys);
    }
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gdk_display_put_event(display, event);
    event->type = GDK_KEY_RELEASE;
    gdk_display_put_event(display, event);
    gdk_event_free(event);
}

// Every widget under the widget, the widget first; a frame's title label among them.
inline void Collect(GtkWidget *widget, gpointer widgets)
{
    static_cast<std::vector<GtkWidget *> *>(widgets)->push_back(widget);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), Collect, widgets);
}

// The texts of the labels shown in the window: frame titles, labels and the texts of
// buttons alike (GTK draws each with a GtkLabel).
inline std::vector<std::string> ShownLabels(GtkWidget *window)
{
    std::vector<GtkWidget *> widgets;
    Collect(window, &widgets);
    std::vector<std::string> texts;
    for (GtkWidget *widget : widgets) {
        if (GTK_IS_LABEL(widget) && gtk_widget_is_visible(widget))
            texts.push_back(gtk_label_get_text(GTK_LABEL(widget)));
    }
    return texts;
}

// The error boxes shown: every visible message dialog among GTK's toplevel windows.
inline std::vector<GtkWidget *> MessageBoxes()
{
    std::vector<GtkWidget *> boxes;
    GList *toplevels = gtk_window_list_toplevels();
    for (GList *window = toplevels; window; window = window->next) {
        if (GTK_IS_MESSAGE_DIALOG(window->data) && gtk_widget_get_visible(GTK_WIDGET(window->data)))
            boxes.push_back(GTK_WIDGET(window->data));
    }
    g_list_free(toplevels);
    return boxes;
}

}  // namespace shown_dialog
