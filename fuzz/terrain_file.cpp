// The terrain file ("scene_terrain.trn"): header and heights, then the building of the
// level-of-detail grid, on an offscreen render device made once per process.

#include "fuzz_file.h"

#include "DEVICE/d3d8_render.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "support/image_fixtures.h"

#include <memory>

namespace {

// A loaded terrain needs its two skins.
struct t_terrain_world {
    t_terrain_world() : input("scene_terrain.trn"), skin("skin.tga")
    {
        device = std::make_unique<CRendDeviceDX8>();
        device->Init(64, 64, 2, 0x88E, nullptr);
        block = std::make_unique<CGridBlock>(device.get());
        skinPath = skin.Folder() + "/skin.tga";
        std::string tga = fixtures::Tga32(8, 8, std::vector<uint8_t>(8 * 8 * 4, 0x80));
        skin.Write(reinterpret_cast<const uint8_t *>(tga.data()), tga.size());
    }

    CFuzzFile input;
    CFuzzFile skin;
    std::string skinPath;
    std::unique_ptr<CRendDeviceDX8> device;
    std::unique_ptr<CGridBlock> block;
};

t_terrain_world *g_world;

}  // namespace

// Made before the inputs, so that the device's lasting allocations are no input's leak.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_world = new t_terrain_world;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    g_world->block->Load(g_world->input.Write(data, size), g_world->skinPath.c_str(), g_world->skinPath.c_str());
    return 0;
}
