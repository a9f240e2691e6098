#pragma once

#include "UI/ui_events.h"

class CUIToolbar;
struct t_input_event;

// The train editor panel: a click on track starts a train of the chosen locomotive or
// wagon, a click on a train couples one more; the right button drags a train along the
// track, with Shift it turns the train round; vehicles are deleted one by one or every
// train at once. Every change goes through the scene's railway graph and is followed
// by one zero-time simulation step, so that the vehicles stand where they now belong.
// Main thread only.

// The panel's tool modes.
enum {
    TRAIN_MODE_INACTIVE = 8000,
    TRAIN_MODE_IDLE = 8001,
    TRAIN_MODE_DRAGGING = 8003,
    TRAIN_MODE_DELETE = 8004,
    TRAIN_MODE_CLEAR_ALL = 8005,
};

// Builds the panel's toolbar "Train editor" (hidden) as a child of the editor's root
// toolbar, and its clear-all dialog.
CUIToolbar *CreateTrainEditor();
// Deletes the clear-all dialog and forgets the panel's state; the toolbar goes with
// the root toolbar.
void DestroyTrainEditor();

// The shell's notifications {4, 5, 104} and the panel's buttons {102}.
void TrainEditorUICallback(t_event_notify *notify);
// Mouse buttons, moves and keys while the panel is active.
void TrainEditorInputEvent(const t_input_event *event);
// The clear-all dialog's answer: 0 ("Yes") deletes every train; every answer closes it.
int TrainEditorResetAnswer(int answer);

// The tool mode (TRAIN_MODE_*).
int GetTrainEditorMode();
