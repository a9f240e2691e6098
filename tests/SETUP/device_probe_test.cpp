/*
 * Checks the graphics probe against a real device. With no display set and no window shown, the
 * system platform must fill a capability record and report DirectX 8.1. When the driver offers
 * only OpenGL 1.5, the probe must fail with the device's reason and leave the record as it was.
 * The expected DXT flags come from asking GL through a device made here.
 */
#include "SETUP/device_probe.h"

#include "DEVICE/d3d8_render.h"
#include "SETUP/setup_platform.h"
#include "support/scoped_env.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Whether GL offers S3TC, asked of a device of our own while its context is current.
bool GLHasS3TC()
{
    CRendDeviceDX8 device;
    // Init has to succeed before the extension is asked, since the query needs a current GL
    // context; the device lives until the function returns.
    EXPECT_EQ(device.Init(32, 32, 2, DEVICEINIT_WINDOWED, nullptr), 1);
    return SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc") == SDL_TRUE;
}

int CountShownWindows(void *shown, SDL_Event *event)
{
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN)
        ++*static_cast<int *>(shown);
    return 0;
}

TEST(DeviceProbe, TheRecordComesFromARealDeviceWithoutADisplay)
{
    ScopedEnv noDisplay("DISPLAY", nullptr);
    const uint32_t s3tc = GLHasS3TC() ? 1 : 0;
    int shown = 0;
    // The watch counts each window shown while the probe runs and is removed before the asserts,
    // so the stack counter is no longer reached.
    SDL_AddEventWatch(CountShownWindows, &shown);
    t_dev_caps caps;
    // Filled with 0xAB so that a field the probe skips cannot pass as 0 or 1.
    std::memset(&caps, 0xAB, sizeof caps);
    // A successful probe must leave the reason as it was.
    std::string reason = "untouched";
    const int probed = SystemSetupPlatform().ProbeDeviceCaps(&caps, &reason);
    SDL_DelEventWatch(CountShownWindows, &shown);

    ASSERT_EQ(probed, 1) << reason;
    EXPECT_EQ(reason, "untouched");
    EXPECT_GE(caps.max_tex_size, 512u) << "llvmpipe";
    EXPECT_EQ(caps.argb8888, 1u);
    // Indices 0 to 4 stand for DXT1 to DXT5: three of them follow GL's S3TC answer, and DXT2 and
    // DXT4 stay 0.
    EXPECT_EQ(caps.dxt[0], s3tc);
    EXPECT_EQ(caps.dxt[1], 0u) << "DXT2: premultiplied alpha, which GL has not";
    EXPECT_EQ(caps.dxt[2], s3tc);
    EXPECT_EQ(caps.dxt[3], 0u) << "DXT4";
    EXPECT_EQ(caps.dxt[4], s3tc);
    EXPECT_EQ(caps.hw_tnl, 1u);
    EXPECT_EQ(shown, 0) << "no window is shown";
}

TEST(DeviceProbe, TheSystemAnswersDirectX81)
{
    EXPECT_EQ(SystemSetupPlatform().DirectXVersion(), 0x801);
}

// A driver that offers only OpenGL 1.5: no device can be made, and the probe says why.
TEST(DeviceProbeDeathTest, AFailureLeavesTheRecordAndGivesTheDevicesReason)
{
    // The threadsafe style runs the child as a fresh process, so the driver override set inside
    // lives only there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits 0 only if the probe failed and both checked fields still hold the fill; the
    // pattern wants the reason to begin with the device's own text and then ";
    // CRendDeviceDX8::Init".
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "1.5", 1);
            t_dev_caps caps;
            std::memset(&caps, 0xAB, sizeof caps);
            std::string reason;
            const int probed = ProbeOffscreenDevice(&caps, &reason);
            const bool untouched = caps.max_tex_size == 0xABABABABu && caps.argb8888 == 0xABABABABu;
            std::fprintf(stderr, "reason: %s\n", reason.c_str());
            std::exit(probed == 0 && untouched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "reason: CD3DDevice::Create\\(\\)[^\n]*; CRendDeviceDX8::Init");
}

}  // namespace
