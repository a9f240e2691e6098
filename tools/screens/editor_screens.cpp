// The editor as a level designer meets it: the root toolbar over the sample scene,
// the scene chooser, each panel with each of its lists opened, and the quit.
#include "screen_scripts.h"

#include "EDITOR/editor_panels.h"
#include "EDITOR/editor_shell.h"
#include "MAIN/application.h"

#include "UI/ui_base.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <SDL_scancode.h>

#include <string>
#include <vector>

namespace {

// The root toolbar button that PlayEditor clicks to open the scene chooser (Load scene).
constexpr int kLoadButton = 10;

struct t_panel_name {
    int buttonId;
    const char *name;
    const char *caption;
};
// The root button id for each panel, the short name behind its pictures and sessions ("editor-" +
// name), and the caption used in failures and picture captions.
const t_panel_name kPanelNames[] = {
    {2, "terrain", "Terrain editor"},          {3, "track", "Track editor"},
    {2001, "ext-track", "Extended track editor"}, {4, "object", "Object editor"},
    {5, "train", "Train editor"},              {6, "simulation", "Simulation"},
    {7, "campaign", "Campaign editor"},        {9, "items", "Game items editor"},
};

// Escape closes the open list, the panel or the chooser, and that only: an "OPTIONS" it
// opened as well is a fault, which "Cancel" puts away.
void Escape(CScreenDriver &driver)
{
    driver.Tap(SDL_SCANCODE_ESCAPE);
    driver.Frames(kSecond / 4);
    // Checked a quarter second after the tap. Any modal up by then counts as a stray OPTIONS, and
    // "Cancel" puts it away so the script can go on.
    if (g_App->Modules().GetModal()) {
        driver.Fail("Escape opened OPTIONS as well as closing what was open");
        script::ChooseModalItem(driver, "OPTIONS", "Cancel");
    }
}

void Panel(CScreenDriver &driver, const t_panel_name &panel)
{
    const std::string name = std::string("editor-") + panel.name;
    // If the root button cannot be clicked, no picture is taken for this panel.
    if (!driver.ClickWidget(script::RootButton(panel.buttonId)))
        return;
    driver.Frames(kSecond);
    CUIBase *toolbar = CUIBase::GetCurrent();
    // No current widget, or the editor's root toolbar still current, means the click opened no
    // panel.
    if (!toolbar || toolbar == GetEditorToolbar())
        return driver.Fail(std::string("the ") + panel.caption + " did not open");
    driver.Shot(name, std::string("Editor: ") + panel.caption);
    int index = 0;
    // Each list is opened, shot as editor-<name>-list-<n> with n counting from 1, and closed again
    // before the next one.
    for (CUIBase *list : script::PanelLists(toolbar)) {
        ++index;
        driver.ClickWidget(list);
        driver.Frames(kSecond / 2);
        driver.Shot(name + "-list-" + std::to_string(index),
                    std::string("Editor: ") + panel.caption + ", list " + std::to_string(index) + " open");
        Escape(driver);
        // The list's state is read after Escape's quarter second. A list still open is reported,
        // and the loop moves on to the next list.
        if (static_cast<CUIComboButton *>(list)->IsListOpen())
            driver.Fail(std::string("Escape did not close list ") + std::to_string(index) + " of the " + panel.caption);
    }
}

bool StartEditor(CScreenDriver &driver)
{
    if (!script::WaitForEditor(driver))
        return false;
    driver.Frames(2 * kSecond);
    driver.Shot("editor", "Editor: the root toolbar over the sample scene");
    return true;
}

}  // namespace

void PlayEditor(CScreenDriver &driver)
{
    if (!StartEditor(driver))
        return;
    driver.ClickWidget(script::RootButton(kLoadButton));
    // The chooser gets five seconds to appear after the Load button is clicked.
    if (driver.Until([] { return g_App->Modules().GetChooser() != nullptr; }, 5 * kSecond)) {
        driver.Frames(kSecond / 2);
        driver.Shot("chooser", "Editor: the scene chooser (Load scene)");
        Escape(driver);
        if (g_App->Modules().GetChooser())
            driver.Fail("Escape did not close the chooser");
    } else {
        driver.Fail("the chooser did not show");
    }
    // With the chooser gone, Escape over the root toolbar brings up OPTIONS, which is shot and
    // then cancelled.
    driver.Tap(SDL_SCANCODE_ESCAPE);
    script::PictureModal(driver, "OPTIONS", "editor-options", "Editor: OPTIONS (Escape)", "Cancel");
}

void PlayGoldenEditor(CScreenDriver &driver)
{
    // The golden run ends with the root toolbar picture. A failed wait just leaves that picture
    // untaken.
    StartEditor(driver);
}

std::vector<t_session> EditorPanelSessions()
{
    std::vector<t_session> sessions;
    for (const t_panel_name &panel : kPanelNames)
        sessions.push_back({std::string("editor-") + panel.name, "editor nosound", [&panel](CScreenDriver &driver) {
                                if (script::WaitForEditor(driver))
                                    Panel(driver, panel);
                            }});
    return sessions;
}
