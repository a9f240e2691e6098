/*
 * Builds and owns the scene's split tree and files items into its leaves. The constructor recurses
 * through BuildNode, halving the box along one axis per level until every split count is spent, so
 * the tree's shape is fixed from then on. Inserting walks down by each node's axis and split and
 * adds the item to the models or shapes list of every leaf it reaches, recording each leaf and
 * list node in the item's own leaf list. Removal replays those records, which is why each insert
 * removes first. The counting, memory and drawing walks only read the nodes.
 */
#include "SCENE/RAYTRACE/scene_octree.h"

#include "SCENE/MODEL/box_lines.h"
#include "SCENE/MODEL/scene_model.h"

#include <new>

namespace {

// The sizes the memory report counts per leaf and per node, and for the tree itself.
constexpr int kLeafBytes = 80;
constexpr int kNodeBytes = 44;
constexpr int kTreeBytes = 16;

constexpr uint32_t kLeafEdgeColor = 0xFFFFFFFF;

// A box that comes within this of a split plane is filed on both sides of it.
constexpr float kSplitMargin = 0.5f;

}  // namespace

CSceneOctree::CSceneOctree(const float centre[3], const float size[3], const int splits[3])
{
    m_root = new (std::nothrow) t_octree_node();
    ASSERT(m_root);
    // This is a working copy: BuildNode decrements and restores these counts while it recurses, so
    // the caller's array is never written.
    int budget[3] = {splits[0], splits[1], splits[2]};
    BuildNode(m_root, centre, size, budget, 0);
}

CSceneOctree::~CSceneOctree()
{
    FreeNode(m_root);
}

void CSceneOctree::BuildNode(t_octree_node *node, const float centre[3], const float size[3], int splits[3], int axis)
{
    for (int i = 0; i < 3; ++i) {
        node->boxMin[i] = centre[i] - size[i] / 2;
        node->boxMax[i] = centre[i] + size[i] / 2;
    }
    // Every node starts as a leaf with no children; only a node with splits left becomes an inner
    // node below.
    node->axis = kOctreeLeafAxis;
    node->split = 0.0f;
    node->low = node->high = nullptr;
    node->leaf = nullptr;

    // For example, splits {1, 0, 0} give a root split along x with two leaves, and {1, 1, 1} give
    // three levels and 8 leaves.
    if (splits[0] == 0 && splits[1] == 0 && splits[2] == 0) {
        node->leaf = new (std::nothrow) t_octree_leaf();
        ASSERT(node->leaf);
        for (int i = 0; i < 3; ++i) {
            node->leaf->boxMin[i] = node->boxMin[i];
            node->leaf->boxMax[i] = node->boxMax[i];
        }
        return;
    }
    // This skips axes with no splits left; it ends because the test above found at least one
    // nonzero count.
    while (splits[axis] == 0)
        axis = (axis + 1) % 3;
    node->axis = static_cast<uint8_t>(axis);
    node->split = centre[axis];
    // Both subtrees share this budget, and it is restored at the end, so each side gets the same
    // remaining splits along this axis.
    --splits[axis];

    float halfSize[3] = {size[0], size[1], size[2]};
    halfSize[axis] = size[axis] / 2;
    // Each child centre moves a quarter of the size: a box of size 100 centred at 0 gives children
    // of size 50 centred at -25 and 25.
    const float quarter = size[axis] / 4;
    t_octree_node **children[2] = {&node->low, &node->high};
    for (int side = 0; side < 2; ++side) {
        float childCentre[3] = {centre[0], centre[1], centre[2]};
        childCentre[axis] += side ? quarter : -quarter;
        *children[side] = new (std::nothrow) t_octree_node();
        ASSERT(*children[side]);
        // The next level starts at the following axis, so splits alternate among the axes that
        // still have budget.
        BuildNode(*children[side], childCentre, halfSize, splits, (axis + 1) % 3);
    }
    ++splits[axis];
}

void CSceneOctree::FreeNode(t_octree_node *node)
{
    // The walk is post-order: children are freed before the node and its leaf record, which only
    // leaves have.
    if (!node)
        return;
    FreeNode(node->low);
    FreeNode(node->high);
    delete node->leaf;
    delete node;
}

int CSceneOctree::GetMemorySize()
{
    // For example, splits {1, 1, 1} give 15 nodes and 8 leaves, so 8 * 80 + 15 * 44 + 16 = 1316.
    return CountLeaves(m_root) * kLeafBytes + CountNodes(m_root) * kNodeBytes + kTreeBytes;
}

t_octree_node *CSceneOctree::GetRoot()
{
    return m_root;
}

int CSceneOctree::CountNodes(t_octree_node *node)
{
    return node ? 1 + CountNodes(node->low) + CountNodes(node->high) : 0;
}

int CSceneOctree::CountLeaves(t_octree_node *node)
{
    if (!node)
        return 0;
    // A node without children counts as a leaf here whether or not it has a leaf record.
    if (!node->low && !node->high)
        return 1;
    return CountLeaves(node->low) + CountLeaves(node->high);
}

void CSceneOctree::DrawLeaves(CRendDevice *device, t_octree_node *node)
{
    if (!node)
        return;
    if (node->leaf)
        AddAxisBoxEdges3D(device, node->leaf->boxMin, node->leaf->boxMax, kLeafEdgeColor);
    DrawLeaves(device, node->low);
    DrawLeaves(device, node->high);
}

int CSceneOctree::InsertModel(CSceneModel *model)
{
    // Removing first keeps an item that is filed again after moving from being listed twice in a
    // leaf.
    RemoveModel(model);
    ASSERT(m_root);
    InsertItemAt(m_root, model, &t_octree_leaf::models);
    return 1;
}

int CSceneOctree::InsertObject(COctreeShape *shape)
{
    RemoveObject(shape);
    ASSERT(m_root);
    InsertItemAt(m_root, shape, &t_octree_leaf::shapes);
    return 1;
}

int CSceneOctree::RemoveModel(CSceneModel *model)
{
    RemoveItem(model, &t_octree_leaf::models);
    return 1;
}

int CSceneOctree::RemoveObject(COctreeShape *shape)
{
    RemoveItem(shape, &t_octree_leaf::shapes);
    return 1;
}

void CSceneOctree::InsertItemAt(t_octree_node *node, COctreeItem *item, t_octree_item_list t_octree_leaf::*list)
{
    if (!node)
        return;
    if (node->leaf) {
        // The item goes at the head of the chosen list. The returned list node is kept with the
        // leaf in the item, so removal can delete that exact node without a search.
        t_octree_item_list::t_node *listNode = (node->leaf->*list).add_head(item);
        item->GetLeaves().add_tail(t_leaf_link{node->leaf, listNode});
        return;
    }
    const float split = node->split;
    // Only a box wholly beyond the margin goes to one child. With split 10, a box from 10.6 to 12
    // in x goes high only, while a box from 9 to 10.2 comes within 0.5 and goes to both.
    if (split + kSplitMargin < item->GetBoxMin()[node->axis]) {
        InsertItemAt(node->high, item, list);
    } else if (split - kSplitMargin > item->GetBoxMax()[node->axis]) {
        InsertItemAt(node->low, item, list);
    } else {
        InsertItemAt(node->low, item, list);
        InsertItemAt(node->high, item, list);
    }
}

void CSceneOctree::RemoveItem(COctreeItem *item, t_octree_item_list t_octree_leaf::*list)
{
    TGList<t_leaf_link> &leaves = item->GetLeaves();
    leaves.push_state();
    leaves.to_head();
    // Each record deletes its node from that leaf's list. The item's own record list is emptied
    // only after the walk, in one step.
    for (int i = leaves.num(); i > 0; --i) {
        t_leaf_link link = leaves.copy_item();
        leaves.succ();
        (link.leaf->*list).delete_node(link.node);
    }
    leaves.pop_state();
    leaves.delete_all();
}
