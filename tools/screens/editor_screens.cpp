// The editor as a level designer meets it: the root toolbar over the sample scene,
// the scene chooser, each panel with each of its lists opened, and the quit.
#include "screen_scripts.h"

#include "EDITOR/editor_panels.h"
#include "EDITOR/editor_shell.h"
#include "MAIN/application.h"

#include "UI/ui_base.h"
#include "UI/ui_toolbar.h"

#include <SDL_scancode.h>

#include <string>
#include <vector>

namespace {

constexpr int kSecond = 25;  // frames
constexpr int kLoadButton = 10;
// The scene loads and the editor's toolbar shows within this.
constexpr int kStartFrames = 60 * kSecond;

struct t_panel_name {
    int buttonId;
    const char *name;
    const char *caption;
};
const t_panel_name kPanelNames[] = {
    {2, "terrain", "Terrain editor"},          {3, "track", "Track editor"},
    {2001, "ext-track", "Extended track editor"}, {4, "object", "Object editor"},
    {5, "train", "Train editor"},              {6, "simulation", "Simulation"},
    {7, "campaign", "Campaign editor"},        {9, "items", "Game items editor"},
};

bool EditorShown()
{
    CUIToolbar *root = GetEditorToolbar();
    return root && root->IsActive();
}

// The lists of the panel showing now: its combo buttons.
std::vector<CUIBase *> PanelLists()
{
    std::vector<CUIBase *> lists;
    CUIBase *panel = CUIBase::GetCurrent();
    if (panel && panel != GetEditorToolbar())
        panel->ForEachChild([&lists](CUIBase *child) {
            if (child->GetType() == UI_TYPE_COMBO)
                lists.push_back(child);
        });
    return lists;
}

void Panel(CScreenDriver &driver, const t_panel_name &panel)
{
    const std::string name = std::string("editor-") + panel.name;
    if (!driver.ClickWidget(GetEditorToolbar()->FindChild(panel.buttonId)))
        return;
    driver.Frames(kSecond);
    driver.Shot(name, std::string("Editor: ") + panel.caption);
    int index = 0;
    for (CUIBase *list : PanelLists()) {
        ++index;
        driver.ClickWidget(list);
        driver.Frames(kSecond / 2);
        driver.Shot(name + "-list-" + std::to_string(index),
                    std::string("Editor: ") + panel.caption + ", list " + std::to_string(index) + " open");
        driver.ClickWidget(list);
        driver.Frames(kSecond / 4);
    }
    // Escape puts an active panel away, back to the root toolbar.
    driver.Tap(SDL_SCANCODE_ESCAPE);
    driver.Frames(kSecond / 2);
    if (g_App->Modules().GetModal())
        script::ChooseModalItem(driver, "OPTIONS", "Cancel");
    if (!driver.Until([] { return CUIBase::GetCurrent() == GetEditorToolbar(); }, kSecond))
        driver.Fail(std::string("Escape did not leave the ") + panel.caption);
}

bool StartEditor(CScreenDriver &driver)
{
    if (!driver.Until(EditorShown, kStartFrames)) {
        driver.Fail("the editor's toolbar did not show");
        return false;
    }
    driver.Frames(2 * kSecond);
    driver.Shot("editor", "Editor: the root toolbar over the sample scene");
    return true;
}

}  // namespace

void PlayEditor(CScreenDriver &driver)
{
    if (!StartEditor(driver))
        return;
    // The chooser first: "Load scene" after a panel went back to the root aborts the
    // editor today (the nested loop's walk over the toolbar lists).
    driver.ClickWidget(GetEditorToolbar()->FindChild(kLoadButton));
    if (driver.Until([] { return g_App->Modules().GetChooser() != nullptr; }, 5 * kSecond)) {
        driver.Frames(kSecond / 2);
        driver.Shot("chooser", "Editor: the scene chooser (Load scene)");
        driver.Tap(SDL_SCANCODE_ESCAPE);
        if (!driver.Until([] { return g_App->Modules().GetChooser() == nullptr; }, 5 * kSecond))
            driver.Fail("Escape did not close the chooser");
    } else {
        driver.Fail("the chooser did not show");
    }
    for (const t_panel_name &panel : kPanelNames)
        Panel(driver, panel);
    driver.Tap(SDL_SCANCODE_ESCAPE);
    if (script::WaitForModal(driver, "OPTIONS", kSecond)) {
        driver.Frames(kSecond / 2);
        driver.Shot("editor-options", "Editor: OPTIONS (Escape)");
        script::ChooseModalItem(driver, "OPTIONS", "Cancel");
    }
}

void PlayGoldenEditor(CScreenDriver &driver)
{
    StartEditor(driver);
}
