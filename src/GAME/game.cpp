#include "GAME/game.h"

#include "GAME/editor_game.h"
#include "GAME/main_campaign.h"
#include "MAIN/application.h"

#include "COMMON/reporters.h"
#include "SCENE/scene.h"

#include <cstdlib>

namespace {

const char kEditorScene[] = "DATA\\SCENES\\USER\\EDITOR\\scene_scene.dat";
// The original's exit code -1, as the shell sees it.
constexpr int kFailureStatus = 255;

CGameCampaign *s_game = nullptr;

// The editor's camera where the scene was saved from.
void TakeStoredView(CScene *scene)
{
    float origin[3], direction[3];
    scene->GetCamera(origin, direction);
    const float target[3] = {origin[0] + direction[0], origin[1] + direction[1], origin[2] + direction[2]};
    g_App->Camera().GetCamera().LookAt(origin, target, 0.0f);
}

}  // namespace

void StartGame()
{
    CScene *scene = new CScene;
    if (const char *file = scene->GetCatalogueError()) {
        // Nothing has been done yet that a user could lose.
        ErrorBox("Cannot load %s, re-install application", file);
        std::exit(kFailureStatus);
    }
    const bool editor = g_App->IsEditor();
    if (editor) {
        ASSERT(scene->Load(kEditorScene));
        s_game = new CEditorGame(scene, nullptr);
    } else {
        // The campaign loads nothing yet: each level loads its own scene.
        s_game = new CMainCampaign(scene, nullptr);
    }
    g_App->Modules().SetCurrentScene(scene);
    g_App->Modules().SetGameModule(s_game);
    if (editor)
        TakeStoredView(scene);
}

void StopGame()
{
    if (!s_game)
        return;
    CScene *scene = s_game->GetScene();
    g_App->Modules().SetCurrentScene(nullptr);
    // The application holds the module: it ends it, so that it holds no stale pointer.
    ASSERT(g_App->Modules().GetGameModule() == s_game);
    g_App->Modules().DeleteGameModule();
    s_game = nullptr;
    delete scene;
}
