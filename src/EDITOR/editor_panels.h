#pragma once

#include "UI/ui_events.h"

class CUIToolbar;
struct t_input_event;

// The editor states: which sub-editor receives input.
enum {
    EDITOR_STATE_NONE = -1,
    EDITOR_STATE_TRACK = 0,
    EDITOR_STATE_TERRAIN = 1,
    EDITOR_STATE_OBJECT = 2,
    EDITOR_STATE_SIMULATION = 4,
    EDITOR_STATE_TRAIN = 5,
    EDITOR_STATE_ITEMS = 7,
    EDITOR_STATE_ROOT = 8,
    EDITOR_STATE_EXT_TRACK = 9,
    EDITOR_STATE_CAMPAIGN = 23,
};

// What the shell notifies a panel with, and what it reads from the widgets.
enum {
    EDITOR_NOTIFY_ACTIVATE = 4,
    EDITOR_NOTIFY_DEACTIVATE = 5,
};

// One sub-editor as the shell knows it: the root button that activates it, what the
// panel is told on activation, the state it sets, and the panel's builder, its
// receiver of widget notifications and its input handler. A sub-editor whose builder
// is null has no panel yet: its button does nothing.
struct t_editor_panel {
    int buttonId;
    int activationId;
    int state;
    // Builds the panel's toolbar, hidden, as a child of the root toolbar.
    CUIToolbar *(*create)();
    t_ui_callback notify;
    void (*input)(const t_input_event *event);
    // Frees what the panel keeps besides its toolbar, which goes with the root's.
    void (*destroy)();
    // Activation restarts the fixed-step simulation's schedule.
    bool restartsSimulation;
};

// The sub-editors in the order their panels are built.
extern const t_editor_panel kEditorPanels[];
extern const int kEditorPanelCount;

// The flag word bit of the scenery models the user placed in the object editor; a reset
// of the scene removes exactly these.
constexpr unsigned kModelFlagUserPlaced = 0x200;
