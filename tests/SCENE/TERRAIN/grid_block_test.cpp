/*
 * Tests the grid block terrain that the GridBlockTest fixture builds. The tests cover the block's
 * memory size and empty answers before a terrain exists, and CreateFlat's frame, vertices and
 * regular grid. They also check how the detail level picks the thresholds, how quad indices count,
 * how heights are interpolated within each cell's two triangles, how heights are written back, how
 * hit tests behave, and that full-detail rectangles outlive a new terrain. Two helpers read the
 * regular grid's thresholds and supply a chosen detail level through the app services.
 */
#include "grid_fixture.h"

#include "OS/app_services.h"
#include "support/captured_log.h"
#include "support/recording_draw_sink.h"

#include <cmath>

namespace {

// The regular grid's thresholds, which only the grid itself keeps (read through member
// pointers, the grid being no reader).
class ThresholdReader : public CRegularGrid {
public:
    // A pointer to a member formed through the derived class can be applied to any CRegularGrid,
    // so this reads the field of grids that are not ThresholdReader objects.
    static float RoughnessFactor(CRegularGrid *grid) { return grid->*(&ThresholdReader::m_roughnessFactor); }
    static float DistanceFactor(CRegularGrid *grid) { return grid->*(&ThresholdReader::m_distanceFactor); }
};

class DetailServices : public IAppServices {
public:
    explicit DetailServices(int level) : m_level(level) {}
    int GetDetailLevel() override { return m_level; }

private:
    int m_level;
};

}  // namespace

TEST_F(GridBlockTest, FreshBlockIsEmpty)
{
    EXPECT_EQ(m_block->MemSize(), 37648);
    EXPECT_EQ(m_block->GetSide(), 0);
    EXPECT_EQ(m_block->GetVertices(), nullptr);
    EXPECT_EQ(m_block->GetRegularGrid(), nullptr);
    const float a[3] = {0, 10, 0}, b[3] = {0, -10, 0};
    float hit[3];
    EXPECT_EQ(m_block->HitTest(a, b, 0, hit), 0);
    EXPECT_EQ(m_block->HitTest(a, b, 0), 0);
    EXPECT_EQ(m_block->GetHeight(0, 0), 0.0f);
}

TEST_F(GridBlockTest, CreateFlatMakesACentredTerrain)
{
    CapturedLog log;
    ASSERT_EQ(m_block->CreateFlat(40.0f, 257, 7, 5.0f), 1);
    EXPECT_TRUE(log.Contains("sizeof(t_quad_node) = 24\n"));
    // 1358628 bytes is 1326 kB after rounding down (1358628 / 1024 = 1326.8).
    EXPECT_TRUE(log.Contains("Mem occupied by grid_block 1326 kB\n"));
    EXPECT_EQ(m_block->MemSize(), 1358628);
    EXPECT_EQ(m_block->GetSide(), 257);
    float frame[9];
    EXPECT_EQ(m_block->GetFrame(frame), frame);
    // The origin is (-5120, 0, -5120), half of 256 cells of 40 on each side, and the two axis
    // vectors are x and z, so the block spans 10240 each way.
    const float expected[9] = {-5120, 0, -5120, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(frame[i], expected[i]) << i;
    EXPECT_EQ(m_block->GetSizeX(), 10240.0f);
    EXPECT_EQ(m_block->GetSizeZ(), 10240.0f);
    EXPECT_EQ(m_block->GetSpacingX(), 40.0f);
    EXPECT_EQ(m_block->GetSpacingZ(), 40.0f);
    const t_grid_vertex *v = m_block->GetVertices();
    for (auto [i, j] : {std::pair{0, 0}, {0, 256}, {256, 0}, {3, 17}, {256, 256}}) {
        // Row i runs along z and column j along x, so sample (i, j) sits at index i * 257 + j.
        EXPECT_EQ(v[i * 257 + j].x, -5120.0f + 40.0f * j);
        EXPECT_EQ(v[i * 257 + j].y, 5.0f);
        EXPECT_EQ(v[i * 257 + j].z, -5120.0f + 40.0f * i);
    }
    CRegularGrid *grid = m_block->GetRegularGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Height(0, 0), 5.0f);
    EXPECT_EQ(grid->Height(256, 100), 5.0f);
    // The default textures are not in the test's folder: the server answers what it
    // answers, and the block keeps it.
    m_block->Release();
    // Release brings the memory back to the empty block's 37648 bytes, but the side stays 257
    // while heights answer 0.
    EXPECT_EQ(m_block->MemSize(), 37648);
    EXPECT_EQ(m_block->GetSide(), 257);
    EXPECT_EQ(m_block->GetHeight(0, 0), 0.0f);
}

TEST_F(GridBlockTest, DetailLevelChoosesTheRoughnessThreshold)
{
    // Levels 0 and 2 give a roughness threshold of 10, and levels 3 and 4 give 16; the distance
    // threshold is 8 each time.
    for (auto [level, roughness] : {std::pair{2, 10.0f}, {3, 16.0f}, {0, 10.0f}, {4, 16.0f}}) {
        DetailServices services(level);
        SetAppServices(&services);
        ASSERT_EQ(m_block->CreateFlat(10.0f, 65, 0, 0.0f), 1);
        EXPECT_EQ(ThresholdReader::DistanceFactor(m_block->GetRegularGrid()), 8.0f) << level;
        EXPECT_EQ(ThresholdReader::RoughnessFactor(m_block->GetRegularGrid()), roughness) << level;
        // The services object is local to this loop pass, so it is unset before it goes out of
        // scope.
        SetAppServices(nullptr);
    }
}

TEST_F(GridBlockTest, QuadIndexCountsLevelByLevel)
{
    struct {
        int level, row, column, index;
    } const cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 1, 4}, {2, 0, 0, 5}, {2, 3, 3, 20}, {3, 0, 1, 22}};
    for (const auto &c : cases)
        EXPECT_EQ(m_block->QuadIndex(c.level, c.row, c.column), c.index) << c.level << c.row << c.column;
    EXPECT_EQ(m_block->LevelSide(5), 32);
}

TEST_F(GridBlockTest, GetHeightInterpolatesAPlane)
{
    auto plane = [](float x, float z) { return 0.25f * x - 0.5f * z + 3.0f; };
    MakeTerrain(65, 2.0f, plane);  // x and z from -64 to 64
    for (auto [x, z] : {std::pair{0.0f, 0.0f}, {-64.0f, -64.0f}, {10.3f, -7.9f}, {1.5f, 0.5f}, {0.5f, 1.5f},
                        {1.0f, 1.0f}, {63.9f, 63.9f}, {-63.0f, 62.5f}})
        EXPECT_NEAR(m_block->GetHeight(x, z), plane(x, z), 1e-4) << x << ", " << z;
    // The far edges and outside answer 0.0.
    for (auto [x, z] : {std::pair{64.0f, 0.0f}, {0.0f, 64.0f}, {-64.5f, 0.0f}, {0.0f, 100.0f}, {NAN, 0.0f}})
        EXPECT_EQ(m_block->GetHeight(x, z), 0.0f) << x << ", " << z;
}

TEST_F(GridBlockTest, GetHeightSplitsCellsAlongTheDiagonal)
{
    // One raised vertex (row 1, column 1) at the far corner of cell (0, 0): the first
    // triangle, on and below the diagonal, does not see it.
    MakeTerrain(65, 1.0f, [](float x, float z) { return x == -31.0f && z == -31.0f ? 8.0f : 0.0f; });
    // The diagonal is x + z = 1 within the cell; on the second triangle the height is 8 * (x + z -
    // 1), so (0.75, 0.75) gives 4.
    EXPECT_EQ(m_block->GetHeight(-32.0f + 0.25f, -32.0f + 0.75f), 0.0f);  // on the diagonal
    EXPECT_EQ(m_block->GetHeight(-32.0f + 0.5f, -32.0f + 0.25f), 0.0f);
    EXPECT_NEAR(m_block->GetHeight(-32.0f + 0.75f, -32.0f + 0.75f), 4.0f, 1e-5);
}

TEST_F(GridBlockTest, WriteHeightsCopiesOnlyCellsInsideTheGrid)
{
    ASSERT_EQ(m_block->CreateFlat(1.0f, 65, 0, 0.0f), 1);
    t_grid_vertex *v = m_block->GetVertices();
    for (int i = 0; i < 65 * 65; ++i)
        v[i].y = 3.0f;
    // Clipped to the grid, the rectangle covers x 60 to 64 and z 0 to 3, which the four reads
    // below check from both sides.
    const int start[2] = {60, -4}, size[2] = {10, 8};
    EXPECT_EQ(m_block->WriteHeights(start, size), 1);
    CRegularGrid *grid = m_block->GetRegularGrid();
    EXPECT_EQ(grid->Height(60, 0), 3.0f);
    EXPECT_EQ(grid->Height(64, 3), 3.0f);
    EXPECT_EQ(grid->Height(59, 0), 0.0f);
    EXPECT_EQ(grid->Height(64, 4), 0.0f);
}

TEST_F(GridBlockTest, HitTestForwardsTheSegment)
{
    MakeTerrain(65, 1.0f, [](float, float) { return 2.0f; });
    const float start[3] = {3.0f, 10.0f, -5.0f}, end[3] = {3.0f, -10.0f, -5.0f};
    float hit[3] = {};
    EXPECT_EQ(m_block->HitTest(start, end, 0, hit), 1);
    EXPECT_NEAR(hit[1], 2.0f, 1e-4);
    EXPECT_EQ(m_block->HitTest(start, end, 0), 1);
    const float high[3] = {3.0f, 5.0f, -5.0f};
    // The segment stops at a height of 5, above the ground at 2, so it misses.
    EXPECT_EQ(m_block->HitTest(start, high, 0), 0);
}

// The railway's rectangles stay with the block: a new flat terrain (the editor's new
// ground under the same track) keeps them at full detail from any distance.
TEST_F(GridBlockTest, FullDetailRectanglesOutliveANewTerrain)
{
    CRecordingDrawSink sink;
    auto trianglesFromFar = [&] {
        const float far[3] = {0.0f, 1.0e6f, 0.0f};
        sink.Clear();
        m_block->GetRegularGrid()->Render(&sink, far, nullptr, 0);
        return sink.Vertices().size() / 9;
    };
    ASSERT_EQ(m_block->CreateFlat(40.0f, 65, 0, 5.0f), 1);
    // A flat terrain seen from far away draws only 8 triangles; a rectangle covering everything
    // forces all 64 x 64 cells at two triangles each.
    EXPECT_EQ(trianglesFromFar(), 8u);
    m_block->KeepFullDetail({{-1.0e30f, -1.0e30f, 1.0e30f, 1.0e30f}});
    EXPECT_EQ(trianglesFromFar(), 2u * 64 * 64);
    ASSERT_EQ(m_block->CreateFlat(40.0f, 65, 0, 7.0f), 1);
    EXPECT_EQ(trianglesFromFar(), 2u * 64 * 64);
}
