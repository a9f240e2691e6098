// Where the caller keeps full detail (a railway's strip in a bed cut into hills), the
// ground drawn is the full-detail ground from every camera, and the mesh stays
// watertight; elsewhere the distance rule still coarsens it.

#include "mesh_check.h"
#include "rgrid_probe.h"
#include "support/recording_draw_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// The strip runs along x between two rows, in a bed kBedHalfWidth wide each side and
// kBedCut under the hills; the strip itself is kStripHalfWidth wide each side.
constexpr float kStripZ = 130.0f;
constexpr float kBedHalfWidth = 70.0f;
constexpr float kBedCut = 30.0f;
constexpr float kStripHalfWidth = 25.0f;
constexpr int kBedSide = 257;

struct t_bed_camera {
    const char *name;
    float eye[3];
};

// Far along the bed, high over it, low beside it, and far above the whole grid.
const t_bed_camera kBedCameras[] = {
    {"far along", {-6000.0f, 600.0f, kStripZ}},
    {"high", {300.0f, 3000.0f, -2500.0f}},
    {"low beside", {-1000.0f, 150.0f, -400.0f}},
    {"far above", {0.0f, 1.0e6f, 0.0f}},
};

// Hills, and the bed cut along the strip: every sample within kBedHalfWidth of its
// middle line lies kBedCut under the hills of the row nearest that line.
void CutBed(CRegularGridProbe &grid)
{
    grid.InitCentred(kBedSide, kSpacing);
    FillHills(grid, 11, 0.0f);
    const int middleRow = static_cast<int>((kStripZ - grid.Origin()[2]) / kSpacing + 0.5f);
    for (int x = 0; x < grid.N(); ++x) {
        const float bed = grid.Height(x, middleRow) - kBedCut;
        for (int y = 0; y < grid.N(); ++y)
            if (std::fabs(grid.WorldZ(y) - kStripZ) <= kBedHalfWidth)
                grid.Height(x, y) = bed;
    }
    grid.UpdateAllBounds();
}

// The strip as one rectangle per cell along it.
std::vector<std::array<float, 4>> StripRects(CRegularGridProbe &grid)
{
    std::vector<std::array<float, 4>> rects;
    for (int x = 0; x + 1 < grid.N(); ++x)
        rects.push_back({grid.WorldX(x), kStripZ - kStripHalfWidth, grid.WorldX(x + 1), kStripZ + kStripHalfWidth});
    return rects;
}

// The full-detail height under (x, z), from a vertical segment's hit; a short one,
// so that the rounding of its float parameter stays well under the checks' 0.01.
float FineHeight(CRegularGridProbe &grid, float x, float z)
{
    const float top[3] = {x, 2000.0f, z}, bottom[3] = {x, -2000.0f, z};
    float hit[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(grid.HitTest(top, bottom, 0, hit), 1) << x << " " << z;
    return hit[1];
}

// The vertices of the whole grid drawn from the eye.
std::vector<float> DrawnFrom(CRegularGridProbe &grid, CRecordingDrawSink &sink, const float eye[3])
{
    sink.Clear();
    EXPECT_EQ(grid.Render(&sink, eye, nullptr, 0), 1);
    return sink.Vertices();
}

// How far the drawn ground rises at most over the full-detail ground across the strip,
// the whole grid drawn from the eye.
float HighestRiseOverStrip(CRegularGridProbe &grid, CRecordingDrawSink &sink, const float eye[3],
                           const std::string &what)
{
    const std::vector<float> xyz = DrawnFrom(grid, sink, eye);
    const t_mesh_report report = CheckMesh(xyz, grid, true);
    EXPECT_TRUE(report.faults.empty()) << what << ": " << report.faults[0];
    const std::vector<t_flat_triangle> triangles = FlatTriangles(xyz);
    float rise = -1.0e9f;
    for (float x = grid.WorldX(1); x < grid.WorldX(grid.N() - 2); x += 37.0f)
        for (float z : {kStripZ - kStripHalfWidth, kStripZ, kStripZ + kStripHalfWidth}) {
            float drawn = 0.0f;
            EXPECT_TRUE(DrawnHeight(triangles, x, z, &drawn)) << what << " at " << x << " " << z;
            rise = std::max(rise, drawn - FineHeight(grid, x, z));
        }
    return rise;
}

}  // namespace

TEST(RegularGridKeep, TheStripIsDrawnAtFullDetailFromEveryCamera)
{
    CRegularGridProbe grid;
    CRecordingDrawSink sink;
    CutBed(grid);
    for (const auto &threshold : kThresholds) {
        grid.SetLodThresholds(threshold[0], threshold[1]);
        const std::string thresholds = "c " + std::to_string(threshold[1]) + " ";
        // Without the strip kept, the coarser meshes span the bed and rise over it.
        grid.KeepFullDetail({});
        EXPECT_GT(HighestRiseOverStrip(grid, sink, kBedCameras[0].eye, thresholds + "unkept"), kBedCut / 2);
        grid.KeepFullDetail(StripRects(grid));
        for (const t_bed_camera &camera : kBedCameras) {
            const std::string what = thresholds + camera.name;
            EXPECT_LT(HighestRiseOverStrip(grid, sink, camera.eye, what), 0.01f) << what;
            // Away from the strip the mesh stays coarse.
            EXPECT_LT(sink.Vertices().size() / 9, static_cast<size_t>(kBedSide - 1) * (kBedSide - 1) / 4) << what;
        }
    }
}

TEST(RegularGridKeep, NoRectanglesGiveBackTheDistanceRule)
{
    CRegularGridProbe grid;
    CRecordingDrawSink sink;
    CutBed(grid);
    grid.SetLodThresholds(8.0f, 10.0f);
    const float *eye = kBedCameras[3].eye;
    const std::vector<float> plain = DrawnFrom(grid, sink, eye);
    grid.KeepFullDetail(StripRects(grid));
    EXPECT_GT(DrawnFrom(grid, sink, eye).size(), plain.size());
    grid.KeepFullDetail({});
    const std::vector<float> again = DrawnFrom(grid, sink, eye);
    EXPECT_EQ(grid.Lod(grid.Root(), grid.Root()), 0);
    // The root is not refined from there: the children's values of the kept frame stay,
    // as after any refined frame, and draw a watertight mesh.
    const t_mesh_report report = CheckMesh(again, grid, true);
    EXPECT_TRUE(report.faults.empty()) << report.faults[0];
}

// Rectangles wholly off the grid keep nothing; one over the whole grid and far beyond
// keeps every finest node: the full-detail mesh, eight triangles round each odd sample.
TEST(RegularGridKeep, RectanglesBeyondTheGridAreClipped)
{
    CRegularGridProbe grid;
    CRecordingDrawSink sink;
    CutBed(grid);
    grid.SetLodThresholds(8.0f, 10.0f);
    const float *eye = kBedCameras[3].eye;
    const std::vector<float> plain = DrawnFrom(grid, sink, eye);
    EXPECT_EQ(plain.size() / 9, 8u);
    grid.KeepFullDetail({{-1.0e30f, -1.0e30f, -6000.0f, 1.0e30f}, {6000.0f, 6000.0f, 1.0e30f, 1.0e30f}});
    EXPECT_EQ(DrawnFrom(grid, sink, eye), plain);

    grid.KeepFullDetail({{-1.0e30f, -1.0e30f, 1.0e30f, 1.0e30f}});
    EXPECT_EQ(DrawnFrom(grid, sink, eye).size() / 9, static_cast<size_t>(2 * (kBedSide - 1) * (kBedSide - 1)));
}
