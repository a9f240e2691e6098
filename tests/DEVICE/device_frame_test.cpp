/*
 * Tests clearing, presenting and per-frame statistics on devices made by the DeviceTest fixture,
 * reading back the colour and depth-stencil buffers. In these tests, bit 1 of Clear's first
 * argument selects colour and bit 2 selects depth, which also resets the stencil. The last three
 * arguments are red, green and blue.
 */
#include "device_fixture.h"

#include "support/captured_log.h"

#include <cstring>

using namespace platform;

namespace {

using DeviceFrame = DeviceTest;

TEST_F(DeviceFrame, ClearFillsTheWholeBackBufferWhichPresentKeeps)
{
    ASSERT_EQ(Init(64, 48, kGameFlags), 1);
    ASSERT_EQ(m_device->Clear(1 | 2 | 4, 255, 0, 0), 1);
    std::vector<uint32_t> pixels = Pixels();
    ASSERT_EQ(pixels.size(), 64u * 48u);
    for (uint32_t pixel : pixels) {
        unsigned char bytes[4];
        // Each pixel is copied out as bytes, so the check reads the colour in its memory order,
        // which is blue, green, red.
        std::memcpy(bytes, &pixel, 4);
        ASSERT_EQ(bytes[0], 0);    // B
        ASSERT_EQ(bytes[1], 0);    // G
        ASSERT_EQ(bytes[2], 255);  // R
    }
    // Present leaves the back buffer as it was, so the red clear can still be read afterwards.
    ASSERT_EQ(m_device->Present(), 1);
    for (uint32_t pixel : Pixels())
        ASSERT_EQ(pixel & 0xFFFFFF, 0xFF0000u);

    ASSERT_EQ(m_device->Clear(1, 0, 0, 255), 1);
    for (uint32_t pixel : Pixels())
        ASSERT_EQ(pixel & 0xFFFFFF, 0x0000FFu);
}

TEST_F(DeviceFrame, ClearingDepthAlsoClearsTheStencil)
{
    ASSERT_EQ(Init(32, 32, kGameFlags), 1);
    // The stencil is set to 0x5A through Direct3D directly, so that the device's depth-only clear
    // can be seen to reset it.
    ASSERT_EQ(D3D()->Clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 0.0f, 0x5A), D3D_OK);
    ASSERT_EQ(m_device->Clear(2, 0, 0, 0), 1);
    std::vector<uint32_t> words(32 * 32);
    ASSERT_EQ(D3D()->ReadDepthStencil(words.data()), D3D_OK);
    for (uint32_t word : words)
        ASSERT_EQ(word, 0xFFFFFF00u);  // depth 1.0, stencil 0
}

TEST_F(DeviceFrame, ClearOfABufferTheDeviceLacksFailsWithALine)
{
    CapturedLog log;
    // A windowed-only device has no depth buffer. Clearing depth fails with a logged line, while
    // clearing colour still works.
    ASSERT_EQ(Init(32, 32, DEVICEINIT_WINDOWED), 1);
    EXPECT_EQ(m_device->Clear(2, 0, 0, 0), 0);
    EXPECT_TRUE(log.Contains("D3D_error: D3DERR_INVALIDCALL\n"));
    EXPECT_EQ(m_device->Clear(1, 1, 2, 3), 1);
}

TEST_F(DeviceFrame, ClearWithoutADeviceDoesNothing)
{
    // Without Init, Clear does nothing and still returns 1.
    CRendDeviceDX8 device;
    EXPECT_EQ(device.Clear(7, 1, 2, 3), 1);
}

TEST_F(DeviceFrame, BeginSceneCountsFramesAndRestartsTheFrameCounters)
{
    ASSERT_EQ(Init(32, 32, kGameFlags), 1);
    t_render_stats *stats = m_device->GetRenderStats();
    EXPECT_EQ(stats->frames, 0);
    stats->primitives = 5;
    stats->vertices = 15;
    stats->state_changes = 3;
    stats->index_buffer_binds = 2;
    // Each BeginScene adds one frame and zeroes the other counters, while EndScene leaves the
    // counters as they are. The memcmp against a zeroed struct with frames = 2 checks every field.
    ASSERT_EQ(m_device->BeginScene(), 1);
    ASSERT_EQ(m_device->BeginScene(), 1);
    ASSERT_EQ(m_device->EndScene(), 1);
    EXPECT_EQ(stats->frames, 2);
    t_render_stats zero = {};
    zero.frames = 2;
    EXPECT_EQ(std::memcmp(stats, &zero, sizeof zero), 0);
}

TEST_F(DeviceFrame, MakeColorPacksRedGreenBlue)
{
    CRendDeviceDX8 device;
    // MakeColor gives 0xRRGGBB with no alpha byte.
    EXPECT_EQ(device.MakeColor(0x12, 0x34, 0x56), 0x123456u);
    EXPECT_EQ(device.MakeColor(255, 0, 0), 0xFF0000u);
}

}  // namespace
