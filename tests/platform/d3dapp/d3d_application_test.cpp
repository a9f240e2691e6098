/*
 * Tests CD3DApplication, which creates a device for a given window and later resizes it or
 * switches it between windowed and fullscreen. Each fixture test builds it on a 320 x 200 window
 * and reads results back through the device. The tests show the same device object staying alive
 * across Resize3DEnvironment and ToggleFullscreen, and the toggle writing the chosen size and
 * bytes per pixel back through its pointers. They also show antialiasing taking effect only when
 * the toggle applies it. Without a window, every call fails with D3DERR_INVALIDCALL.
 */
#include "platform/d3dapp/d3d_application.h"
#include "platform/win/window_sdl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

class Framework : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = CreateWindow({"JQXWINDOWFRAME", DefWindowProc, 0, 0, 0, 0, 320, 200});
        ASSERT_NE(m_window, nullptr) << WindowError();
        m_framework = std::make_unique<CD3DApplication>();
        m_framework->SetWindow(m_window);
        // CreatesAWindowedDeviceOfTheClientSize expects these settings to give a D24S8
        // depth-stencil format.
        m_framework->SetDepthBuffer(1, 8);
        ASSERT_EQ(m_framework->Create(), D3D_OK);
    }
    void TearDown() override
    {
        m_framework.reset();
        DestroyWindow(m_window);
    }

    // Clears the back buffer and reads one pixel back, checking the buffer's size.
    uint32_t ClearAndRead(int width, int height, D3DCOLOR color)
    {
        CD3DDevice *device = m_framework->GetDevice();
        EXPECT_EQ(device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, color, 1.0f, 0), D3D_OK);
        // width x height must equal the current back buffer, since ReadBackBuffer is given only
        // the pointer.
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        EXPECT_EQ(device->ReadBackBuffer(pixels.data()), D3D_OK);
        // The last pixel of the buffer, with the top byte masked off because X8R8G8B8 leaves it
        // unspecified.
        return pixels.back() & 0xFFFFFF;
    }

    HWND m_window = nullptr;
    std::unique_ptr<CD3DApplication> m_framework;
};

TEST_F(Framework, CreatesAWindowedDeviceOfTheClientSize)
{
    const t_present_params *params = m_framework->GetPresentParams();
    EXPECT_EQ(params->back_buffer_width, 320);
    EXPECT_EQ(params->back_buffer_height, 200);
    EXPECT_EQ(params->windowed, 1);
    EXPECT_EQ(params->multisample_samples, 0);
    D3DFORMAT depth = D3DFMT_UNKNOWN;
    ASSERT_EQ(m_framework->GetDevice()->GetDepthStencilFormat(&depth), D3D_OK);
    EXPECT_EQ(depth, D3DFMT_D24S8);
}

TEST_F(Framework, ResizeUsesTheSizeWrittenIntoTheParameters)
{
    CD3DDevice *device = m_framework->GetDevice();
    // The new size is written straight into the parameters the framework holds, and
    // Resize3DEnvironment picks it up from there.
    m_framework->GetPresentParams()->back_buffer_width = 400;
    m_framework->GetPresentParams()->back_buffer_height = 300;
    ASSERT_EQ(m_framework->Resize3DEnvironment(), D3D_OK);
    EXPECT_EQ(m_framework->GetDevice(), device);
    // Clearing and reading 400 x 300 pixels only succeeds if the back buffer really took the new
    // size.
    EXPECT_EQ(ClearAndRead(400, 300, 0x123456), 0x123456u);
}

TEST_F(Framework, FullscreenTakesTheNearestModeAndComesBack)
{
    CD3DDevice *device = m_framework->GetDevice();
    int width = 640, height = 480, bytes = 2;
    // Asks for 640 x 480 at 2 bytes. The call replaces all three values with the mode it chose.
    ASSERT_EQ(m_framework->ToggleFullscreen(&width, &height, &bytes, 0), D3D_OK);
    // The offscreen driver has the 1024 x 768 desktop only; the back buffer is 32-bit.
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(bytes, 4);
    EXPECT_EQ(m_framework->GetPresentParams()->windowed, 0);
    EXPECT_EQ(m_framework->GetDevice(), device);
    EXPECT_EQ(ClearAndRead(1024, 768, 0xFF0000), 0xFF0000u);
    EXPECT_EQ(device->Present(), D3D_OK);

    // The second, unforced toggle returns to the window, and the size becomes the window's 320 x
    // 200 whatever width was passed in.
    width = 1;
    ASSERT_EQ(m_framework->ToggleFullscreen(&width, &height, &bytes, 0), D3D_OK);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(bytes, 4);
    EXPECT_EQ(m_framework->GetPresentParams()->windowed, 1);
    int clientWidth = 0, clientHeight = 0;
    GetClientSize(m_window, &clientWidth, &clientHeight);
    EXPECT_EQ(clientWidth, 320);
    EXPECT_EQ(clientHeight, 200);
    EXPECT_EQ(ClearAndRead(320, 200, 0x00FF00), 0x00FF00u);

    // Forced: fullscreen even from fullscreen.
    ASSERT_EQ(m_framework->ToggleFullscreen(&width, &height, &bytes, 1), D3D_OK);
    // With the last argument 1, the second toggle stays fullscreen instead of returning to the
    // window.
    ASSERT_EQ(m_framework->ToggleFullscreen(&width, &height, &bytes, 1), D3D_OK);
    EXPECT_EQ(m_framework->GetPresentParams()->windowed, 0);
}

TEST_F(Framework, AntialiasingIsAppliedAtTheSwitchWithinTheSupportedSamples)
{
    struct {
        int enabled, samples, expected;
    } const cases[] = {{1, 4, 4}, {1, 2, 2}, {0, 4, 0}, {1, 0, 0}, {1, 5, 0}};
    for (const auto &row : cases) {
        m_framework->SetAntialiasing(row.enabled, row.samples);
        int width = 640, height = 480, bytes = 4;
        // A forced toggle applies the new antialiasing setting; width and height come back as the
        // chosen mode, which ClearAndRead then needs.
        ASSERT_EQ(m_framework->ToggleFullscreen(&width, &height, &bytes, 1), D3D_OK);
        EXPECT_EQ(m_framework->GetPresentParams()->multisample_samples, row.expected)
            << row.enabled << " " << row.samples;
        EXPECT_EQ(ClearAndRead(width, height, 0x0000FF), 0x0000FFu);
    }
}

// No SetWindow call, so creation, resizing and toggling all refuse, and no device exists.
TEST(FrameworkWithoutWindow, CreatesNothing)
{
    CD3DApplication framework;
    EXPECT_EQ(framework.Create(), D3DERR_INVALIDCALL);
    EXPECT_EQ(framework.GetDevice(), nullptr);
    EXPECT_EQ(framework.Resize3DEnvironment(), D3DERR_INVALIDCALL);
    int width = 640, height = 480, bytes = 2;
    EXPECT_EQ(framework.ToggleFullscreen(&width, &height, &bytes, 0), D3DERR_INVALIDCALL);
}

}  // namespace
