// The configuration program on GTK, on a virtual X server (xvfb-run, started by CTest):
// what it shows, the fullscreen rule on the real widgets, a screenshot kept in the
// test's build folder, and Escape.
#include "SETUP/setup_program.h"

#include "SETUP/setup_fixture.h"
#include "platform/dialog/gtk/shown_dialog.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using SetupSmoke = SetupTest;

const char kScreenshot[] = "setup_dialog.png";
// A dialog drawn with text, frames and buttons has many shades; a blank or one-colour
// window has a few at most.
constexpr size_t kFewColours = 16;

const char *const kTexts[] = {
    "Resolution", "Video mode", "16 bit colours", "32 bit colours", "Fullscreen", "Advanced graphics options",
    "Antialiasing (GeForce3)", "Don't compress textures", "No shadows", "Rotate terrain colourmap (Voodoo3 driver bug)",
    "Max texture size", "Save configuration and quit", "Quit without saving", "Geometry detail", "Poor PC", "Slow PC",
    "Medium PC", "Fast PC", "My PC is Matrix", "Sound setup", "Play music", "Environment sounds", "Other options",
    "Swap mouse right <-> middle button", "Reverse mouse wheel", "Invert mouse", "Software cursor",
};

// Whether Antialiasing and the three sampling radios take clicks, as "1111".
std::string Sensitivity(platform::CGtkDialog &dialog)
{
    std::string sensitive;
    for (int id : {ids::kAntialiasing, ids::k2x2, ids::k3x3, ids::k4x4})
        sensitive += gtk_widget_get_sensitive(dialog.Widget(id)) ? "1" : "0";
    return sensitive;
}

// The dialog's window as the X server holds it, saved as a PNG; its distinct colours.
size_t SaveScreenshot(GtkWidget *window, const char *path)
{
    GdkWindow *shown = gtk_widget_get_window(window);
    GdkPixbuf *picture = gdk_pixbuf_get_from_window(shown, 0, 0, gdk_window_get_width(shown),
                                                    gdk_window_get_height(shown));
    if (!picture) {
        ADD_FAILURE() << "no picture of the window";
        return 0;
    }
    GError *error = nullptr;
    EXPECT_TRUE(gdk_pixbuf_save(picture, path, "png", &error, nullptr)) << (error ? error->message : "");
    g_clear_error(&error);
    std::set<uint32_t> colours;
    const int channels = gdk_pixbuf_get_n_channels(picture);
    const guchar *pixels = gdk_pixbuf_get_pixels(picture);
    for (int y = 0; y < gdk_pixbuf_get_height(picture); ++y) {
        const guchar *row = pixels + static_cast<size_t>(y) * gdk_pixbuf_get_rowstride(picture);
        for (int x = 0; x < gdk_pixbuf_get_width(picture); ++x) {
            const guchar *pixel = row + x * channels;
            colours.insert(uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2]);
        }
    }
    g_object_unref(picture);
    return colours.size();
}

TEST_F(SetupSmoke, TheDialogShowsItsTextsFollowsFullscreenAndEndsOnEscape)
{
    std::unique_ptr<platform::CGtkDialog> dialog = platform::CGtkDialog::Create(SetupDialogTemplate());
    ASSERT_TRUE(dialog) << "no display: run this test under xvfb-run";
    std::remove(kScreenshot);
    std::vector<std::string> labels;
    std::string title;
    size_t colours = 0;
    std::vector<std::string> sensitivity;
    auto act = [&] {
        GtkWidget *window = dialog->Window();
        labels = shown_dialog::ShownLabels(window);
        title = gtk_window_get_title(GTK_WINDOW(window));
        colours = SaveScreenshot(window, kScreenshot);
        sensitivity.push_back(Sensitivity(*dialog));
        for (int click = 0; click < 2; ++click) {
            gtk_button_clicked(GTK_BUTTON(dialog->Widget(ids::kFullscreen)));
            sensitivity.push_back(Sensitivity(*dialog));
        }
        shown_dialog::PressKey(window, GDK_KEY_Escape);
    };
    int status = -1;
    {
        shown_dialog::CWhenShown whenShown(*dialog, act);
        status = RunSetup(*dialog, m_platform);
    }

    EXPECT_EQ(status, 0);
    EXPECT_EQ(title, "Setup");
    for (const char *text : kTexts)
        EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
    // At start antialiasing is off, so its radios are disabled; without fullscreen the
    // box is too; fullscreen again enables all four.
    EXPECT_EQ(sensitivity, (std::vector<std::string>{"1000", "0000", "1111"}));
    EXPECT_GT(colours, kFewColours) << kScreenshot;
    EXPECT_FALSE(IsStored()) << "Escape saves nothing";
    EXPECT_EQ(m_platform.probes, 0);
}

// The save on the desktop: the real probe makes its offscreen device beside GTK's
// display, and the dialog ends.
TEST_F(SetupSmoke, SaveProbesTheRealDeviceAndStoresTheRecord)
{
    std::unique_ptr<platform::CGtkDialog> dialog = platform::CGtkDialog::Create(SetupDialogTemplate());
    ASSERT_TRUE(dialog) << "no display: run this test under xvfb-run";
    int status = -1;
    {
        shown_dialog::CWhenShown whenShown(*dialog, [&dialog] {
            gtk_combo_box_set_active(GTK_COMBO_BOX(dialog->Widget(ids::kResolution)), 0);
            gtk_button_clicked(GTK_BUTTON(dialog->Widget(ids::kSave)));
        });
        status = RunSetup(*dialog, SystemSetupPlatform());
    }
    EXPECT_EQ(status, 0);
    t_config saved;
    ASSERT_TRUE(LoadStored(saved));
    EXPECT_EQ(saved.resolution, 0u);
    EXPECT_GE(saved.caps.max_tex_size, 512u);
    EXPECT_EQ(saved.caps.argb8888, 1u);
    EXPECT_FALSE(gtk_widget_get_visible(dialog->Window()));
}

}  // namespace
