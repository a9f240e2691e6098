#pragma once

#include "UI/ui_events.h"

class CUIToolbar;
struct t_input_event;

// The object editor panel: houses and trees placed on the ground (trees with a random
// size and heading), moved with the left button, turned about the vertical with the
// right one, deleted one by one or all at once. Only models placed here (flag
// kModelFlagUserPlaced) can be changed; the scene's own models are left alone.
// Main thread only.

// The panel's tool modes.
enum {
    OBJECT_MODE_INACTIVE = 7000,
    OBJECT_MODE_IDLE = 7001,
    OBJECT_MODE_TURNING = 7002,
    OBJECT_MODE_MOVING = 7003,
    OBJECT_MODE_PLACED = 7004,  // until the button that placed the model is released
    OBJECT_MODE_DELETE = 7005,
    OBJECT_MODE_CLEAR_ALL = 7006,
};

// Builds the panel's toolbar "Object editor" (hidden) as a child of the editor's root
// toolbar, and its "Reset objects ?" dialog.
CUIToolbar *CreateObjectEditor();
// Deletes the dialog and forgets the panel's state; the toolbar goes with the root.
void DestroyObjectEditor();

// The shell's notifications {4, 5, 104} and the panel's buttons {102}.
void ObjectEditorUICallback(t_event_notify *notify);
// Mouse buttons and moves place, move, turn and delete; Delete and Escape keys.
void ObjectEditorInputEvent(const t_input_event *event);
// 0 ("Yes") removes every model the user placed; every answer closes the dialog.
int ObjectEditorResetAnswer(int answer);

// The tool mode (OBJECT_MODE_*).
int GetObjectEditorMode();
