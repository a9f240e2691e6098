/*
 * Tests SwitchFullscreen as a toggle. The first call enters fullscreen at the only mode offered
 * rather than the 640 x 480 asked for, and a second call with the same arguments returns to the
 * 320 x 200 window. Neither switch sends events, and clearing and presenting work at both sizes.
 */
#include "device_fixture.h"

using namespace platform;

namespace {

using DeviceFullscreen = DeviceTest;

TEST_F(DeviceFullscreen, SwitchesToTheNearestModeAndBackWithoutEvents)
{
    ASSERT_EQ(Init(320, 200, kGameFlags), 1);
    Pump();
    m_events.clear();

    ASSERT_EQ(m_device->SwitchFullscreen(640, 480, 2), 1);
    // SDL's offscreen driver offers its 1024 x 768 desktop only; the colour is 32-bit.
    int width = 0, height = 0;
    m_device->GetScreenSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(m_device->GetDeviceColordepth(), 4);
    EXPECT_EQ(m_device->GetBufferBits(4), 8);
    EXPECT_TRUE(m_events.empty());
    EXPECT_TRUE(Pump().empty());

    ASSERT_EQ(m_device->Clear(1, 0, 0, 255), 1);
    std::vector<uint32_t> pixels = Pixels();
    ASSERT_EQ(pixels.size(), 1024u * 768u);
    EXPECT_EQ(pixels.back() & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(m_device->Present(), 1);

    // The same call switches back to the window's original size.
    ASSERT_EQ(m_device->SwitchFullscreen(640, 480, 2), 1);
    m_device->GetScreenSize(&width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_TRUE(Pump().empty());
    ASSERT_EQ(m_device->Clear(1, 255, 255, 0), 1);
    EXPECT_EQ(Pixels().front() & 0xFFFFFF, 0xFFFF00u);
}

}  // namespace
