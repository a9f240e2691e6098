#pragma once

#include "UI/ui_events.h"

class CUIToolbar;

// The game items panel: seven spin boxes edit the level's limits in g_LevelItems (the
// service trains of each function, the switch changes and the level time; -1, shown
// as "No", for no limit). It takes no mouse or key input of its own. Main thread only.

// Builds the panel's toolbar "Game items editor" (hidden) as a child of the editor's
// root toolbar.
CUIToolbar *CreateItemsEditor();
// Forgets the toolbar, which goes with the root toolbar.
void DestroyItemsEditor();
// Activation (4) shows the current limits; a spin box's 102 stores its value.
void ItemsEditorUICallback(t_event_notify *notify);
