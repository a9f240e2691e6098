// The track panel's overlay while a piece moves: drawn over a free and over a refused
// position, it leaves the device's states as it found them.

#include "track_fixture.h"

#include "DEVICE/rend_types.h"

namespace {

TEST_F(TrackEditorTest, TheOverlayLeavesTheDeviceStatesAsItFoundThem)
{
    Place(160, 600, 0, 0);
    Place(160, 600, 0, 300);
    Down(40, 300);  // on the second piece
    ASSERT_EQ(GetTrackEditorMode(), TRACK_MODE_MOVING);
    ASSERT_EQ(m_host.callbacks.size(), 1u);
    const CRecordingEditorHost::t_callback overlay = m_host.callbacks.back();
    m_device.SetRenderState(RENDERSTATE_LIGHTING, 1);
    m_device.SetRenderState(RENDERSTATE_ZENABLE, 1);
    for (float z : {300.0f, 5.0f}) {  // where it stood, then across the first piece
        MoveTo(80, z);
        ASSERT_EQ(m_device.BeginScene(), 1);
        overlay.function(overlay.context);
        m_device.EndScene();
        EXPECT_EQ(m_device.GetRenderState(RENDERSTATE_LIGHTING), 1) << z;
        EXPECT_EQ(m_device.GetRenderState(RENDERSTATE_ZENABLE), 1) << z;
    }
    Up();
    ExpectSettled();
}

}  // namespace
