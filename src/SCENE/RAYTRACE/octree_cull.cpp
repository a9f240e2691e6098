// Culling the split tree into a frame's render queue.

#include "SCENE/RAYTRACE/scene_octree.h"

#include "COMMON/fast_sqrt.h"
#include "OS/app_services.h"

#include <cmath>
#include <limits>

namespace {

// A view distance of this or more draws everything.
constexpr float kUnlimitedDistance = 99999.0f;
constexpr float kNoLimit = std::numeric_limits<float>::infinity();
// A box counts as behind a plane only when its nearest corner lies this far behind.
constexpr float kPlaneTolerance = -0.05f;

// 1 when the box lies wholly behind one of the planes the mask selects.
bool OutsidePlanes(const float boxMin[3], const float boxMax[3], const float (*planes)[4], int planeCount,
                   uint32_t mask)
{
    for (int i = 0; i < planeCount; ++i) {
        if (!(mask & (1u << i)))
            continue;
        const float *plane = planes[i];
        float side = plane[3];
        for (int axis = 0; axis < 3; ++axis)
            side += plane[axis] * (plane[axis] >= 0.0f ? boxMax[axis] : boxMin[axis]);
        if (side <= kPlaneTolerance)
            return true;
    }
    return false;
}

// The eye's distance to the box grown to twice its size around its centre: generous,
// so that what stands at the edge of the view distance does not flicker.
float GrownBoxDistance(const float eye[3], const float boxMin[3], const float boxMax[3])
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float centre = (boxMin[axis] + boxMax[axis]) / 2;
        const float offset = std::fabs(eye[axis] - centre) - (boxMax[axis] - boxMin[axis]);
        if (offset > 0.0f)
            sum += offset * offset;
    }
    return FastSqrt(sum);
}

}  // namespace

struct CSceneOctree::t_cull {
    const float *eye;
    const float (*planes)[4];
    int planeCount;
    uint32_t mask;
    t_render_queue_entry *queue;
    int *count;
    bool shapesOnly;      // CullFrustumDist
    float nodeLimit;      // subtrees farther away are left out
    float modelLimit;     // models farther away are left out (unlimited: no test)
    float shapeLimit;     // shapes farther away are left out
    bool hideFlagged;     // the hide switch

    // Appends the object unless the queue is full, and marks it queued.
    void Append(COctreeItem *item, int kind, float distance, int32_t shapeKind) const
    {
        if (*count >= kRenderQueueCapacity)
            return;
        queue[(*count)++] = t_render_queue_entry{item, kind, distance, shapeKind};
        item->SetFlags(item->GetFlags() | kItemFlagQueued);
    }
};

void CSceneOctree::CullFrustum(t_octree_node *node, const float eye[3], const float (*planes)[4], int planeCount,
                               uint32_t mask, t_render_queue_entry *queue, int *count)
{
    const float modelLimit = g_AppServices->GetModelViewDistance();
    const t_cull cull{eye,
                      planes,
                      planeCount,
                      mask,
                      queue,
                      count,
                      false,
                      modelLimit < kUnlimitedDistance ? modelLimit : kNoLimit,
                      modelLimit < kUnlimitedDistance ? modelLimit : kNoLimit,
                      g_AppServices->GetShapeViewDistance(),
                      g_AppServices->GetHideSwitch() != 0};
    CullNode(node, cull);
}

void CSceneOctree::CullFrustumDist(t_octree_node *node, const float eye[3], const float (*planes)[4],
                                   int planeCount, uint32_t mask, t_render_queue_entry *queue, int *count)
{
    const float modelLimit = g_AppServices->GetModelViewDistance();
    const t_cull cull{eye, planes, planeCount, mask, queue, count, true, modelLimit, modelLimit, modelLimit,
                      g_AppServices->GetHideSwitch() != 0};
    CullNode(node, cull);
}

void CSceneOctree::CullNode(t_octree_node *node, const t_cull &cull)
{
    if (!node)
        return;
    if (OutsidePlanes(node->boxMin, node->boxMax, cull.planes, cull.planeCount, cull.mask))
        return;
    const float distance = GrownBoxDistance(cull.eye, node->boxMin, node->boxMax);
    if (distance > cull.nodeLimit)
        return;
    if (node->leaf && *cull.count < kRenderQueueCapacity)
        CullLeaf(node->leaf, distance, cull);
    CullNode(node->low, cull);
    CullNode(node->high, cull);
}

void CSceneOctree::CullLeaf(t_octree_leaf *leaf, float leafDistance, const t_cull &cull)
{
    if (!cull.shapesOnly) {
        t_octree_item_list &models = leaf->models;
        models.push_state();
        models.to_head();
        for (int i = models.num(); i > 0; --i) {
            COctreeItem *model = models.copy_item();
            models.succ();
            const uint32_t flags = model->GetFlags();
            if (flags & (kItemFlagQueued | kItemFlagNeverQueued))
                continue;
            if ((flags & kItemFlagHideable) && cull.hideFlagged)
                continue;
            if (OutsidePlanes(model->GetBoxMin(), model->GetBoxMax(), cull.planes, cull.planeCount, cull.mask))
                continue;
            float distance = leafDistance;
            if (cull.modelLimit != kNoLimit) {
                distance = GrownBoxDistance(cull.eye, model->GetBoxMin(), model->GetBoxMax());
                if (distance > cull.modelLimit)
                    continue;
            }
            cull.Append(model, kQueuedModel, distance, 0);
        }
        models.pop_state();
    }

    t_octree_item_list &shapes = leaf->shapes;
    shapes.push_state();
    shapes.to_head();
    for (int i = shapes.num(); i > 0; --i) {
        COctreeShape *shape = static_cast<COctreeShape *>(shapes.copy_item());
        shapes.succ();
        if (shape->GetFlags() & kItemFlagQueued)
            continue;
        const float distance = GrownBoxDistance(cull.eye, shape->GetBoxMin(), shape->GetBoxMax());
        if (distance <= cull.shapeLimit)
            cull.Append(shape, kQueuedShape, distance, shape->GetKindValue());
    }
    shapes.pop_state();
}
