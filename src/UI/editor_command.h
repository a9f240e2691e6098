#pragma once

#include "UI/ui_events.h"

// The editors' default receiver of widget notifications: a root widget without a
// callback, and a combo without one, hand their notifications here. The editors sit
// above the widget library, so their shell installs its receiver as a hook; until
// then, and after SetEditorCommand(nullptr), notifications go nowhere.
void EditorCommand(t_event_notify *notify);

void SetEditorCommand(t_ui_callback hook);
