/*
 * Keeps one hook in a file-local pointer: SetEditorCommand replaces it, and EditorCommand forwards
 * to it when it is set.
 */
#include "UI/editor_command.h"

namespace {

t_ui_callback s_hook = nullptr;

}  // namespace

void EditorCommand(t_event_notify *notify)
{
    if (s_hook)
        s_hook(notify);
}

void SetEditorCommand(t_ui_callback hook)
{
    s_hook = hook;
}
