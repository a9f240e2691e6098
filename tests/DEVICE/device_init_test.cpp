/*
 * Tests CRendDeviceDX8::Init and the state it leaves behind: which flags it needs, the window it
 * makes, the bit depths of its buffers, the default render states, and the assertion exits caused
 * by out-of-range arguments. Calling the fixture's Init again replaces the device with a new one.
 * The death tests use devices of their own, and their checks run in a child process.
 */
#include "device_fixture.h"

#include "support/captured_log.h"

#include <cstdlib>

using namespace platform;

namespace {

using DeviceInit = DeviceTest;

TEST_F(DeviceInit, WithoutTheWindowedFlagNothingIsMade)
{
    CapturedLog log;
    // Without DEVICEINIT_WINDOWED, Init returns 0 silently. The fullscreen flag makes it return 0
    // with a log line.
    EXPECT_EQ(Init(320, 200, DEVICEINIT_DEPTH | DEVICEINIT_STENCIL), 0);
    EXPECT_EQ(m_device->GetWindow(), nullptr);
    EXPECT_EQ(m_device->GetD3DDevice(), nullptr);
    EXPECT_EQ(log.str(), "");

    EXPECT_EQ(Init(320, 200, kGameFlags | DEVICEINIT_FULLSCREEN), 0);
    EXPECT_EQ(m_device->GetWindow(), nullptr);
    EXPECT_EQ(log.str(), "CRendDeviceDX8::Init():: fullscreen modes currently not supported\n");
}

TEST_F(DeviceInit, TheGameFlagsGiveAHiddenWindowAndAStencilBuffer)
{
    ASSERT_EQ(Init(320, 200, kGameFlags), 1);
    ASSERT_NE(m_device->GetWindow(), nullptr);
    ASSERT_NE(m_device->GetD3DDevice(), nullptr);
    EXPECT_EQ(IsWindowVisible(Handle()), 0);
    EXPECT_STREQ(GetWindowClassName(Handle()), "JQXWINDOWFRAME");
    int width = 0, height = 0, clientWidth = 0, clientHeight = 0;
    m_device->GetScreenSize(&width, &height);
    GetClientSize(Handle(), &clientWidth, &clientHeight);
    EXPECT_EQ(width, clientWidth);
    EXPECT_EQ(height, clientHeight);
    EXPECT_EQ(width, 320);
    // Colour takes 4 bytes. From the flag tests, GetBufferBits(2) asks for depth and
    // GetBufferBits(4) for stencil.
    EXPECT_EQ(m_device->GetDeviceColordepth(), 4);
    EXPECT_EQ(m_device->GetBufferBits(1), 32);
    EXPECT_EQ(m_device->GetBufferBits(2), 32);
    EXPECT_EQ(m_device->GetBufferBits(4), 8);

    // With the window hidden beforehand, ShowWindow returns 0 here.
    EXPECT_EQ(m_device->ShowWindow(1), 0);
    EXPECT_EQ(IsWindowVisible(Handle()), 1);
    m_device->ShowWindow(0);
    EXPECT_EQ(IsWindowVisible(Handle()), 0);
}

TEST_F(DeviceInit, DepthAndStencilFollowTheFlags)
{
    ASSERT_EQ(Init(64, 64, DEVICEINIT_WINDOWED | DEVICEINIT_DEPTH), 1);
    EXPECT_EQ(m_device->GetBufferBits(2), 32);
    EXPECT_EQ(m_device->GetBufferBits(4), 0);

    // The configuration program's device: no depth buffer, and nothing asked of one.
    CapturedLog log;
    // A windowed-only device logs no Direct3D error at Init. The error appears only when the
    // missing depth buffer is asked about.
    ASSERT_EQ(Init(64, 64, DEVICEINIT_WINDOWED), 1);
    EXPECT_FALSE(log.Contains("D3D_error")) << log.str();
    EXPECT_EQ(m_device->GetBufferBits(2), 0);
    EXPECT_TRUE(log.Contains("CRendDeviceDX8::GetBufferBits():: D3D_error: D3DERR_NOTFOUND\n"));
}

TEST_F(DeviceInit, AParentGivesAFramedWindowOfTheOtherKind)
{
    CWindow parent;
    ASSERT_EQ(parent.Create(nullptr, 32, 32, 0, nullptr), 1);
    // With a parent, the window gets the other class name and is resizable. Changing the parent
    // afterwards is refused with a log line.
    ASSERT_EQ(Init(64, 64, kGameFlags, parent.GetHandle()), 1);
    EXPECT_STREQ(GetWindowClassName(Handle()), "RGUIWINDOWFRAME");
    EXPECT_NE(SDL_GetWindowFlags(GetSDLWindow(Handle())) & SDL_WINDOW_RESIZABLE, 0u);

    CapturedLog log;
    EXPECT_EQ(m_device->SetParentWindow(parent.GetHandle()), 0);
    EXPECT_EQ(log.str(), "CRendDeviceDX8::SetParentWindow():: unsupported\n");
}

TEST_F(DeviceInit, DefaultStateLightsWithALocalViewerAndLinearFilters)
{
    ASSERT_EQ(Init(64, 64, kGameFlags), 1);
    uint32_t value = 0;
    D3D()->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, 1u);
    D3D()->GetRenderState(D3DRS_LOCALVIEWER, &value);
    EXPECT_EQ(value, 1u);
    D3D()->GetRenderState(D3DRS_DITHERENABLE, &value);
    EXPECT_EQ(value, 1u);
    D3D()->GetRenderState(D3DRS_FILLMODE, &value);
    EXPECT_EQ(value, D3DFILL_SOLID);
    ASSERT_GT(m_device->GetCapsEntry(), 0);
    // Min, mag and mip filters are linear on every stage up to GetCapsEntry.
    for (uint32_t stage = 0; stage < static_cast<uint32_t>(m_device->GetCapsEntry()); ++stage) {
        for (D3DTEXTURESTAGESTATETYPE filter : {D3DTSS_MINFILTER, D3DTSS_MAGFILTER, D3DTSS_MIPFILTER}) {
            D3D()->GetTextureStageState(stage, filter, &value);
            EXPECT_EQ(value, D3DTEXF_LINEAR) << "stage " << stage;
        }
    }
    t_d3d_material material;
    D3D()->GetMaterial(&material);
    EXPECT_FLOAT_EQ(material.specular.r, 1.0f);
    EXPECT_FLOAT_EQ(material.diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(material.emissive.b, 0.0f);

    // The wireframe flag also turns clipping and the local viewer off.
    ASSERT_EQ(Init(64, 64, kGameFlags | DEVICEINIT_WIREFRAME), 1);
    D3D()->GetRenderState(D3DRS_FILLMODE, &value);
    EXPECT_EQ(value, D3DFILL_WIREFRAME);
    D3D()->GetRenderState(D3DRS_CLIPPING, &value);
    EXPECT_EQ(value, 0u);
    D3D()->GetRenderState(D3DRS_LOCALVIEWER, &value);
    EXPECT_EQ(value, 0u);
}

TEST_F(DeviceInit, TheSetupProgramsProbeWorksTwiceInARow)
{
    // Init followed by Done works twice on the same fixture.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(Init(320, 200, DEVICEINIT_WINDOWED), 1);
        EXPECT_EQ(m_device->GetDevCaps()->hw_tnl, 1u);
        EXPECT_EQ(m_device->Done(), 1);
    }
}

TEST(DeviceInitDeathTest, WithoutADisplayInitLogsAndFails)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With an SDL video driver that does not exist, Init fails. The child process exits with 0
    // only if Init returned 0, and its output must carry the aux window error, with the
    // parentheses escaped for the regex.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            CRendDeviceDX8 device;
            std::exit(device.Init(320, 200, 2, 0x88E, nullptr) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "CRendDeviceDX8::Init\\(\\):: error creating aux window");
}

TEST(DeviceInitDeathTest, UserPointerIndexMustBeZeroToSeven)
{
    CRendDeviceDX8 device;
    int value = 0;
    device.SetUserPointer(0, &value);
    EXPECT_EQ(device.GetUserPointer(0), &value);
    // User pointer indexes run from 0 to 7, and 8 and -1 both trip the assertion.
    EXPECT_EXIT(device.SetUserPointer(8, &value), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(device.GetUserPointer(-1), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST(DeviceInitDeathTest, BufferBitsKnowsOnlyOneTwoAndFour)
{
    CRendDeviceDX8 device;
    ASSERT_EQ(device.Init(32, 32, 2, 0x88E, nullptr), 1);
    // Only 1, 2 and 4 are accepted; 3 trips the assertion.
    EXPECT_EXIT(device.GetBufferBits(3), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
