/*
 * Keeps one process-wide table of the application's entry points, which starts as a set of idle
 * functions so that every member AppEntryPoints returns can be called without a null check;
 * SetAppEntryPoints copies a given table member by member and puts the idle function back wherever
 * a member is null.
 */
#include "MAIN/entry_points.h"

namespace {

int BuildNothing()
{
    return 1;
}
void RouteNothing(t_input_event *) {}
void DoNothing() {}
CUIToolbar *NoToolbar()
{
    return nullptr;
}

const t_app_entry_points kIdle = {BuildNothing, RouteNothing, DoNothing, DoNothing, DoNothing, DoNothing, NoToolbar};

t_app_entry_points s_points = kIdle;

}  // namespace

// A later call overwrites every member, so a member passed as null returns to idle rather than
// keeping the one set before.
void SetAppEntryPoints(const t_app_entry_points &points)
{
    s_points.buildEditorUI = points.buildEditorUI ? points.buildEditorUI : kIdle.buildEditorUI;
    s_points.editorInputRouter = points.editorInputRouter ? points.editorInputRouter : kIdle.editorInputRouter;
    s_points.startGame = points.startGame ? points.startGame : kIdle.startGame;
    s_points.stopGame = points.stopGame ? points.stopGame : kIdle.stopGame;
    s_points.deleteMainMenu = points.deleteMainMenu ? points.deleteMainMenu : kIdle.deleteMainMenu;
    s_points.optionsMenu = points.optionsMenu ? points.optionsMenu : kIdle.optionsMenu;
    s_points.editorToolbar = points.editorToolbar ? points.editorToolbar : kIdle.editorToolbar;
}

const t_app_entry_points &AppEntryPoints()
{
    return s_points;
}
