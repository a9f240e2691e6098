/*
 * Small helpers the editor panels use to build toolbars and list buttons with shared sizes and to
 * reach the host's message line, the scene and the application's textures; each forwards to the UI
 * classes, the editor host or g_AppServices.
 */
#include "EDITOR/panel_shared.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_shell.h"

#include "OS/app_services.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

namespace {

// Every panel's toolbar is this high, in virtual pixels.
constexpr float kPanelHeight = 104.0f;

}  // namespace

CUIToolbar *NewPanelToolbar(const char *title, int id, float width)
{
    auto *toolbar = new CUIToolbar(kToolbarStyle, 0, GetEditorToolbar(), title);
    toolbar->SetId(id);
    toolbar->SetRect(0.0f, 0.0f, width, kPanelHeight);
    toolbar->SetButtonSize(kButtonSize, kButtonSize);
    toolbar->SetTitle(title);
    return toolbar;
}

CUIComboButton *NewListButton(CUIToolbar *toolbar, int look, int id, const char *title, t_bitmap *icon, int listWidth,
                              int listHeight)
{
    auto *combo = new CUIComboButton(look, toolbar, icon);
    combo->SetText(title);
    combo->SetId(id);
    combo->SetSize(kButtonSize, kButtonSize);
    combo->SetListSize(listWidth, listHeight);
    return combo;
}

void AddListButton(CUIToolbar *toolbar, CUIComboButton *combo, int selected)
{
    // A negative index leaves the list with nothing selected.
    if (selected >= 0)
        combo->SelectItem(selected);
    combo->SetHighlightAll(AppTexture(kFrameTexture));
    toolbar->AddWidget(combo);
}

t_bitmap *AppTexture(int index)
{
    return g_AppServices->GetAppTexture(index);
}

void ShowHelp(const char *text)
{
    // Slot 0 of the host's message line is the untimed one; the simulation panel uses 1 for timed
    // text.
    EditorHost().ShowMessage(0, text);
}

CScene *EditorScene()
{
    return EditorHost().GetScene();
}
