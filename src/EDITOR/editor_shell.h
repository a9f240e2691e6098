#pragma once

#include "EDITOR/editor_panels.h"

class CScene;
class CUIToolbar;
struct t_event_notify;
struct t_input_event;

// The scene editor's shell: the root toolbar "Select operation mode" with its eleven
// buttons, one panel per sub-editor as its child, and the reset dialog. It keeps which
// panel is active, hands widget notifications and input to it, and answers the root
// toolbar's own commands: activation, load, save and reset of the scene, quit.
// Main thread only; the application reaches it through EditorHost().

// Builds the root toolbar (shown), every panel of the table (hidden) and the reset
// dialog, and installs the shell as the widgets' EditorCommand. 1.
int BuildEditorUI();
// The same over the sub-editors given (tests give their own).
int BuildEditorShell(const t_editor_panel *panels, int count);
// Deletes the toolbars and the dialog and uninstalls the command receiver; the state
// is none again.
void DestroyEditorUI();

// The root toolbar, the panels' parent; null before BuildEditorUI.
CUIToolbar *GetEditorToolbar();
// The sub-editor receiving input (EDITOR_STATE_*).
int GetEditorState();

// The root toolbar's receiver and the widgets' default one: activates panels, loads,
// saves and resets the scene, forwards the notification to the panel of the state and
// handles quit. Activation does not return (the main loop restarts). The answer to the
// quit question at the root, else the state.
int EditorShellCommand(t_event_notify *notify);
// Hands one input event to the input handler of the state; the game items panel and
// the root take none.
void EditorInputRouter(t_input_event *event);
// Removes the scenery models the user placed (kModelFlagUserPlaced) from the scene.
void RemoveUserModels(CScene *scene);
// The reset dialog's answer: 0 ("Yes") makes the terrain flat, clears the railway and
// removes the models the user placed; every answer closes the dialog.
int ResetSceneAnswer(int answer);
