// The track panel's overlay while a piece moves: drawn over a free and over a refused
// position, it leaves the device's states as it found them.

#include "track_fixture.h"

#include "DEVICE/rend_types.h"
#include "support/captured_log.h"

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

// The frame callbacks run after the 2D, whose vertex format is still set: the overlay
// draws the piece in the railway's own format.
TEST_F(TrackEditorTest, TheOverlayDrawsInItsOwnVertexFormat)
{
    Place(160, 600, 0, 0);
    Down(40, 0);
    ASSERT_EQ(GetTrackEditorMode(), TRACK_MODE_MOVING);
    ASSERT_EQ(m_host.callbacks.size(), 1u);
    const CRecordingEditorHost::t_callback overlay = m_host.callbacks.back();
    const uint32_t wide = m_device.ConvertVertexFlags(VERTEXFLAG_XYZ | VERTEXFLAG_NORMAL | VERTEXFLAG_DIFFUSE |
                                                      VERTEXFLAG_SPECULAR | VERTEXFLAG_TEXSETS);
    ASSERT_EQ(m_device.SetVertexShader(wide), 1);
    CapturedLog log;
    ASSERT_EQ(m_device.BeginScene(), 1);
    overlay.function(overlay.context);
    m_device.EndScene();
    EXPECT_FALSE(log.Contains("D3D_error")) << log.str();
    Up();
}

}  // namespace
