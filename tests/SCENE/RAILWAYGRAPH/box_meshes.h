#pragma once

#include "COMMON/obb.h"
#include "SCENE/RAILWAYGRAPH/railway_meshes.h"

#include <algorithm>
#include <cstring>

// The mesh services of a box mesh: every mesh is the box from (-w/2, 0, -l/2) to
// (w/2, h, l/2), its front at +z. Installs itself for its lifetime and counts the
// segment tests it answers.
class CBoxMeshes : public IRailwayMeshes {
public:
    CBoxMeshes(float width, float height, float length) : size{width, height, length} { SetRailwayMeshes(this); }
    ~CBoxMeshes() override { SetRailwayMeshes(nullptr); }
    CBoxMeshes(const CBoxMeshes &) = delete;
    CBoxMeshes &operator=(const CBoxMeshes &) = delete;

    void GetMeshBounds(t_mesh_ref *, float boxMin[3], float boxMax[3]) override
    {
        for (int k = 0; k < 3; ++k) {
            boxMin[k] = k == 1 ? 0.0f : -size[k] / 2;
            boxMax[k] = k == 1 ? size[k] : size[k] / 2;
        }
    }
    void GetMeshMatrix(t_mesh_ref *, t_obb *box) override
    {
        std::memset(box, 0, sizeof(*box));
        for (int k = 0; k < 3; ++k) {
            box->row[k][k] = 1.0f;
            box->extent[k] = size[k] / 2;
        }
        box->row[1][3] = size[1] / 2;
    }
    // The slab test of the segment against the box.
    int IntersectMeshNearest(t_mesh_ref *, const float start[3], const float end[3], float hit[3]) override
    {
        ++segmentTests;
        float boxMin[3];
        float boxMax[3];
        GetMeshBounds(nullptr, boxMin, boxMax);
        float enter = 0.0f;
        float leave = 1.0f;
        for (int k = 0; k < 3; ++k) {
            float d = end[k] - start[k];
            if (d == 0.0f) {
                if (start[k] < boxMin[k] || start[k] > boxMax[k])
                    return 0;
                continue;
            }
            float t0 = (boxMin[k] - start[k]) / d;
            float t1 = (boxMax[k] - start[k]) / d;
            enter = std::max(enter, std::min(t0, t1));
            leave = std::min(leave, std::max(t0, t1));
        }
        if (enter > leave)
            return 0;
        for (int k = 0; k < 3; ++k)
            hit[k] = start[k] + enter * (end[k] - start[k]);
        return 1;
    }

    float size[3];
    int segmentTests = 0;
};
