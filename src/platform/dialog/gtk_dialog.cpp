/*
 * Builds the template as GTK 3 widgets and implements the dialog operations on them. MakeControl
 * registers each widget under its id, both in m_widgets and as object data for the static signal
 * callbacks, and those callbacks pass clicks to RunHandler. Radio groups get a hidden extra member
 * so that none of them can be checked, and m_settingState keeps check changes made by the program
 * from running handlers. RunModal runs init before gtk_dialog_run, so init may end the dialog
 * without it ever showing.
 */
#include "platform/dialog/gtk_dialog.h"

#include "COMMON/reporters.h"

#include <gtk/gtk.h>

namespace platform {

namespace {

// Ours, beside GTK's own responses, which are all negative.
constexpr int kResponseEnded = 1;
constexpr int kSpacing = 6;        // pixels between controls, and round the dialog's parts
constexpr int kBytesPerPixel = 4;  // t_dialog_icon's R, G, B, A
// Object-data key under which each control's widget carries its id for IdOf.
const char kIdKey[] = "platform.dialog.id";

int IdOf(GtkWidget *widget)
{
    return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kIdKey));
}

GtkWidget *VerticalBox()
{
    return gtk_box_new(GTK_ORIENTATION_VERTICAL, kSpacing);
}

void SetIcons(GtkWidget *window, const std::vector<t_dialog_icon> &icons)
{
    GList *pixbufs = nullptr;
    for (const t_dialog_icon &icon : icons) {
        ASSERT(icon.size > 0 && icon.rgba.size() == static_cast<size_t>(icon.size) * icon.size * kBytesPerPixel);
        // The pixbuf wraps the icon's bytes without copying them. The copy owns its own pixels, so
        // the window's icons do not depend on the template's vector.
        GdkPixbuf *borrowed = gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.size,
                                                       icon.size, icon.size * kBytesPerPixel, nullptr, nullptr);
        pixbufs = g_list_append(pixbufs, gdk_pixbuf_copy(borrowed));
        g_object_unref(borrowed);
    }
    // The window takes its own references to the pixbufs, so the list and the copies' references
    // are released right after.
    gtk_window_set_icon_list(GTK_WINDOW(window), pixbufs);
    g_list_free_full(pixbufs, g_object_unref);
}

}  // namespace

std::unique_ptr<CGtkDialog> CGtkDialog::Create(const t_dialog_template &dialogTemplate)
{
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    return std::unique_ptr<CGtkDialog>(new CGtkDialog(dialogTemplate));
}

CGtkDialog::CGtkDialog(const t_dialog_template &dialogTemplate) : CDialogBase(dialogTemplate)
{
    m_window = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(m_window), Template().title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(m_window), FALSE);
    gtk_window_set_position(GTK_WINDOW(m_window), GTK_WIN_POS_CENTER);
    SetIcons(m_window, Template().icons);

    GtkWidget *columns = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kSpacing);
    std::map<int, GtkWidget *> columnBoxes;
    for (const t_dialog_frame &frame : Template().frames) {
        // The map orders columns by number, so they go left to right in increasing number whatever
        // the frames' order, and gaps in numbering close up.
        GtkWidget *&column = columnBoxes[frame.column];
        if (!column)
            column = VerticalBox();
        gtk_box_pack_start(GTK_BOX(column), MakeFrame(frame), FALSE, FALSE, 0);
    }
    for (const auto &column : columnBoxes)
        gtk_box_pack_start(GTK_BOX(columns), column.second, TRUE, TRUE, 0);

    GtkWidget *content = gtk_dialog_get_content_area(GTK_DIALOG(m_window));
    gtk_container_set_border_width(GTK_CONTAINER(content), kSpacing);
    gtk_box_set_spacing(GTK_BOX(content), kSpacing);
    gtk_box_pack_start(GTK_BOX(content), columns, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(content), MakeButtonRow(), FALSE, FALSE, 0);
    // Only the content is shown here. The window itself appears when gtk_dialog_run shows it, and
    // never appears when init ends the dialog first.
    gtk_widget_show_all(content);
}

CGtkDialog::~CGtkDialog()
{
    // The hidden radio members belong to no container, so destroying the window leaves them, and
    // their sunk references are released here.
    gtk_widget_destroy(m_window);
    for (const auto &none : m_noneChecked)
        g_object_unref(none.second);
}

// One line of the frame's grid per control, or per run of controls placed side by side.
GtkWidget *CGtkDialog::MakeFrame(const t_dialog_frame &frame)
{
    GtkWidget *box = gtk_frame_new(nullptr);
    m_widgets[frame.id] = box;
    GtkWidget *grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), kSpacing);
    gtk_container_set_border_width(GTK_CONTAINER(grid), kSpacing);
    GtkWidget *line = nullptr;
    int row = 0;
    for (const t_dialog_control &control : frame.controls) {
        // The first control always opens a line, even when marked same_row. Example: A, B
        // (same_row), C gives row 0 holding A and B, and row 1 holding C.
        if (!line || !control.same_row) {
            line = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kSpacing);
            gtk_grid_attach(GTK_GRID(grid), line, 0, row++, 1, 1);
        }
        gtk_box_pack_start(GTK_BOX(line), MakeControl(control), FALSE, FALSE, 0);
    }
    gtk_container_add(GTK_CONTAINER(box), grid);
    return box;
}

GtkWidget *CGtkDialog::MakeButtonRow()
{
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kSpacing);
    gtk_box_set_homogeneous(GTK_BOX(row), TRUE);
    for (const t_dialog_control &button : Template().buttons)
        gtk_box_pack_start(GTK_BOX(row), MakeControl(button), TRUE, TRUE, 0);
    return row;
}

GtkWidget *CGtkDialog::MakeControl(const t_dialog_control &control)
{
    GtkWidget *widget = nullptr;
    switch (control.kind) {
    case CONTROL_LABEL:
        widget = gtk_label_new(control.text.c_str());
        gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
        break;
    case CONTROL_PUSH_BUTTON:
        widget = gtk_button_new_with_label(control.text.c_str());
        // The dialog is passed as user data; the static callbacks read the control's id from the
        // widget itself.
        g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), this);
        break;
    case CONTROL_CHECK_BOX:
        widget = gtk_check_button_new_with_label(control.text.c_str());
        g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), this);
        break;
    case CONTROL_RADIO_BUTTON:
        widget = MakeRadioButton(control.id);
        gtk_button_set_label(GTK_BUTTON(widget), control.text.c_str());
        g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), this);
        break;
    // No signal is connected, so changing the selection never runs a handler.
    case CONTROL_DROP_DOWN_LIST:
        widget = gtk_combo_box_text_new();
        for (const std::string &item : control.items)
            gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget), item.c_str());
        break;
    default:
        ASSERT(0);
    }
    g_object_set_data(G_OBJECT(widget), kIdKey, GINT_TO_POINTER(control.id));
    m_widgets[control.id] = widget;
    return widget;
}

// A GTK radio group always has one member active, so each group gets one more member,
// never shown, which is active while none of the others is: the group starts so.
GtkWidget *CGtkDialog::MakeRadioButton(int id)
{
    // Keyed by the group's first id, so every member of a group joins the same hidden member.
    GtkWidget *&none = m_noneChecked[RadioGroup(id).front()];
    if (!none)
        none = GTK_WIDGET(g_object_ref_sink(gtk_radio_button_new(nullptr)));
    return gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(none));
}

GtkWidget *CGtkDialog::Widget(int id) const
{
    auto found = m_widgets.find(id);
    ASSERT(found != m_widgets.end());
    return found->second;
}

void CGtkDialog::OnClicked(GtkWidget *widget, CGtkDialog *dialog)
{
    dialog->RunHandler(IdOf(widget));
}

void CGtkDialog::OnToggled(GtkWidget *widget, CGtkDialog *dialog)
{
    // Toggles caused by SetCheck end here, including the ones GTK makes on the other members of a
    // radio group.
    if (dialog->m_settingState)
        return;
    // A click on a radio button toggles the one the group leaves as well: only the
    // button clicked, which becomes active, answers.
    if (GTK_IS_RADIO_BUTTON(widget) && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)))
        return;
    dialog->RunHandler(IdOf(widget));
}

int CGtkDialog::RunModal(const std::function<void()> &init)
{
    // Reset on each run so an earlier EndDialog does not end this one. kDialogCancel stays the
    // code when the user closes the dialog.
    m_ended = 0;
    m_endCode = kDialogCancel;
    init();
    if (!m_ended) {
        // Returns on any response: the one EndDialog sends, Escape, or the close box.
        gtk_dialog_run(GTK_DIALOG(m_window));
        gtk_widget_hide(m_window);
        // Flushing makes the window vanish before the caller goes on, which may be long before
        // GTK's loop runs again.
        gdk_display_flush(gtk_widget_get_display(m_window));
    }
    return m_endCode;
}

void CGtkDialog::EndDialog(int code)
{
    m_ended = 1;
    m_endCode = code;
    // During init no loop is running yet, and m_ended alone keeps RunModal from starting one.
    gtk_dialog_response(GTK_DIALOG(m_window), kResponseEnded);
}

void CGtkDialog::SetText(int id, const std::string &text)
{
    const t_dialog_control &control = Control(id);
    GtkWidget *widget = Widget(id);
    // Check boxes and radio buttons are GtkButtons too, so the default case covers them along with
    // push buttons.
    switch (control.kind) {
    case CONTROL_GROUP:
        gtk_frame_set_label(GTK_FRAME(widget), text.c_str());
        break;
    case CONTROL_LABEL:
        gtk_label_set_text(GTK_LABEL(widget), text.c_str());
        break;
    case CONTROL_DROP_DOWN_LIST:
        ASSERT(0);
    default:
        gtk_button_set_label(GTK_BUTTON(widget), text.c_str());
    }
}

std::string CGtkDialog::GetText(int id)
{
    const t_dialog_control &control = Control(id);
    GtkWidget *widget = Widget(id);
    const char *text = nullptr;
    switch (control.kind) {
    case CONTROL_GROUP:
        text = gtk_frame_get_label(GTK_FRAME(widget));
        break;
    case CONTROL_LABEL:
        text = gtk_label_get_text(GTK_LABEL(widget));
        break;
    case CONTROL_DROP_DOWN_LIST:
        ASSERT(0);
    default:
        text = gtk_button_get_label(GTK_BUTTON(widget));
    }
    // A frame has no label until SetText gives it one, and GTK answers null for it.
    return text ? text : "";
}

void CGtkDialog::SetCheck(int id, int checked)
{
    GtkWidget *target = Widget(id);
    // GTK cannot uncheck a radio button directly. Instead the group's hidden member is activated,
    // which unchecks the target. An already unchecked target needs nothing.
    if (CheckableControl(id).kind == CONTROL_RADIO_BUTTON && !checked) {
        if (!gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(target)))
            return;
        target = m_noneChecked.at(RadioGroup(id).front());
        checked = 1;
    }
    // Raised around the change so that OnToggled ignores every toggle the change causes.
    ++m_settingState;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(target), checked ? TRUE : FALSE);
    --m_settingState;
}

int CGtkDialog::GetCheck(int id)
{
    CheckableControl(id);
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(Widget(id))) ? 1 : 0;
}

void CGtkDialog::SetSelection(int id, int index)
{
    const t_dialog_control &list = ControlOfKind(id, CONTROL_DROP_DOWN_LIST);
    ASSERT(index >= -1 && index < static_cast<int>(list.items.size()));
    gtk_combo_box_set_active(GTK_COMBO_BOX(Widget(id)), index);
}

int CGtkDialog::GetSelection(int id)
{
    ControlOfKind(id, CONTROL_DROP_DOWN_LIST);
    return gtk_combo_box_get_active(GTK_COMBO_BOX(Widget(id)));
}

void CGtkDialog::Enable(int id, int enable)
{
    // Works on any id with a widget, frames included; a disabled frame greys its contents.
    gtk_widget_set_sensitive(Widget(id), enable ? TRUE : FALSE);
}

int CGtkDialog::IsEnabled(int id)
{
    // Returns the widget's own setting, so a control in a disabled frame still answers 1.
    return gtk_widget_get_sensitive(Widget(id)) ? 1 : 0;
}

void CGtkDialog::ErrorBox(const std::string &text)
{
    // The text goes through "%s", so any percent signs in it are shown as they are.
    GtkWidget *box = gtk_message_dialog_new(GTK_WINDOW(m_window), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                            GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), "Error");
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

void CGtkDialog::ShowWaitCursor(int show)
{
    GdkWindow *window = gtk_widget_get_window(m_window);
    // No GdkWindow exists before the dialog is first shown, and in that case nothing is done.
    if (!window)
        return;
    GdkDisplay *display = gdk_window_get_display(window);
    GdkCursor *cursor = show ? gdk_cursor_new_for_display(display, GDK_WATCH) : nullptr;
    gdk_window_set_cursor(window, cursor);
    if (cursor)
        g_object_unref(cursor);
    // Flushed so the cursor shows even when the caller goes straight into long work without
    // returning to GTK's loop.
    gdk_display_flush(display);
}

}  // namespace platform
