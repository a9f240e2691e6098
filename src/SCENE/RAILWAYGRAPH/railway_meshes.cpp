/*
 * Provides the fallback mesh services that g_RailwayMeshes points to until the application
 * installs its own, and the setter that swaps them.
 */
#include "SCENE/RAILWAYGRAPH/railway_meshes.h"

#include "COMMON/obb.h"

#include <cstring>

namespace {

class CNoMeshes : public IRailwayMeshes {
public:
    void GetMeshBounds(t_mesh_ref *, float boxMin[3], float boxMax[3]) override
    {
        for (int k = 0; k < 3; ++k)
            boxMin[k] = boxMax[k] = 0.0f;
    }
    // memset zeroes the whole box, in line with the zero bounds above.
    void GetMeshMatrix(t_mesh_ref *, t_obb *box) override { std::memset(box, 0, sizeof(*box)); }
    int IntersectMeshNearest(t_mesh_ref *, const float *, const float *, float *) override { return 0; }
};

CNoMeshes s_noMeshes;

}  // namespace

IRailwayMeshes *g_RailwayMeshes = &s_noMeshes;

void SetRailwayMeshes(IRailwayMeshes *meshes)
{
    g_RailwayMeshes = meshes ? meshes : &s_noMeshes;
}
