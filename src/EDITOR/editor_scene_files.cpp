#include "EDITOR/editor_scene_files.h"

#include "EDITOR/editor_host.h"

#include "COMMON/camera.h"
#include "COMMON/file_utils.h"
#include "GAME/scene_chooser.h"
#include "SCENE/level_items.h"
#include "SCENE/scene.h"
#include "platform/win/files.h"

#include <string>

namespace {

constexpr const char *kSceneFileName = "\\scene_scene.dat";

std::string SceneFolder(const char *name)
{
    return std::string(kUserScenesFolder) + name;
}

void ShowFailure(const char *what, const std::string &path)
{
    EditorHost().ShowMessage(1, (std::string(what) + " : " + path).c_str());
}

// The camera looks from the scene's start point along its direction and keeps its
// height above the ground there.
void PlaceCamera(CScene *scene)
{
    float origin[3];
    float direction[3];
    scene->GetCamera(origin, direction);
    const float target[3] = {origin[0] + direction[0], origin[1] + direction[1], origin[2] + direction[2]};
    EditorHost().GetCamera()->LookAt(origin, target, 0.0f);
    EditorHost().SetHeightAboveGround(origin[1] - scene->GetTerrainHeight(origin[0], origin[2]));
}

}  // namespace

bool LoadUserScene()
{
    const char *name = EditorHost().ChooseUserScene();
    if (!name)
        return true;
    if (!AcceptSceneName(name))
        return false;
    const std::string path = SceneFolder(name) + kSceneFileName;
    if (!FileExists(path.c_str())) {
        ShowFailure("Error loading", path);
        return false;
    }
    // A load that fails has already overwritten the level limits the current scene
    // goes on with, and would save.
    const t_level_items limits = g_LevelItems;
    CScene *scene = new CScene();
    if (!scene->Load(path.c_str())) {
        delete scene;
        g_LevelItems = limits;
        ShowFailure("Error loading", path);
        return false;
    }
    EditorHost().ReplaceScene(scene);
    PlaceCamera(scene);
    return true;
}

bool SaveUserScene()
{
    IEditorHost &host = EditorHost();
    const char *name = host.ChooseUserSceneSave();
    if (!name)
        return true;
    if (!AcceptSceneName(name))
        return false;
    const std::string folder = SceneFolder(name);
    const std::string path = folder + kSceneFileName;
    if (FileExists(path.c_str())) {
        const std::string question = "\"" + std::string(name) + "\" File already exists, overwrite ?";
        if (!host.AskYesNo(question.c_str()))
            return false;
    }
    const bool folderExisted = PathExists(folder.c_str()) != 0;
    if (!MakeDirectory(folder.c_str())) {
        ShowFailure("Error saving", path);
        return false;
    }
    CScene *scene = host.GetScene();
    const bool saved = scene && scene->Save(host.GetCamera(), path.c_str());
    // The scene's save writes all of its files or none: a folder made for it is empty,
    // and would show in the load list as a scene.
    if (!saved && !folderExisted)
        platform::RemoveEmptyDirectory(folder.c_str());
    if (scene && !saved)
        ShowFailure("Error saving", path);
    return true;
}
