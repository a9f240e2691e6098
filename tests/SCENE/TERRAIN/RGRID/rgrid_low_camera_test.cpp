// From a camera standing 25 over the ground, the ground in view within 150 of it is
// drawn: no node near the eye is culled or left out, whatever the thresholds; flat
// ground is drawn at its height. (Over hills the coarse levels near the eye may lie
// above it: the thresholds refine little at this spacing.)

#include "mesh_check.h"
#include "rgrid_probe.h"
#include "support/recording_draw_sink.h"

#include "COMMON/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kEyeHeight = 25.0f;
constexpr float kNearGround = 150.0f;

bool InView(const float (*planes)[4], const float point[3])
{
    for (int i = 0; i < 6; ++i)
        if (planes[i][0] * point[0] + planes[i][1] * point[1] + planes[i][2] * point[2] + planes[i][3] < 1.0f)
            return false;
    return true;
}

}  // namespace

TEST(RegularGridLowCamera, TheGroundInViewWithin150OfTheEyeIsDrawn)
{
    struct t_terrain {
        const char *name;
        bool hills;
    } terrains[] = {{"flat", false}, {"hills", true}};
    // Looking level, down a little and down steeply, along and across the grid.
    const float looks[][3] = {{1.0f, -0.015f, 0.0f}, {0.6f, -0.2f, 0.8f}, {-0.3f, -1.0f, 0.1f}, {-1.0f, 0.0f, -0.2f}};
    CRegularGridProbe grid;
    CRecordingDrawSink sink;
    for (const t_terrain &terrain : terrains) {
        grid.InitCentred(257, kSpacing);
        if (terrain.hills)
            FillHills(grid, 5, 0.0f);
        grid.UpdateAllBounds();
        for (const auto &threshold : kThresholds) {
            grid.SetLodThresholds(threshold[0], threshold[1]);
            // Eyes over samples from one edge of the grid to the other.
            for (int sx = 3; sx < 257; sx += 50)
                for (int sz = 7; sz < 257; sz += 50)
                    for (const float *look : looks) {
                        const float eye[3] = {grid.WorldX(sx), grid.Height(sx, sz) + kEyeHeight, grid.WorldZ(sz)};
                        const float target[3] = {eye[0] + look[0], eye[1] + look[1], eye[2] + look[2]};
                        CCamera camera;
                        camera.LookAt(eye, target, 0.0f);
                        float planes[6][4];
                        camera.GetFrustumPlanes(0.0f, 17000.0f, planes);
                        sink.Clear();
                        ASSERT_EQ(grid.Render(&sink, eye, planes, 6), 1);
                        const std::vector<t_flat_triangle> triangles = FlatTriangles(sink.Vertices());
                        // The samples around the eye that the camera sees.
                        const int reach = static_cast<int>(kNearGround / kSpacing);
                        for (int x = sx - reach; x <= sx + reach; ++x)
                            for (int z = sz - reach; z <= sz + reach; ++z) {
                                if (x < 0 || x >= grid.N() || z < 0 || z >= grid.N())
                                    continue;
                                const float ground[3] = {grid.WorldX(x), grid.Height(x, z), grid.WorldZ(z)};
                                const float dx = ground[0] - eye[0], dz = ground[2] - eye[2];
                                if (dx * dx + dz * dz > kNearGround * kNearGround || !InView(planes, ground))
                                    continue;
                                float height = 0.0f;
                                ASSERT_TRUE(DrawnHeight(triangles, ground[0], ground[2], &height))
                                    << terrain.name << " c " << threshold[1] << " eye " << eye[0] << " " << eye[2]
                                    << " ground " << ground[0] << " " << ground[2];
                                if (!terrain.hills) {
                                    EXPECT_EQ(height, 0.0f);
                                }
                            }
                    }
        }
    }
}
