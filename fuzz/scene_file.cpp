// A scene directory's "scene_scene.dat" (camera, model records, sky list), loaded by a
// new scene on an offscreen render device beside the other files of a saved empty
// scene. The scene reads its catalogues, models and skies from the program folder's
// DATA tree, so the target runs in the build folder that holds it.

#include "fuzz_file.h"

#include "COMMON/camera.h"
#include "DEVICE/d3d8_render.h"
#include "SCENE/scene.h"

#include <unistd.h>

#include <memory>
#include <string>

namespace {

struct t_scene_world {
    t_scene_world() : input("scene_scene.dat")
    {
        if (chdir(JUNCTIVA_PROGRAM_FOLDER) != 0)
            __builtin_trap();
        device = std::make_unique<CRendDeviceDX8>();
        device->Init(64, 64, 2, 0x88E, nullptr);
        g_RendDevice = device.get();
        scenePath = input.Folder() + "/scene_scene.dat";
        // The railway, items, terrain and skins of an empty scene stay; every input
        // replaces the scene file.
        CScene empty;
        CCamera camera;
        if (empty.Save(&camera, scenePath.c_str()) != 1)
            __builtin_trap();
    }

    CFuzzFile input;
    std::string scenePath;
    std::unique_ptr<CRendDeviceDX8> device;
};

t_scene_world *g_world;

}  // namespace

// Made before the inputs, so that the device's lasting allocations are no input's leak.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_world = new t_scene_world;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    g_world->input.Write(data, size);
    CScene scene;
    scene.Load(g_world->scenePath.c_str());
    return 0;
}
