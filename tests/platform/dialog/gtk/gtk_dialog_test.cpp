// The GTK backend on a virtual X server (xvfb-run, started by CTest).
#include "platform/dialog/gtk_dialog.h"

#include "platform/dialog/dialog_contract.h"
#include "shown_dialog.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace dialog_contract;
using platform::CGtkDialog;
using shown_dialog::MessageBoxes;
using shown_dialog::RunModalAndAct;

std::unique_ptr<CGtkDialog> MakeDialog()
{
    // Create gives a null pointer when it cannot open a window. The EXPECT only reports this, and
    // callers stop at their own ASSERT.
    std::unique_ptr<CGtkDialog> dialog = CGtkDialog::Create(Template());
    EXPECT_TRUE(dialog) << "no display: run this test under xvfb-run";
    return dialog;
}

// The user's click, as GTK delivers it from a pointer press and release.
void ClickAsUser(CGtkDialog &dialog, int id)
{
    // Emitting "clicked" runs the same path a pointer click does, so check and radio buttons
    // toggle before any handler runs.
    gtk_button_clicked(GTK_BUTTON(dialog.Widget(id)));
}

TEST(GtkDialog, KeepsTheContractOfEveryBackend)
{
    // Each contract check gets a fresh dialog because each one changes state, and ExpectStartState
    // needs an untouched one.
    for (auto check : {ExpectStartState, ExpectRadioGroups, ExpectTextsSelectionsAndEnabling}) {
        std::unique_ptr<CGtkDialog> dialog = MakeDialog();
        ASSERT_TRUE(dialog);
        check(*dialog);
    }
    std::unique_ptr<CGtkDialog> dialog = MakeDialog();
    ASSERT_TRUE(dialog);
    // Clicks go through GTK's signal, so the handler order and check states are those a real user
    // would cause.
    ExpectHandlersRunOnClicksOnly(*dialog, [&dialog](int id) { ClickAsUser(*dialog, id); });
}

TEST(GtkDialog, ShowsItsTitleIconsFramesAndOnlyTheTemplatesRadioButtons)
{
    std::unique_ptr<CGtkDialog> dialog = MakeDialog();
    ASSERT_TRUE(dialog);
    GtkWindow *window = GTK_WINDOW(dialog->Window());
    EXPECT_STREQ(gtk_window_get_title(window), "Contract");
    GList *icons = gtk_window_get_icon_list(window);
    EXPECT_EQ(g_list_length(icons), 1u);
    g_list_free(icons);
    // The frame text is changed before the dialog is shown, and the shown labels must include the
    // new text.
    dialog->SetText(kFrameB, "second frame");

    std::vector<std::string> labels;
    std::vector<GtkWidget *> widgets;
    int shownRadios = 0;
    // The action runs from the main loop only once the window is mapped and drawn. EndDialog(5)
    // then becomes RunModal's result.
    const int code = RunModalAndAct(*dialog, [] {}, [&] {
        labels = shown_dialog::ShownLabels(dialog->Window());
        shown_dialog::Collect(dialog->Window(), &widgets);
        for (GtkWidget *widget : widgets)
            shownRadios += GTK_IS_RADIO_BUTTON(widget) && gtk_widget_is_visible(widget);
        dialog->EndDialog(5);
    });
    EXPECT_EQ(code, 5);
    for (const char *text : {"label", "one", "four", "five", "push", "second frame"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
    // The extra member that stands for "none checked" is never shown.
    EXPECT_EQ(shownRadios, 5);
}

TEST(GtkDialog, RunModalEndsWithTheHandlersCodeOrCancelForEscapeAndTheCloseBox)
{
    const struct {
        const char *what;
        void (*act)(CGtkDialog &dialog);
        int code;
    } cases[] = {
        {"a button whose handler ends it", [](CGtkDialog &d) { ClickAsUser(d, kPush); }, 7},
        {"Escape", [](CGtkDialog &d) { shown_dialog::PressKey(d.Window(), GDK_KEY_Escape); },
         platform::kDialogCancel},
        {"the close box", [](CGtkDialog &d) { gtk_window_close(GTK_WINDOW(d.Window())); }, platform::kDialogCancel},
    };
    for (const auto &row : cases) {
        std::unique_ptr<CGtkDialog> dialog = MakeDialog();
        ASSERT_TRUE(dialog);
        CGtkDialog &shown = *dialog;
        // The push handler ends with 7. Escape and the close box must instead end with
        // kDialogCancel, and the window must be hidden afterwards.
        shown.SetHandler(kPush, [&shown] { shown.EndDialog(7); });
        int initRan = 0;
        EXPECT_EQ(RunModalAndAct(shown, [&initRan] { ++initRan; }, [&] { row.act(shown); }), row.code) << row.what;
        EXPECT_EQ(initRan, 1);
        EXPECT_FALSE(gtk_widget_get_visible(shown.Window())) << row.what;
    }
}

TEST(GtkDialog, AnEndDuringInitNeverShowsTheDialog)
{
    std::unique_ptr<CGtkDialog> dialog = MakeDialog();
    ASSERT_TRUE(dialog);
    // Ending during init returns that code straight from RunModal without the window ever becoming
    // visible.
    EXPECT_EQ(dialog->RunModal([&dialog] { dialog->EndDialog(3); }), 3);
    EXPECT_FALSE(gtk_widget_get_visible(dialog->Window()));
}

TEST(GtkDialog, ErrorBoxShowsTheTextUntilClosed)
{
    std::unique_ptr<CGtkDialog> dialog = MakeDialog();
    ASSERT_TRUE(dialog);
    std::string shownText;
    // ErrorBox returns only after its box is closed, so this timeout runs inside ErrorBox's wait.
    // It polls until the box is mapped, copies its text and answers OK.
    guint closer = g_timeout_add(shown_dialog::kPollMs, [](gpointer data) -> gboolean {
        std::vector<GtkWidget *> boxes = MessageBoxes();
        if (boxes.empty() || !gtk_widget_get_mapped(boxes.front()))
            return G_SOURCE_CONTINUE;
        gchar *text = nullptr;
        g_object_get(boxes.front(), "text", &text, nullptr);
        *static_cast<std::string *>(data) = text ? text : "";
        g_free(text);
        gtk_dialog_response(GTK_DIALOG(boxes.front()), GTK_RESPONSE_OK);
        return G_SOURCE_REMOVE;
    }, &shownText);
    dialog->ErrorBox("Something went wrong");
    EXPECT_EQ(shownText, "Something went wrong");
    EXPECT_TRUE(MessageBoxes().empty());
    // If the box never appeared, the source is still installed and would later write into
    // shownText, which no longer exists.
    if (shownText.empty())
        g_source_remove(closer);
}

TEST(GtkDialog, TheWaitCursorComesAndGoes)
{
    std::unique_ptr<CGtkDialog> dialog = MakeDialog();
    ASSERT_TRUE(dialog);
    // Asked for before the window exists, the wait cursor has nothing to change.
    dialog->ShowWaitCursor(1);  // not yet shown: nothing to do
    bool waitShown = false;
    bool arrowBack = false;
    RunModalAndAct(*dialog, [] {}, [&] {
        GdkWindow *window = gtk_widget_get_window(dialog->Window());
        dialog->ShowWaitCursor(1);
        GdkCursor *cursor = gdk_window_get_cursor(window);
        waitShown = cursor && gdk_cursor_get_cursor_type(cursor) == GDK_WATCH;
        dialog->ShowWaitCursor(0);
        // After the wait cursor is turned off, the window's cursor is unset again, which shows the
        // default arrow.
        arrowBack = gdk_window_get_cursor(window) == nullptr;
        dialog->EndDialog(0);
    });
    EXPECT_TRUE(waitShown);
    EXPECT_TRUE(arrowBack);
}

}  // namespace
