/*
 * Drives a CParticleSystem through a recording renderer on the test device, checking the vertices
 * of each batch and what one Render adds to the statistics. Each particle becomes one triangle in
 * its colour, facing the camera and sized by the particle. Triangles go out in batches of 1024,
 * and the 15th whole batch starts again at vertex 0. A renderer without its buffer draws nothing,
 * and one given a null device stops on an assertion.
 */
#include "particle_fixture.h"

#include <cmath>

namespace {

class Particles : public ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        // The renderer must be initialised and have its device objects restored before the system
        // can draw through it.
        ASSERT_EQ(m_renderer.Initialize(D3D(), 1024), 1);
        ASSERT_EQ(m_renderer.RestoreDeviceObjects(D3D()), 1);
        m_system = std::make_unique<CParticleSystem>(m_device.get(), &m_renderer);
        ASSERT_EQ(m_system->Init(512, 512, 99999.0f), PARTICLESYSTEM_OK);
    }
    void TearDown() override
    {
        // The system holds pointers to the device and the renderer, so it goes first. The
        // renderer's buffer is then released before the base tears the device down.
        m_system.reset();
        m_renderer.ReleaseBuffer();
        ParticleTest::TearDown();
    }

    // What one Render adds to the statistics: primitives and vertices.
    std::pair<int, int> Render()
    {
        // This is a copy because after refers to the live statistics, which change as Render runs.
        t_render_stats before = *m_device->GetRenderStats();
        EXPECT_EQ(m_system->Render(), 1);
        const t_render_stats &after = *m_device->GetRenderStats();
        return {after.primitives - before.primitives, after.vertices - before.vertices};
    }

    // The batches' first vertices and vertex counts.
    std::vector<std::pair<int, int>> Batches() const
    {
        std::vector<std::pair<int, int>> batches;
        for (const auto &batch : m_renderer.batches)
            batches.push_back({batch.first, static_cast<int>(batch.vertices.size())});
        return batches;
    }

    CRecordingRenderer m_renderer;
    std::unique_ptr<CParticleSystem> m_system;
};

// Compares the position only, to within 1e-5.
void ExpectPoint(const t_particle_vertex &v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

}  // namespace

TEST_F(Particles, OneTriangleAroundEachParticleInItsColour)
{
    EXPECT_EQ(m_system->limit, 10000);
    Add(*m_system, 2, 0, 0, 0, 0xFF102030);
    EXPECT_EQ(Render(), std::make_pair(1, 3));
    ASSERT_EQ(m_renderer.batches.size(), 1u);
    const std::vector<t_particle_vertex> &v = m_renderer.batches[0].vertices;
    ASSERT_EQ(v.size(), 3u);
    // The top corner sits at twice the size, and the base corners at -size and ±sqrt(3) x size.
    // For size 2 the triangle's inscribed circle therefore has radius 2 around the particle.
    ExpectPoint(v[0], 0, 4, 0);
    ExpectPoint(v[1], 1.732f * 2, -2, 0);
    ExpectPoint(v[2], -1.732f * 2, -2, 0);
    // The texture coordinates form an equilateral triangle of side 1 standing on the bottom edge.
    // Its apex is sqrt(3)/2, about 0.866, above that edge, at v = 1 - 0.866 = 0.134.
    const float uv[3][2] = {{0.5f, 0.134f}, {1, 1}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v[i].color, 0xFF102030u);
        EXPECT_FLOAT_EQ(v[i].u, uv[i][0]);
        EXPECT_FLOAT_EQ(v[i].v, uv[i][1]);
    }
}

TEST_F(Particles, TrianglesFaceATurnedCamera)
{
    // The camera turned 90 degrees about y, then 30 degrees about x, standing at
    // (5, 1, 2): its axes in world space are the columns of Ry Rx.
    const float pi = 3.14159265f, cy = std::cos(pi / 2), sy = std::sin(pi / 2), cx = std::cos(pi / 6),
                sx = std::sin(pi / 6);
    const float axes[3][3] = {{cy, 0, -sy}, {sy * sx, cx, cy * sx}, {sy * cx, -sx, cy * cx}};  // right, up, forward
    const float eye[3] = {5, 1, 2};
    std::vector<float> view(16, 0.0f);
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 3; ++i) {
            view[4 * row + i] = axes[row][i];
            // Row i of the view holds camera axis i, and its translation is minus that axis dotted
            // with the eye, so the eye maps to the origin.
            view[4 * row + 3] -= axes[row][i] * eye[i];
        }
    }
    view[15] = 1;
    SetView(view);
    Add(*m_system, 1.5f, 1, 2, 3, 0xFFFFFFFF);
    Render();
    ASSERT_EQ(m_renderer.batches.size(), 1u);

    // In camera space the three corners lie at the particle's depth, the first straight
    // above it.
    auto camera = [&](const float p[3], int row) {
        return view[4 * row] * p[0] + view[4 * row + 1] * p[1] + view[4 * row + 2] * p[2] + view[4 * row + 3];
    };
    const float centre[3] = {1, 2, 3};
    const std::vector<t_particle_vertex> &v = m_renderer.batches[0].vertices;
    const float expected[3][2] = {{0, 3}, {1.732f * 1.5f, -1.5f}, {-1.732f * 1.5f, -1.5f}};
    for (int i = 0; i < 3; ++i) {
        const float p[3] = {v[i].x, v[i].y, v[i].z};
        EXPECT_NEAR(camera(p, 0) - camera(centre, 0), expected[i][0], 1e-4f) << "corner " << i;
        EXPECT_NEAR(camera(p, 1) - camera(centre, 1), expected[i][1], 1e-4f) << "corner " << i;
        // Every corner has the centre's depth along the forward row, so the triangle lies in a
        // plane facing the camera.
        EXPECT_NEAR(camera(p, 2), camera(centre, 2), 1e-4f) << "corner " << i;
    }
}

TEST_F(Particles, AFrameDrawsInBatchesOf1024Triangles)
{
    for (int i = 0; i < 1025; ++i)
        Add(*m_system, 1, 0, 0, 10, 0xFFFFFFFF);
    // 1025 triangles of 3 vertices make 3075 vertices. The first batch takes 1024 x 3 = 3072 of
    // them, and the second starts right after.
    EXPECT_EQ(Render(), std::make_pair(1025, 3075));
    EXPECT_EQ(Batches(), (std::vector<std::pair<int, int>>{{0, 3072}, {3072, 3}}));
}

TEST_F(Particles, The15thWholeBatchStartsAgainAtTheFirstVertex)
{
    // 14 whole batches fit in the 45000 vertices.
    for (int i = 0; i < 14 * 1024 + 1; ++i)
        Add(*m_system, 1, 0, 0, 10, 0xFFFFFFFF);
    // 14 x 3072 = 43008 vertices are used. A 15th whole batch would need 46080, so the last batch
    // starts at 0 even though its 3 vertices would fit after 43008.
    Render();
    std::vector<std::pair<int, int>> batches = Batches();
    ASSERT_EQ(batches.size(), 15u);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(batches[i], std::make_pair(i * 3072, 3072)) << "batch " << i;
    EXPECT_EQ(batches[14], std::make_pair(0, 3));
}

TEST_F(Particles, NothingToDrawOrNowhereToDrawItAddsNothing)
{
    EXPECT_EQ(Render(), std::make_pair(0, 0));
    EXPECT_TRUE(m_renderer.batches.empty());

    // Between an invalidate and a restore the renderer has no buffer.
    Add(*m_system, 1, 0, 0, 10, 0xFFFFFFFF);
    ASSERT_EQ(m_renderer.InvalidateDeviceObjects(), 1);
    // Render still returns 1 but adds no primitive and records no batch.
    EXPECT_EQ(Render(), std::make_pair(0, 0));
    EXPECT_TRUE(m_renderer.batches.empty());
    ASSERT_EQ(m_renderer.RestoreDeviceObjects(D3D()), 1);
    EXPECT_EQ(Render(), std::make_pair(1, 3));
}

TEST(ParticleRenderer, ANullDeviceIsAnAssertion)
{
    CParticleRenderer renderer;
    // Not a fixture test: the renderer is made with no device at all, and the failed assertion
    // exits with code 255.
    EXPECT_EXIT(renderer.Initialize(nullptr, 1024), ::testing::ExitedWithCode(255), "ASSERTION failed");
}
