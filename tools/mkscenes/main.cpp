// mkscenes <program folder>
//
// Builds the sample scenes into the DATA tree that mkdata made in the program folder:
// the editor's scene and the campaign levels, each made in memory through the scene's
// own operations and written by its own save, with its info file and, for a level, its
// two button pictures. Runs headless; the same tree always gives the same bytes.

#include "build_fail.h"
#include "builder_application.h"
#include "info_file.h"
#include "scene_builder.h"
#include "scene_pictures.h"
#include "scene_recipes.h"
#include "scene_staging.h"

#include "DEVICE/d3d8_render.h"
#include "SCENE/scene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// The device the scenes are built over and pictured with: the game's screen, offscreen.
constexpr int kColourDepth = 4;
constexpr unsigned kDeviceFlags = 0x88E;

void BuildScene(const t_scene_recipe &recipe, CSceneStaging &staging)
{
    SetFailScene(recipe.folder);
    std::string folder = staging.Prepare(recipe.folder);
    CSceneBuilder builder(recipe.seed);
    recipe.build(builder);
    builder.Finish(folder);
    WriteInfoFile(recipe, folder);
    if (recipe.pictures)
        WriteLevelPictures(builder.Scene(), &builder.GetCamera(), folder);
    SetFailScene(nullptr);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkscenes <program folder>\n");
        return 2;
    }
    // No window and no sound card: the scenes are built as the tests run.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::error_code error;
    std::filesystem::current_path(argv[1], error);
    if (error)
        Fail("cannot enter %s: %s", argv[1], error.message().c_str());
    CSceneStaging staging(".");
    CBuilderApplication application;
    SetRailwayApplication(&application);
    CRendDeviceDX8 device;
    if (device.Init(kScreenWidth, kScreenHeight, kColourDepth, kDeviceFlags, nullptr) != 1)
        Fail("cannot open the offscreen render device");
    g_RendDevice = &device;
    application.LoadTextures(&device);
    for (const t_scene_recipe &recipe : SceneRecipes())
        BuildScene(recipe, staging);
    application.ReleaseTextures(&device);
    g_RendDevice = nullptr;
    device.Done();
    SetRailwayApplication(nullptr);
    staging.Commit();
    return 0;
}
