// The configuration program's error boxes on the desktop, on a virtual X server
// (xvfb-run, started by CTest): a box the program raises shows over its dialog.
#include "SETUP/setup_program.h"

#include "SETUP/setup_fixture.h"
#include "platform/dialog/gtk/shown_dialog.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using SetupErrorBoxDeathTest = SetupTest;

// Closes the first error box once it shows, after writing to standard error whether it
// showed over the dialog and what it said: the test reads that once the program ended.
gboolean AnswerErrorBox(gpointer dialogWindow)
{
    const std::vector<GtkWidget *> boxes = shown_dialog::MessageBoxes();
    if (boxes.empty() || !gtk_widget_get_mapped(boxes.front()))
        return G_SOURCE_CONTINUE;
    GtkWidget *box = boxes.front();
    const bool over = gtk_window_get_transient_for(GTK_WINDOW(box)) == dialogWindow &&
                      gtk_widget_get_mapped(GTK_WIDGET(dialogWindow));
    gchar *text = nullptr;
    g_object_get(box, "text", &text, nullptr);
    std::fprintf(stderr, "box %s the dialog: %s\n", over ? "over" : "apart from", text ? text : "");
    g_free(text);
    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    return G_SOURCE_REMOVE;
}

// "Save configuration and quit" on the desktop, with the real probe, which leaves SDL's
// video started on its offscreen driver as in the program.
void SaveOnTheDesktop()
{
    std::unique_ptr<platform::CGtkDialog> dialog = platform::CGtkDialog::Create(SetupDialogTemplate());
    ASSERT_TRUE(dialog) << "no display: run this test under xvfb-run";
    g_timeout_add(shown_dialog::kPollMs, AnswerErrorBox, dialog->Window());
    shown_dialog::CWhenShown whenShown(*dialog, [&dialog] {
        gtk_button_clicked(GTK_BUTTON(dialog->Widget(ids::kSave)));
    });
    RunSetup(*dialog, SystemSetupPlatform());
}

// A save the settings folder refuses (a file stands in its place; the tests run as
// root, whom no permission stops): the box with the reason and the assertion shows
// over the dialog, and once it is closed the program ends with 255 as the game's -1.
TEST_F(SetupErrorBoxDeathTest, AFailedSaveShowsItsBoxOverTheDialogThenEndsWith255)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    m_folder.Write("config/junctiva", "");
    EXPECT_EXIT(SaveOnTheDesktop(), ::testing::ExitedWithCode(255),
                "box over the dialog: Cannot write the settings folder \"[^\"]*/config/junctiva\": a file stands "
                "where a folder should be\nASSERTION failed");
    EXPECT_FALSE(IsStored());
}

}  // namespace
