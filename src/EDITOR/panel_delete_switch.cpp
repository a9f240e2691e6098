/*
 * Shared delete-mode handling for panels described by a t_delete_switch (button ids, modes, help
 * lines) that act on their t_deleting_panel state. Every change of delete mode goes through
 * SetToggle, so the toggle's state and deleteFlag are set together, and each mode change is paired
 * with its help line. AskClearAll opens the dialog and CloseClearDialog follows its answer.
 * RoutePanelInput hands raw input to a panel's gesture callbacks.
 */
#include "EDITOR/panel_delete_switch.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/panel_shared.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "UI/ui_toggle_button.h"
#include "UI/ui_toolbar.h"

namespace {

constexpr int kDeleteUpTexture = 31;
constexpr int kDeleteDownTexture = 32;
constexpr int kClearAllTexture = 33;
constexpr int kScanEscape = 1;

void SetToggle(t_deleting_panel &panel, const t_delete_switch &panelSwitch, int down)
{
    // The toggle is looked up by id each time, and the cast relies on that child being the toggle
    // that AddDeleteButtons added.
    CUIBase *button = panel.toolbar->FindChild(panelSwitch.deleteButton);
    ASSERT(button);
    static_cast<CUIToggleButton *>(button)->SetState(down);
    panel.deleteFlag = down;
}

}  // namespace

void AddDeleteButtons(CUIToolbar *toolbar, const t_delete_switch &panelSwitch)
{
    t_bitmap *frame = AppTexture(kFrameTexture);
    toolbar->AddToggle(panelSwitch.deleteButton, AppTexture(kDeleteUpTexture), AppTexture(kDeleteDownTexture), frame, 0,
                       "Delete");
    toolbar->AddButton(panelSwitch.clearAllButton, AppTexture(kClearAllTexture), frame, "Delete all items ?");
}

CTextMenu *NewClearDialog(t_text_menu_callback answer, const char *title)
{
    auto *dialog = new CTextMenu(answer);
    dialog->SetItems(title, "Yes", "No", nullptr);
    return dialog;
}

void LeaveDeleteMode(t_deleting_panel &panel, const t_delete_switch &panelSwitch)
{
    SetToggle(panel, panelSwitch, 0);
    panel.mode = panelSwitch.idleMode;
    ShowHelp(panelSwitch.helpIdle);
}

void LeaveDeleteModeIfOn(t_deleting_panel &panel, const t_delete_switch &panelSwitch)
{
    if (panel.deleteFlag)
        LeaveDeleteMode(panel, panelSwitch);
}

void ToggleDeleteMode(t_deleting_panel &panel, const t_delete_switch &panelSwitch)
{
    if (panel.deleteFlag) {
        LeaveDeleteMode(panel, panelSwitch);
        return;
    }
    SetToggle(panel, panelSwitch, 1);
    panel.mode = panelSwitch.deleteMode;
    ShowHelp(panelSwitch.helpDelete);
}

void AskClearAll(t_deleting_panel &panel, const t_delete_switch &panelSwitch)
{
    // Turning delete mode off first means the dialog never opens while the toggle is down.
    LeaveDeleteModeIfOn(panel, panelSwitch);
    // A false result means no dialog came up, so the panel drops back to idle instead of waiting
    // for an answer.
    if (EditorHost().ShowModal(panel.clearDialog)) {
        panel.mode = panelSwitch.clearAllMode;
        ShowHelp(panelSwitch.helpClearAll);
    } else {
        panel.mode = panelSwitch.idleMode;
        ShowHelp(panelSwitch.helpIdle);
    }
}

void CloseClearDialog(t_deleting_panel &panel, const t_delete_switch &panelSwitch)
{
    EditorHost().ShowModal(nullptr);
    panel.mode = panelSwitch.idleMode;
    ShowHelp(panelSwitch.helpIdle);
}

void RoutePanelInput(const t_input_event *event, const t_panel_gestures &gestures, bool active)
{
    switch (event->type & 0xFFFF) {
    case INPUT_BUTTONDOWN:
        // buttonDown is called without a check, so every panel must supply it; mouseMove and
        // buttonUp may be null.
        gestures.buttonDown(*event);
        break;
    case INPUT_MOUSEMOVE:
        if (gestures.mouseMove)
            gestures.mouseMove();
        break;
    case INPUT_BUTTONUP:
        if (gestures.buttonUp)
            gestures.buttonUp();
        break;
    case INPUT_KEYUP:
        // Delete acts on release, Escape on press.
        if (event->scan == kScanDelete)
            gestures.toggleDelete();
        break;
    case INPUT_KEYDOWN:
        if (event->scan == kScanEscape && active)
            gestures.deactivate();
        break;
    default:
        break;
    }
}
