/*
 * Tests how CSceneOctree files models and shapes into its leaves: the tree's fixed shape, boxes
 * close to a split plane going into both leaves, and removal or reinsertion unlinking old leaves.
 * LeafBoxes reads an item's leaf links and returns their boxes sorted, so comparisons do not
 * depend on link order.
 */
#include "octree_fixture.h"

#include <algorithm>

namespace {

// The leaf boxes that hold the object.
std::vector<std::array<float, 6>> LeafBoxes(COctreeItem *item)
{
    std::vector<std::array<float, 6>> boxes;
    TGList<t_leaf_link> &leaves = item->GetLeaves();
    leaves.to_head();
    // The links are walked `num` times from the head. copy_item reads the current link and succ
    // moves to the next.
    for (int i = leaves.num(); i > 0; --i) {
        t_octree_leaf *leaf = leaves.copy_item().leaf;
        leaves.succ();
        boxes.push_back({leaf->boxMin[0], leaf->boxMin[1], leaf->boxMin[2], leaf->boxMax[0], leaf->boxMax[1],
                         leaf->boxMax[2]});
    }
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

TEST(SceneOctree, TheScenesTreeHasItsNodesLeavesAndSize)
{
    auto tree = SceneTree();
    // 1024 leaves under a full binary tree give 2 x 1024 - 1 = 2047 nodes.
    EXPECT_EQ(tree->CountNodes(tree->GetRoot()), 2047);
    EXPECT_EQ(tree->CountLeaves(tree->GetRoot()), 1024);
    EXPECT_EQ(tree->GetMemorySize(), 172004);
    // The root splits x, its children z; a leaf is 320 x 2000 x 320.
    t_octree_node *node = tree->GetRoot();
    EXPECT_EQ(node->axis, 0);
    EXPECT_EQ(node->low->axis, 2);
    while (!node->leaf)
        node = node->low;
    // 32 leaves of 320 span -5120 to 5120 on each of x and z (32 x 32 = 1024), with y kept whole
    // from -1000 to 1000.
    EXPECT_EQ(node->boxMin[0], -5120.0f);
    EXPECT_EQ(node->boxMax[0], -4800.0f);
    EXPECT_EQ(node->boxMin[1], -1000.0f);
    EXPECT_EQ(node->boxMax[1], 1000.0f);
    EXPECT_EQ(node->boxMax[2], -4800.0f);
}

TEST(SceneOctree, ABoxNearASplitPlaneSitsOnBothSidesAndLeavesThemBoth)
{
    auto tree = SceneTree();
    // Leaves meet every 320 units along x and z.
    const struct {
        const char *name;
        float centre[3];
        float half;
        size_t leaves;
    } cases[] = {
        {"inside one leaf", {100, 0, 100}, 10, 1},
        {"0.4 from the plane x = 0", {10.4f, 0, 100}, 10, 2},
        {"0.6 from the plane x = 0", {10.6f, 0, 100}, 10, 1},
        {"0.4 below the plane x = 0", {-10.4f, 0, 100}, 10, 2},
        {"near two planes", {10.4f, 0, 330.4f}, 10, 4},
    };
    for (const auto &c : cases) {
        CTestShape shape(c.centre, c.half, 0);
        tree->InsertObject(&shape);
        EXPECT_EQ(shape.GetLeaves().num(), static_cast<int>(c.leaves)) << c.name;
        std::vector<t_octree_leaf *> holders;
        shape.GetLeaves().to_head();
        for (int i = shape.GetLeaves().num(); i > 0; --i) {
            holders.push_back(shape.GetLeaves().copy_item().leaf);
            shape.GetLeaves().succ();
        }
        for (t_octree_leaf *leaf : holders)
            EXPECT_EQ(leaf->shapes.num(), 1) << c.name;
        // Removal must unlink the shape from every leaf that held it, not just from one.
        tree->RemoveObject(&shape);
        EXPECT_EQ(shape.GetLeaves().num(), 0) << c.name;
        for (t_octree_leaf *leaf : holders)
            EXPECT_EQ(leaf->shapes.num(), 0) << c.name;
    }
}

TEST_F(OctreeTest, AMovedModelLeavesItsOldLeavesAndOutsideModelsLandAtTheEdge)
{
    auto tree = SceneTree();
    // A half-size-5 cube at x 0.2 straddles x = 0, so it starts in two leaves.
    const float nearPlane[3] = {0.2f, 0, 100};
    CSceneModel *model = Cube(nearPlane, 5);
    tree->InsertModel(model);
    std::vector<std::array<float, 6>> before = LeafBoxes(model);
    ASSERT_EQ(before.size(), 2u);

    // Moved to x = 6000, beyond the volume: the outermost leaves along x hold it.
    float m[4][4];
    model->GetMatrix(m);
    // m[0][3] is the x translation. 6000 lies past the volume's edge at 5120.
    m[0][3] = 6000;
    model->SetMatrix(m, 0);
    // Reinserting the moved model refiles it, dropping its earlier leaves.
    tree->InsertModel(model);
    std::vector<std::array<float, 6>> after = LeafBoxes(model);
    ASSERT_EQ(after.size(), 1u);
    // An outside position is clamped to the last leaf along x, 4800 to 5120.
    EXPECT_EQ(after[0][3], 5120.0f);
    EXPECT_EQ(after[0][0], 4800.0f);

    // Nothing is left in the leaves it was in.
    int listed = 0;
    // Every leaf is walked to count the model entries. A total of 1 shows that no stale entry is
    // left in the old leaves.
    std::vector<t_octree_node *> stack = {tree->GetRoot()};
    while (!stack.empty()) {
        t_octree_node *node = stack.back();
        stack.pop_back();
        if (node->leaf)
            listed += node->leaf->models.num();
        else
            stack.insert(stack.end(), {node->low, node->high});
    }
    EXPECT_EQ(listed, 1);
    tree->RemoveModel(model);
    EXPECT_EQ(model->GetLeaves().num(), 0);
}

}  // namespace
