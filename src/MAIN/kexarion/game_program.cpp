#include "MAIN/kexarion/game_program.h"

#include "EDITOR/editor_shell.h"
#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/game.h"
#include "GAME/main_menu.h"
#include "GAME/options_menu.h"
#include "MAIN/entry_points.h"
#include "MAIN/startup.h"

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

int RunGameProgram(const std::string &programDirectory, const char *commandLine, IStartupPlatform &platform)
{
    SetAppEntryPoints({BuildEditorUI, EditorInputRouter, StartGame, StopGameAndEditor, DeleteMainMenu, OpenOptionsMenu,
                       GetEditorToolbar});
    InstallLevelPlay();
    return RunGame(programDirectory, commandLine, platform);
}
