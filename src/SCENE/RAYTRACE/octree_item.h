#pragma once

#include "COMMON/tglist.h"

#include <cstdint>

// What the split tree reads and keeps of the objects it holds: the scene models and the
// shapes derive from these. Header only, so that the models, which the tree itself reads,
// need not link it.

class COctreeItem;
struct t_octree_leaf;  // a leaf of the split tree (scene_octree.h)

// A leaf's list of the models or of the shapes that touch it.
typedef TGList<COctreeItem *> t_octree_item_list;

// One leaf that holds an object, with the object's node in that leaf's list, so that
// taking the object out needs no search.
struct t_leaf_link {
    t_octree_leaf *leaf;
    t_octree_item_list::t_node *node;
};

// Flag-word bits the split tree reads or writes.
constexpr uint32_t kItemFlagHideable = 1u << 0;  // skipped by culling while the hide switch is on
constexpr uint32_t kItemFlagQueued = 1u << 2;    // in the current frame's render queue
constexpr uint32_t kItemFlagNeverQueued = 1u << 3;

class COctreeItem {
public:
    COctreeItem() = default;
    COctreeItem(const COctreeItem &) = delete;
    COctreeItem &operator=(const COctreeItem &) = delete;

    // The world box the tree files the object by.
    const float *GetBoxMin() const { return m_boxMin; }
    const float *GetBoxMax() const { return m_boxMax; }

    // The flag word: the bits above, and the owner's own.
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }

    // The leaves that hold the object; only the tree changes it.
    TGList<t_leaf_link> &GetLeaves() { return m_leaves; }

protected:
    // Not deleted through this base: the owner class decides how its objects die.
    ~COctreeItem() = default;

    float m_boxMin[3] = {0.0f, 0.0f, 0.0f};
    float m_boxMax[3] = {0.0f, 0.0f, 0.0f};
    uint32_t m_flags = 0;
    TGList<t_leaf_link> m_leaves;
};

// A shape as the split tree sees it: an object with the kind value that culling copies
// into the render queue.
class COctreeShape : public COctreeItem {
public:
    int32_t GetKindValue() const { return m_kindValue; }

protected:
    ~COctreeShape() = default;

    int32_t m_kindValue = 0;
};
