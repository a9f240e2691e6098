// The shapes file, on an offscreen render device made once per process and the scene's
// split tree. Whatever reads is written, and a file the set writes must read again.

#include "fuzz_file.h"

#include "DEVICE/d3d8_render.h"
#include "SCENE/RAYTRACE/scene_octree.h"
#include "SCENE/SHAPE/shape_set.h"

#include <memory>
#include <string>

namespace {

struct t_shape_world {
    t_shape_world() : input("shapes.txt"), saved("saved_shapes.txt")
    {
        device = std::make_unique<CRendDeviceDX8>();
        device->Init(64, 64, 2, 0x88E, nullptr);
        const float centre[3] = {0.0f, 0.0f, 0.0f};
        const float size[3] = {10240.0f, 2000.0f, 10240.0f};
        const int splits[3] = {5, 0, 5};
        tree = std::make_unique<CSceneOctree>(centre, size, splits);
        savedPath = saved.Folder() + "/saved_shapes.txt";
    }

    CFuzzFile input;
    CFuzzFile saved;
    std::string savedPath;
    std::unique_ptr<CRendDeviceDX8> device;
    std::unique_ptr<CSceneOctree> tree;
};

t_shape_world *g_world;

}  // namespace

// Made before the inputs, so that the device's lasting allocations are no input's leak.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_world = new t_shape_world;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CShapeSet shapes(g_world->device.get(), g_world->tree.get());
    if (shapes.Read(g_world->input.Write(data, size)) != 1)
        return 0;
    // Write refuses, keeping nothing, a set it could not read back (a name with a quote,
    // a number that is not finite): that is no fault.
    if (shapes.Write(g_world->savedPath.c_str()) == 1) {
        CShapeSet again(g_world->device.get(), g_world->tree.get());
        if (again.Read(g_world->savedPath.c_str()) != 1)
            __builtin_trap();
    }
    return 0;
}
