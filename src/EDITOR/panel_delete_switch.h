#pragma once

#include "MAIN/text_menu.h"

class CUIToolbar;
struct t_input_event;

// The delete mode, the clear-all dialog and the input routing that the object, train,
// campaign and track panels share: a Delete toggle and a "Delete all items ?" button on
// the panel's toolbar, and a "Yes" / "No" dialog. Delete mode is switched together with
// the toggle's state, the panel's mode and its untimed help line. Main thread only.

// A panel's button ids, and its modes and help lines for them.
struct t_delete_switch {
    int deleteButton, clearAllButton;
    int idleMode, deleteMode, clearAllMode;
    const char *helpIdle, *helpDelete, *helpClearAll;
};

// What such a panel keeps: its toolbar, its dialog, its mode and its delete flag (the
// toggle's state).
struct t_deleting_panel {
    CUIToolbar *toolbar = nullptr;
    CTextMenu *clearDialog = nullptr;
    int mode = 0;
    int deleteFlag = 0;
};

// Adds the toggle (images 31 up, 32 down) and the button (icon 33), both framed by
// image 21.
void AddDeleteButtons(CUIToolbar *toolbar, const t_delete_switch &panelSwitch);
// The dialog titled so, answered by the callback with 0 for "Yes" and 1 for "No".
CTextMenu *NewClearDialog(t_text_menu_callback answer, const char *title);

// The toggle up, the idle mode and help, flag 0. The toggle must exist: assertion.
void LeaveDeleteMode(t_deleting_panel &panel, const t_delete_switch &panelSwitch);
void LeaveDeleteModeIfOn(t_deleting_panel &panel, const t_delete_switch &panelSwitch);
// Off: the toggle down, the delete mode and help, flag 1; on: LeaveDeleteMode.
void ToggleDeleteMode(t_deleting_panel &panel, const t_delete_switch &panelSwitch);
// Leaves delete mode and shows the dialog: the clear-all mode and help, or the idle
// mode and help when no modal dialog may come up now.
void AskClearAll(t_deleting_panel &panel, const t_delete_switch &panelSwitch);
// After the dialog's answer: closes it; the idle mode and help.
void CloseClearDialog(t_deleting_panel &panel, const t_delete_switch &panelSwitch);

// What such a panel does with the mouse (a move or release handler may be null), how it
// toggles delete mode and how it deactivates.
struct t_panel_gestures {
    void (*buttonDown)(const t_input_event &event);
    void (*mouseMove)();
    void (*buttonUp)();
    void (*toggleDelete)();
    void (*deactivate)();
};
// The input such a panel shares: the mouse's press, moves and release go to its
// gestures, a release of the Delete key toggles delete mode, and Escape deactivates the
// panel while it is active.
void RoutePanelInput(const t_input_event *event, const t_panel_gestures &gestures, bool active);
