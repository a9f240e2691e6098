#include "MAIN/kexarion/game_entry_points.h"

#include "EDITOR/editor_shell.h"
#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/game.h"
#include "GAME/main_menu.h"
#include "GAME/options_menu.h"
#include "MAIN/entry_points.h"

namespace {

void OpenOptionsMenu()
{
    OptionsMenu();
}

// The editor's toolbars go with the game, while the device that draws them lives.
void StopGameAndEditor()
{
    StopGame();
    DestroyEditorUI();
}

}  // namespace

void InstallGameEntryPoints()
{
    SetAppEntryPoints({BuildEditorUI, EditorInputRouter, StartGame, StopGameAndEditor, DeleteMainMenu, OpenOptionsMenu,
                       GetEditorToolbar});
    InstallLevelPlay();
}
