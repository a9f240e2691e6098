/*
 * Checks that a rendered frame clears the back buffer wherever the scene draws nothing, for scene
 * view with sky and wireframe, scene view without sky, and no scene view with sky.
 */
#include "app_doubles.h"

namespace {

using FrameClear = AppTest;

// The back buffer's pixel at (x, y), 0x00RRGGBB.
uint32_t BackBufferPixel(CRendDeviceDX8 &device, int x, int y)
{
    void *bits = nullptr;
    int pitch = 0;
    EXPECT_EQ(device.LockBuffer(BUFFERBITS_COLOR, &bits, &pitch), 1);
    // pitch is in bytes, so dividing by 4 gives 32-bit pixels per row; the top byte is masked off,
    // and a lock that gives no bits reads as 0.
    const uint32_t pixel = bits ? static_cast<const uint32_t *>(bits)[y * pitch / 4 + x] & 0xFFFFFF : 0;
    device.UnlockBuffer(BUFFERBITS_COLOR);
    return pixel;
}

// The recording scene draws nothing: whatever the frame does not clear is the red the
// last frame left.
TEST_F(FrameClear, AFrameTheSkyDoesNotCoverStartsFromACleanScreen)
{
    struct t_case {
        int sceneView;
        int sky;
        int wireframe;
    };
    const t_case cases[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}};
    for (const t_case &test : cases) {
        m_app.Loop().SetSceneView(test.sceneView);
        m_app.SetRenderSwitch(IAppServices::kSwitchSky, test.sky);
        m_app.SetRenderSwitch(IAppServices::kSwitchWireframe, test.wireframe);
        ASSERT_EQ(m_device.Clear(CLEARFLAG_COLOR, 255, 0, 0), 1);
        m_app.Loop().RenderFrame(0.5f, 0);
        for (int y : {8, 32, 56})
            for (int x : {8, 32, 56})
                EXPECT_EQ(BackBufferPixel(m_device, x, y), 0u) << "scene view " << test.sceneView << ", sky "
                                                               << test.sky << ", wireframe " << test.wireframe
                                                               << " at " << x << ", " << y;
    }
}

}  // namespace
