// The drawn mesh is watertight for every camera: welded by position, every interior edge
// is shared by two triangles in opposite directions, nothing hangs on another triangle's
// edge, and the triangles tile the grid exactly once.

#include "mesh_check.h"
#include "rgrid_probe.h"
#include "support/recording_draw_sink.h"

#include "COMMON/camera.h"
#include "DEVICE/rend_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct t_view {
    const char *name;
    float position[3];  // x and z in grid fractions from the centre (-0.5 .. 0.5), y above the ground there
    float target[3];    // likewise
};

// Far away, near the centre, near a corner, low and grazing from outside the grid,
// high above it.
const t_view kViews[] = {
    {"far", {0.0f, 1.0e8f, 0.0f}, {0.0f, 0.0f, 0.1f}},
    {"centre", {0.01f, 20.0f, 0.02f}, {0.3f, 0.0f, 0.4f}},
    {"corner", {-0.48f, 60.0f, -0.47f}, {0.0f, 0.0f, 0.0f}},
    {"grazing", {-0.6f, 5.0f, 0.1f}, {0.5f, 0.0f, 0.1f}},
    {"high", {0.2f, 2500.0f, -0.1f}, {0.2f, 0.0f, 0.3f}},
};

// World point of a view point over the grid: y from the ground at x, z (sample nearest).
void World(CRegularGridProbe &grid, const float fraction[3], float out[3])
{
    const float extent = static_cast<float>(grid.N() - 1) * kSpacing;
    out[0] = fraction[0] * extent;
    out[2] = fraction[2] * extent;
    auto sample = [&](float world, const float origin) {
        int s = static_cast<int>((world - origin) / kSpacing + 0.5f);
        return s < 0 ? 0 : (s >= grid.N() ? grid.N() - 1 : s);
    };
    out[1] = grid.Height(sample(out[0], grid.Origin()[0]), sample(out[2], grid.Origin()[2])) + fraction[1];
}

class RegularGridMesh : public ::testing::Test {
protected:
    // One frame seen from the view, with its six frustum planes or none.
    void Draw(const t_view &view, bool culled)
    {
        float eye[3], target[3], planes[6][4];
        World(grid, view.position, eye);
        World(grid, view.target, target);
        CCamera camera;
        camera.LookAt(eye, target, 0);
        camera.GetFrustumPlanes(0, 17000, planes);
        sink.Clear();
        ASSERT_EQ(grid.Render(&sink, eye, planes, culled ? 6 : 0), 1);
    }

    // Everything test 1 asks of one frame.
    void CheckFrame(const std::string &what, bool culled)
    {
        SCOPED_TRACE(what);
        t_mesh_report report = CheckMesh(sink.Vertices(), grid, !culled);
        EXPECT_TRUE(report.faults.empty()) << report.faults[0];
        const int cells = grid.N() - 1;
        EXPECT_LE(report.triangles, 2 * cells * cells);
        if (!culled) {
            EXPECT_EQ(report.area, static_cast<double>(cells) * kSpacing * cells * kSpacing);
        }
        for (const auto &draw : sink.draws) {
            // A fan that finds 1,955 or more vertices in the batch draws them first.
            if (&draw != &sink.draws.back()) {
                EXPECT_GE(draw.count, 1955);
                EXPECT_LE(draw.count, 1954 + 24);
            }
            EXPECT_EQ(draw.type, PRIMITIVE_TRIANGLELIST);
            EXPECT_EQ(draw.fvf, CRecordingDrawSink::kFormat);
            EXPECT_GT(draw.count, 0);
            EXPECT_LE(draw.count, 6144);
            EXPECT_EQ(draw.count % 3, 0);
        }
        ASSERT_GE(sink.calls.size(), 4u);
        const std::vector<std::string> opening(sink.calls.begin(), sink.calls.begin() + 3);
        EXPECT_EQ(opening, (std::vector<std::string>{"Push(7)", "Set(7, 0)", "ConvertVertexFlags(8)"}));
        EXPECT_EQ(sink.calls.back(), "Pop(7)");
        EXPECT_EQ(sink.calls.size(), 4 + sink.draws.size());
    }

    CRegularGridProbe grid;
    CRecordingDrawSink sink;
};

TEST_F(RegularGridMesh, WatertightForEveryCameraSizeAndThreshold)
{
    struct t_terrain {
        int n;
        unsigned seed;
        float noise;
    };
    const t_terrain terrains[] = {{65, 1, 300}, {65, 2, 0}, {129, 3, 60}, {129, 4, 0}, {257, 5, 150}};
    for (const t_terrain &terrain : terrains) {
        grid.InitCentred(terrain.n, kSpacing);
        FillHills(grid, terrain.seed, terrain.noise);
        grid.UpdateAllBounds();
        for (const auto &threshold : kThresholds) {
            grid.SetLodThresholds(threshold[0], threshold[1]);
            for (const t_view &view : kViews) {
                for (bool culled : {false, true}) {
                    Draw(view, culled);
                    CheckFrame("N " + std::to_string(terrain.n) + " seed " + std::to_string(terrain.seed) + " c " +
                                   std::to_string(threshold[1]) + " " + view.name + (culled ? " culled" : ""),
                               culled);
                }
            }
        }
    }
}

// On gentle slopes the roughness is too small to pull a node's coarse neighbours along
// with it (the distance is in world units, the edge in cells): without taking such nodes
// back these cameras see T-junctions.
TEST_F(RegularGridMesh, GentleSlopesStayWatertight)
{
    struct t_case {
        unsigned seed;
        float noise, scale;
        float camera[3];
    };
    const t_case cases[] = {
        {1, 1.0f, 1.0f, {1295.54f, 177.064f, 1475.17f}},
        {1, 1.0f, 1.0f, {-1622.69f, 357.279f, 241.347f}},
        {5, 0.0f, 0.01f, {241.848f, 291.356f, 2024.6f}},
        {5, 0.0f, 0.01f, {2499.77f, 225.311f, -2393.9f}},
    };
    for (const t_case &c : cases) {
        grid.InitCentred(129, kSpacing);
        FillHills(grid, c.seed, c.noise);
        for (int y = 0; y < grid.N(); ++y)
            for (int x = 0; x < grid.N(); ++x)
                grid.Height(x, y) *= c.scale;
        grid.UpdateAllBounds();
        grid.SetLodThresholds(8.0f, 10.0f);
        sink.Clear();
        ASSERT_EQ(grid.Render(&sink, c.camera, nullptr, 0), 1);
        CheckFrame("seed " + std::to_string(c.seed) + " camera x " + std::to_string(c.camera[0]), false);
    }
}

TEST_F(RegularGridMesh, NearThenFarKeepsTheLastRefinedMesh)
{
    grid.InitCentred(129, kSpacing);
    FillHills(grid, 7, 200);
    grid.UpdateAllBounds();
    grid.SetLodThresholds(8.0f, 10.0f);
    Draw(kViews[1], false);
    const size_t nearTriangles = sink.Vertices().size();
    // The root is not refined from far away: it draws from what its children kept.
    Draw(kViews[0], false);
    EXPECT_EQ(grid.Lod(grid.Root(), grid.Root()), 0);
    CheckFrame("near then far", false);
    EXPECT_EQ(sink.Vertices().size(), nearTriangles);
}

TEST_F(RegularGridMesh, CullingDropsWholeNodesOutsideTheView)
{
    grid.InitCentred(129, kSpacing);
    FillHills(grid, 8, 100);
    grid.UpdateAllBounds();
    grid.SetLodThresholds(8.0f, 10.0f);
    Draw(kViews[1], false);
    const size_t whole = sink.Vertices().size();
    Draw(kViews[1], true);
    const size_t culled = sink.Vertices().size();
    EXPECT_GT(culled, 0u);
    EXPECT_LT(culled, whole);
}

}  // namespace
