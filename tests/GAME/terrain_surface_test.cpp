// The ground under the game camera: the terrain's smooth surface within the grid band
// where its interpolation holds, zeros elsewhere.

#include "game_scene_fixture.h"

#include "GAME/game_camera.h"

#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/TERRAIN/terrain_file.h"

#include <cstring>

#include <cmath>

namespace {

// 65 vertices a side at 40 apart span 64 x 40 = 2560 units from kOrigin along both x and z.
constexpr int kSide = 65;
constexpr float kSpacing = 40.0f;
const float kOrigin[3] = {300.0f, 0.0f, -500.0f};

// The height varies as a sine along columns and as a slope along rows, so the interpolation meets
// both curve and tilt.
float Hill(int row, int column)
{
    return 30.0f * std::sin(0.3f * static_cast<float>(column)) + 2.0f * static_cast<float>(row);
}

}  // namespace

class TerrainSurfaceTest : public GameSceneTest {
protected:
    // A 65-vertex terrain with row 0, column 0 at kOrigin: not centred on the world.
    void LoadShiftedTerrain(CGridBlock &block)
    {
        WriteFixtureTerrain(m_folder);
        t_terrain_file_header header = {kSide, kSide, kSpacing, kHeightsFormMarker,
                                        {kOrigin[0], kOrigin[1], kOrigin[2]}};
        // The file is the header followed by raw float heights, row by row and column within row:
        // 65 x 65 = 4225 of them.
        std::string bytes(reinterpret_cast<const char *>(&header), sizeof header);
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column) {
                const float height = Hill(row, column);
                bytes.append(reinterpret_cast<const char *>(&height), sizeof height);
            }
        m_folder.Write("scene_terrain.trn", bytes);
        // The load also takes the two skin files from m_folder, beside the terrain written just
        // above.
        ASSERT_EQ(block.Load(m_folder.PathOf("scene_terrain.trn").c_str(), m_folder.PathOf("scene_skin.dds").c_str(),
                             m_folder.PathOf("scene_skin2.dds").c_str()),
                  1);
    }
    static bool IsZero(const float v[3]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }
};

TEST_F(TerrainSurfaceTest, MatchesTheTerrainsHeightOnATerrainAwayFromTheOrigin)
{
    CGridBlock block(&m_device);
    LoadShiftedTerrain(block);
    // Steps of 1.37 and 2.11 keep most samples off the vertex lines, and grid coordinates from 5
    // to below 64 stay inside the band.
    for (float gx = 5.0f; gx < 64.0f; gx += 1.37f)
        for (float gz = 5.0f; gz < 64.0f; gz += 2.11f) {
            const float x = kOrigin[0] + gx * kSpacing, z = kOrigin[2] + gz * kSpacing;
            float point[3], normal[3];
            CGameCamera::TerrainSurfaceAt(&block, x, z, point, normal);
            // The surface must agree with GetHeight at the same world x and z, and the point must
            // keep the x and z asked for.
            EXPECT_NEAR(point[1], block.GetHeight(x, z), 0.01f) << gx << ", " << gz;
            EXPECT_NEAR(point[0], x, 0.01f);
            EXPECT_NEAR(point[2], z, 0.01f);
            EXPECT_GT(normal[1], 0.0f);
        }
}

TEST_F(TerrainSurfaceTest, OutsideTheBandTheAnswerIsZero)
{
    CGridBlock block(&m_device);
    LoadShiftedTerrain(block);
    // Grid coordinates: the band is [5, 64) on a 65-vertex terrain.
    struct t_case {
        float gx, gz;
        bool inside;
    };
    const t_case cases[] = {
        {5.0f, 5.0f, true},    {63.9f, 63.9f, true}, {4.99f, 30.0f, false}, {30.0f, 4.99f, false},
        {64.0f, 30.0f, false}, {30.0f, 64.0f, false}, {100.0f, 100.0f, false}, {-20.0f, 30.0f, false},
        {200.0f, 30.0f, false},
    };
    for (const t_case &c : cases) {
        // Seeded with 1, so an all-zero answer can only come from the call.
        float point[3] = {1, 1, 1}, normal[3] = {1, 1, 1};
        CGameCamera::TerrainSurfaceAt(&block, kOrigin[0] + c.gx * kSpacing, kOrigin[2] + c.gz * kSpacing, point,
                                      normal);
        EXPECT_EQ(IsZero(point) && IsZero(normal), !c.inside) << c.gx << ", " << c.gz;
    }

    // A large terrain keeps the band's upper end at 250.
    CGridBlock flat(&m_device);
    // A flat terrain of 257 vertices a side at 40 apart, at height 5.
    ASSERT_EQ(flat.CreateFlat(kSpacing, 257, 0, 5.0f), 1);
    // It is centred, so its corner lies 256 / 2 = 128 steps of 40, or 5120 units, below zero on
    // both axes.
    const float corner = -128.0f * kSpacing;  // centred
    for (const t_case &c : {t_case{249.9f, 100.0f, true}, t_case{250.0f, 100.0f, false}, t_case{5.0f, 5.0f, true}}) {
        float point[3], normal[3];
        CGameCamera::TerrainSurfaceAt(&flat, corner + c.gx * kSpacing, corner + c.gz * kSpacing, point, normal);
        EXPECT_EQ(IsZero(point), !c.inside) << c.gx;
        if (c.inside) {
            // Flat ground gives height 5 and a normal pointing straight up with length 1.
            EXPECT_FLOAT_EQ(point[1], 5.0f);
            EXPECT_NEAR(normal[1], 1.0f, 1e-5f);
        }
    }

    // An empty terrain has no ground.
    CGridBlock empty(&m_device);
    float point[3] = {1, 1, 1}, normal[3] = {1, 1, 1};
    // A block that has loaded nothing answers zeros, as it does outside the band.
    CGameCamera::TerrainSurfaceAt(&empty, 0.0f, 0.0f, point, normal);
    EXPECT_TRUE(IsZero(point) && IsZero(normal));
}
