// Segment queries of the split tree: a walk front to back that stops at the first leaf
// with an answer.

#include "SCENE/RAYTRACE/scene_octree.h"

#include "COMMON/fast_sqrt.h"
#include "SCENE/MODEL/scene_model.h"

#include <algorithm>
#include <cmath>

namespace {

// A segment that stays within this of a split plane is searched only on the side it
// keeps to; the boxes filed near the plane are on both sides.
constexpr float kPlaneMargin = 0.5f;
// Where a segment crosses a plane, both parts run on for this distance along the axis
// past the plane, so that neither side misses what lies on the plane.
constexpr float kCrossingOverlap = 1.0f;
// RayQuery's flag bits.
constexpr uint32_t kQueryFlagUnsupported = 1u << 1;
constexpr uint32_t kQueryFlagMeshOnly = 1u << 2;
// Farther than any hit in a scene.
constexpr float kNoHitDistance = 1e9f;

void PointAt(const float from[3], const float to[3], float t, float out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = from[i] + (to[i] - from[i]) * t;
}

CSceneModel *Model(COctreeItem *item)
{
    return static_cast<CSceneModel *>(item);
}

// RayQuery's answer for one leaf: the first model hit, in list order.
struct t_any_hit {
    uint32_t flags;

    CSceneModel *operator()(t_octree_leaf *leaf, const float from[3], const float to[3])
    {
        t_octree_item_list &models = leaf->models;
        CSceneModel *answer = nullptr;
        models.push_state();
        models.to_head();
        for (int i = models.num(); i > 0 && !answer; --i) {
            CSceneModel *model = Model(models.copy_item());
            models.succ();
            float hit[3];
            if ((flags & kQueryFlagMeshOnly) || model->IntersectBox(from, to))
                if (model->IntersectRay(from, to, hit, 0))
                    answer = model;
        }
        models.pop_state();
        return answer;
    }
};

// RayQueryNearest's answer for one leaf: the model hit nearest to the part's start;
// the earlier model of the list on a tie.
struct t_nearest_hit {
    float *hit;

    CSceneModel *operator()(t_octree_leaf *leaf, const float from[3], const float to[3])
    {
        t_octree_item_list &models = leaf->models;
        CSceneModel *answer = nullptr;
        float best = kNoHitDistance;
        models.push_state();
        models.to_head();
        for (int i = models.num(); i > 0; --i) {
            CSceneModel *model = Model(models.copy_item());
            models.succ();
            float point[3];
            if (!model->IntersectBox(from, to) || !model->IntersectRay(from, to, point, 0))
                continue;
            const float d[3] = {point[0] - from[0], point[1] - from[1], point[2] - from[2]};
            const float distance = FastSqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            if (distance < best) {
                best = distance;
                answer = model;
                std::copy(point, point + 3, hit);
            }
        }
        models.pop_state();
        return answer;
    }
};

}  // namespace

template <typename LeafQuery>
CSceneModel *CSceneOctree::WalkSegment(t_octree_node *node, const float from[3], const float to[3],
                                       LeafQuery &leafQuery)
{
    if (!node)
        return nullptr;
    if (node->leaf)
        return leafQuery(node->leaf, from, to);

    const float d0 = from[node->axis] - node->split;
    const float d1 = to[node->axis] - node->split;
    if (d0 >= -kPlaneMargin && d1 >= -kPlaneMargin)
        return WalkSegment(node->high, from, to, leafQuery);
    if (d0 <= kPlaneMargin && d1 <= kPlaneMargin)
        return WalkSegment(node->low, from, to, leafQuery);

    // The parts overlap around the plane but never run past the segment's own ends.
    const float t = d0 / (d0 - d1);
    const float overlap = kCrossingOverlap / std::fabs(d0 - d1);
    float firstEnd[3], secondStart[3];
    PointAt(from, to, std::min(t + overlap, 1.0f), firstEnd);
    PointAt(from, to, std::max(t - overlap, 0.0f), secondStart);
    t_octree_node *nearSide = d0 > 0 ? node->high : node->low;
    t_octree_node *farSide = d0 > 0 ? node->low : node->high;
    if (CSceneModel *answer = WalkSegment(nearSide, from, firstEnd, leafQuery))
        return answer;
    return WalkSegment(farSide, secondStart, to, leafQuery);
}

int CSceneOctree::RayQuery(t_octree_node *node, const float from[3], const float to[3], uint32_t flags)
{
    ASSERT(!(flags & kQueryFlagUnsupported));
    t_any_hit query{flags};
    return WalkSegment(node, from, to, query) != nullptr;
}

CSceneModel *CSceneOctree::RayQueryNearest(t_octree_node *node, const float from[3], const float to[3],
                                           float hit[3])
{
    t_nearest_hit query{hit};
    return WalkSegment(node, from, to, query);
}
