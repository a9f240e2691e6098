#pragma once

#include "COMMON/root_object.h"
#include "SCENE/RAYTRACE/octree_item.h"
#include "SCENE/RAYTRACE/render_queue.h"

#include <cstdint>

class CRendDevice;
class CSceneModel;

// A leaf's record: the models and the shapes whose boxes touch it, and its box.
struct t_octree_leaf {
    t_octree_item_list models;  // CSceneModel objects only
    t_octree_item_list shapes;  // COctreeShape objects only
    float boxMin[3];
    float boxMax[3];
};

// A node of the tree: an inner node splits its box in two halves along one axis at its
// centre; a leaf holds a leaf record.
struct t_octree_node {
    float split;
    uint8_t axis;  // 0 x, 1 y, 2 z; kOctreeLeafAxis for a leaf
    t_octree_node *low;
    t_octree_node *high;
    float boxMin[3];
    float boxMax[3];
    t_octree_leaf *leaf;  // leaves only
};

constexpr uint8_t kOctreeLeafAxis = 255;

// The scene's spatial index: a binary tree that splits a fixed volume into equal
// leaves, each listing the models and shapes whose world boxes come within half a unit
// of it. Objects outside the volume land in the outer leaves, since only the split
// planes decide. Answers segment queries front to back and culls the visible objects
// into a render queue. Nodes never change after construction, only the leaf lists.
class CSceneOctree : public CRootObject {
public:
    // The box centre +- size / 2, split splits[axis] times along each axis, starting
    // with x and alternating among the axes that have splits left.
    CSceneOctree(const float centre[3], const float size[3], const int splits[3]);
    ~CSceneOctree() override;
    CSceneOctree(const CSceneOctree &) = delete;
    CSceneOctree &operator=(const CSceneOctree &) = delete;

    // The memory the tree stands for, in the format's own sizes.
    virtual int GetMemorySize();
    virtual t_octree_node *GetRoot();
    // The nodes, and the nodes without children, of the subtree.
    virtual int CountNodes(t_octree_node *node);
    virtual int CountLeaves(t_octree_node *node);

    // 1 when a model of the subtree is hit by the segment from..to. Flag bit 2 (value
    // 4) runs only the mesh tests, otherwise each mesh test follows a box hit; bit 1 is
    // not allowed (assertion).
    virtual int RayQuery(t_octree_node *node, const float from[3], const float to[3], uint32_t flags);
    // The nearest model hit in the first leaf along the segment that has one, with its
    // hit point; null, hit untouched, when no model is hit.
    virtual CSceneModel *RayQueryNearest(t_octree_node *node, const float from[3], const float to[3], float hit[3]);

    // Files the model (or the shape) by its current world box, first taking it out of
    // the leaves it was in. 1.
    virtual int InsertModel(CSceneModel *model);
    virtual int InsertObject(COctreeShape *shape);
    // Takes it out of every leaf it is in. 1.
    virtual int RemoveModel(CSceneModel *model);
    virtual int RemoveObject(COctreeShape *shape);

    // The edges of every leaf box of the subtree, as white 3D lines.
    virtual void DrawLeaves(CRendDevice *device, t_octree_node *node);

    // Appends the visible models and shapes of the subtree to the queue, counting in
    // *count, never past kRenderQueueCapacity entries, and marks each with flag bit 2
    // so that it is queued once (the render pass clears the mark). Planes are (a, b,
    // c, d), inside where a x + b y + c z + d > 0; plane i counts when bit i of mask
    // is set. Subtrees and models beyond the model view distance are left out unless
    // it is unlimited, shapes beyond the shape view distance always; models with flag
    // bit 3, and with bit 0 while the hide switch is on, never come in.
    virtual void CullFrustum(t_octree_node *node, const float eye[3], const float (*planes)[4], int planeCount,
                             uint32_t mask, t_render_queue_entry *queue, int *count);
    // The same walk for shapes only, cut at the model view distance whatever it is.
    virtual void CullFrustumDist(t_octree_node *node, const float eye[3], const float (*planes)[4], int planeCount,
                                 uint32_t mask, t_render_queue_entry *queue, int *count);

private:
    // What a culling walk queues and which distance cuts it.
    struct t_cull;

    void BuildNode(t_octree_node *node, const float centre[3], const float size[3], int splits[3], int axis);
    void FreeNode(t_octree_node *node);

    // The filing shared by models and shapes; list picks the leaf's list of that kind.
    void InsertItemAt(t_octree_node *node, COctreeItem *item, t_octree_item_list t_octree_leaf::*list);
    void RemoveItem(COctreeItem *item, t_octree_item_list t_octree_leaf::*list);

    // A walk of a segment front to back; leafQuery answers for a leaf, and the first
    // leaf that answers ends the walk.
    template <typename LeafQuery>
    CSceneModel *WalkSegment(t_octree_node *node, const float from[3], const float to[3], LeafQuery &leafQuery);

    void CullNode(t_octree_node *node, const t_cull &cull);
    void CullLeaf(t_octree_leaf *leaf, float leafDistance, const t_cull &cull);

    t_octree_node *m_root = nullptr;
};
