// A sky list: six face texture names, on an offscreen render device made once per
// process. The faces need not exist; a missing one is a null texture.

#include "fuzz_file.h"

#include "DEVICE/d3d8_render.h"
#include "SCENE/SKYBOX/skybox.h"

#include <memory>

namespace {

struct t_sky_world {
    t_sky_world() : input("skybox.txt")
    {
        device = std::make_unique<CRendDeviceDX8>();
        device->Init(64, 64, 2, 0x88E, nullptr);
        sky = std::make_unique<CSkyBox>(device.get());
    }

    CFuzzFile input;
    std::unique_ptr<CRendDeviceDX8> device;
    std::unique_ptr<CSkyBox> sky;
};

t_sky_world *g_world;

}  // namespace

// Made before the inputs, so that the device's lasting allocations are no input's leak.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_world = new t_sky_world;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    g_world->sky->Load(g_world->input.Write(data, size));
    g_world->sky->Release();
    return 0;
}
