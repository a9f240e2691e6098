#include "mesh_fixture.h"

#include <functional>

using namespace fixtures;
using namespace platform;

namespace {

// A quad over the whole screen: its left half has material 0 with a red texture and
// white vertices, its right half material 1 without texture and blue vertices.
class MeshDraw : public QuadMeshTest {
protected:
    static constexpr uint32_t kRed = 0xFF0000;
    static constexpr uint32_t kBlue = 0x0000FF;
    static constexpr uint32_t kCyan = 0x00FFFF;

    // Draws in a fresh frame and checks what the statistics gained.
    void Draw(const std::function<int()> &draw)
    {
        ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
        ASSERT_EQ(m_device->BeginScene(), 1);
        EXPECT_EQ(draw(), 1);
        EXPECT_EQ(m_device->GetRenderStats()->primitives, 4);
        EXPECT_EQ(m_device->GetRenderStats()->vertices, 8);
        ASSERT_EQ(m_device->EndScene(), 1);
    }

    uint32_t Left() { return Pixel(kSize / 4, kSize / 2); }
    uint32_t Right() { return Pixel(3 * kSize / 4, kSize / 2); }

};

TEST_F(MeshDraw, TheDeviceDrawsEveryMaterialWithItsTexture)
{
    Draw([this] { return m_device->RenderMesh(m_quad, 1); });
    EXPECT_TRUE(ColorNear(Left(), kRed));
    EXPECT_TRUE(ColorNear(Right(), kBlue));
}

TEST_F(MeshDraw, OneSubsetDrawsOneMaterial)
{
    Draw([this] { return m_server->RenderMesh(m_quad, 0, 1); });
    EXPECT_TRUE(ColorNear(Left(), kRed));
    EXPECT_TRUE(ColorNear(Right(), 0));
}

TEST_F(MeshDraw, TheWholeMeshTakesTheBoundTextureInItsOwnFormat)
{
    CTestTexture *cyan = Texel(0xFF00FFFF);
    ASSERT_EQ(m_device->SetStageTexture(0, cyan), 1);
    ASSERT_EQ(m_device->SetVertexShader(kScreenFormat), 1);
    Draw([this] { return m_server->RenderMesh(m_quad, 0, 0); });
    EXPECT_TRUE(ColorNear(Left(), kCyan));
    EXPECT_TRUE(ColorNear(Right(), kBlue));
    m_device->SetStageTexture(0, nullptr);
    m_device->ReleaseBuffer(cyan);
}

TEST_F(MeshDraw, ANullHandleDrawsNothing)
{
    EXPECT_EQ(m_device->RenderMesh(nullptr, 1), 1);
    EXPECT_EQ(m_server->RenderMesh(nullptr, 0, 0), 1);
    EXPECT_EQ(m_device->GetRenderStats()->primitives, 0);
}

}  // namespace
