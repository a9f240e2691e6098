/*
 * Tests the octree's frustum walks, CullFrustum and CullFrustumDist: what they queue, what each
 * entry carries, and which flags, planes and detail distances leave objects out. Cull runs one
 * walk from the root into a 4096-entry queue and trims the queue to the count written. A queued
 * object is marked with flag 4, and a walk skips marked objects. Drawn clears that mark between
 * walks, as the render pass would. TearDown restores the global detail distances and hide switch
 * so later tests start from the defaults.
 */
#include "octree_fixture.h"

#include "OS/app_services.h"

#include <set>

namespace {

// Everything inside: a single plane that faces every box.
const float kAllInside[1][4] = {{0, 0, 0, 1}};

class OctreeCullTest : public OctreeTest {
protected:
    void TearDown() override
    {
        // These settings live in global services, so they are reset even if a test fails partway
        // through.
        g_AppServices->SetDetailDistances(4);
        g_AppServices->SetHideSwitch(0);
        OctreeTest::TearDown();
    }

    std::vector<t_render_queue_entry> Cull(CSceneOctree *tree, const float eye[3], const float (*planes)[4] = kAllInside,
                                           int planeCount = 1)
    {
        std::vector<t_render_queue_entry> queue(4096);
        int count = 0;
        tree->CullFrustum(tree->GetRoot(), eye, planes, planeCount, 0xFFFFFFFF, queue.data(), &count);
        // Only the first `count` entries were written, so the rest are dropped.
        queue.resize(static_cast<size_t>(count));
        return queue;
    }

    // Clears the queued mark, as the render pass does after drawing.
    static void Drawn(const std::vector<t_render_queue_entry> &queue)
    {
        for (const t_render_queue_entry &entry : queue)
            entry.object->SetFlags(entry.object->GetFlags() & ~4u);
    }
};

TEST_F(OctreeCullTest, AFullQueueStopsAt4096AndQueuesEachObjectOnce)
{
    auto tree = SceneTree();
    std::vector<std::unique_ptr<CTestShape>> shapes;
    // 2,500 models and 2,500 shapes, each straddling a split plane, so in two leaves.
    for (int i = 0; i < 2500; ++i) {
        // x = 320k - 4800 lies on a leaf boundary, so each size-2 cube straddles it. The z
        // expression wraps every 30 rows, so locations repeat, but every object is separate. 5000
        // objects are more than the 4096 slots can hold.
        const float at[3] = {static_cast<float>(320 * (i % 30) - 4800), 0, static_cast<float>(320 * (i / 30) % 9600 - 4800 + 10)};
        tree->InsertModel(Cube(at, 2));
        shapes.push_back(std::make_unique<CTestShape>(at, 2.0f, i));
        tree->InsertObject(shapes.back().get());
    }
    const float eye[3] = {0, 500, 0};
    // An extra sentinel slot past the 4096 lets the test see whether the walk writes beyond the
    // cap.
    std::vector<t_render_queue_entry> queue(4096 + 1);
    queue[4096].object = nullptr;
    int count = 0;
    tree->CullFrustum(tree->GetRoot(), eye, kAllInside, 1, 1, queue.data(), &count);
    EXPECT_EQ(count, 4096);
    EXPECT_EQ(queue[4096].object, nullptr);
    std::set<COctreeItem *> seen;
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(seen.insert(queue[static_cast<size_t>(i)].object).second) << "entry " << i;
        // Each queued object must carry the queued mark, flag 4.
        EXPECT_TRUE(queue[static_cast<size_t>(i)].object->GetFlags() & 4u);
    }
    // A further walk adds nothing to a full queue.
    tree->CullFrustum(tree->GetRoot(), eye, kAllInside, 1, 1, queue.data(), &count);
    EXPECT_EQ(count, 4096);
}

TEST_F(OctreeCullTest, EntriesCarryKindDistanceAndShapeKind)
{
    auto tree = SceneTree();
    const float modelAt[3] = {100, 0, 100}, shapeAt[3] = {1000, 0, 100};
    CSceneModel *model = Cube(modelAt, 5);
    CTestShape shape(shapeAt, 5, 77);
    tree->InsertModel(model);
    tree->InsertObject(&shape);
    g_AppServices->SetDetailDistances(3);  // limited: each object's own distance
    const float eye[3] = {100, 0, 150};
    std::vector<t_render_queue_entry> queue = Cull(tree.get(), eye);
    ASSERT_EQ(queue.size(), 2u);
    // Models are kind 0 and shapes kind 1, so sorting by kind fixes the order of the two entries.
    std::sort(queue.begin(), queue.end(), [](const auto &a, const auto &b) { return a.kind < b.kind; });
    EXPECT_EQ(queue[0].object, model);
    EXPECT_EQ(queue[0].kind, 0);
    // The box grown to twice its size: 50 - 10 along z.
    EXPECT_NEAR(queue[0].distance, 40.0f, 40.0f / 256);
    EXPECT_EQ(queue[1].object, &shape);
    EXPECT_EQ(queue[1].kind, 1);
    EXPECT_EQ(queue[1].shapeKind, 77);
    // Against the grown box the gaps are 900 - 10 = 890 along x and 50 - 10 = 40 along z.
    EXPECT_NEAR(queue[1].distance, std::sqrt(890.0f * 890 + 40 * 40), 4.0f);
}

TEST_F(OctreeCullTest, FlagBitsHideSwitchPlanesAndViewDistancesLeaveObjectsOut)
{
    auto tree = SceneTree();
    const float at[3] = {100, 0, 100};
    CSceneModel *model = Cube(at, 5);
    tree->InsertModel(model);
    const float eye[3] = {100, 0, 0};
    // The plane -z + 50 keeps z up to 50. The cube, spanning 95 to 105, lies wholly outside it.
    const float behind[1][4] = {{0, 0, -1, 50}};  // inside where z < 50
    const struct {
        const char *name;
        uint32_t flags;
        int hide;
        int detail;
        const float (*planes)[4];
        size_t queued;
    } cases[] = {
        {"plain", 0, 0, 4, kAllInside, 1},
        {"already queued (bit 2)", 4, 0, 4, kAllInside, 0},
        {"never queued (bit 3)", 8, 0, 4, kAllInside, 0},
        {"bit 0, hide switch off", 1, 0, 4, kAllInside, 1},
        {"bit 0, hide switch on", 1, 1, 4, kAllInside, 0},
        {"no bit 0, hide switch on", 0, 1, 4, kAllInside, 1},
        {"behind a plane", 0, 0, 4, behind, 0},
        {"within 2,500 at detail 1", 0, 0, 1, kAllInside, 1},
        {"beyond 0 at detail 0", 0, 0, 0, kAllInside, 0},
    };
    for (const auto &c : cases) {
        model->SetFlags(c.flags);
        g_AppServices->SetHideSwitch(c.hide);
        g_AppServices->SetDetailDistances(c.detail);
        std::vector<t_render_queue_entry> queue = Cull(tree.get(), eye, c.planes);
        EXPECT_EQ(queue.size(), c.queued) << c.name;
        // Clearing the queued mark lets the next case queue the model again. The already-queued
        // case sets that mark through its own flags.
        Drawn(queue);
    }

    // The view distance cut: 3,000 at detail 2 reaches a box 2,900 away but not 3,100.
    g_AppServices->SetDetailDistances(2);
    model->SetFlags(0);
    // Measured from the grown box's near face at z 110, these eyes are 2900 and 3100 away.
    const float nearEye[3] = {100, 0, 100 + 10 + 2900}, farEye[3] = {100, 0, 100 + 10 + 3100};
    EXPECT_EQ(Cull(tree.get(), nearEye).size(), 1u);
    // This walk queues the model again, so its mark is cleared before the far check.
    Drawn(Cull(tree.get(), nearEye));
    model->SetFlags(0);
    EXPECT_EQ(Cull(tree.get(), farEye).size(), 0u);
}

TEST_F(OctreeCullTest, ShapesHaveTheirOwnViewDistance)
{
    auto tree = SceneTree();
    const float at[3] = {100, 0, 100};
    CTestShape shape(at, 5, 1);
    tree->InsertObject(&shape);
    // The eye is 3500 from the grown box's face, which is beyond a shape's 3000 at detail 3.
    const float eye[3] = {100, 0, 100 + 10 + 3500};
    g_AppServices->SetDetailDistances(3);  // shapes to 3,000, models to 4,500
    EXPECT_EQ(Cull(tree.get(), eye).size(), 0u);
    g_AppServices->SetDetailDistances(4);  // everything
    EXPECT_EQ(Cull(tree.get(), eye).size(), 1u);
}

TEST_F(OctreeCullTest, TheDistanceWalkQueuesShapesOnlyWithinTheModelViewDistance)
{
    auto tree = SceneTree();
    const float at[3] = {100, 0, 100};
    CTestShape shape(at, 5, 1);
    tree->InsertObject(&shape);
    tree->InsertModel(Cube(at, 5));
    const float eye[3] = {100, 0, 100 + 10 + 2000};
    std::vector<t_render_queue_entry> queue(4096);
    for (int detail : {1, 2}) {
        // The eye is 2000 away, inside both 2500 and 3000. Only the shape is queued; the model at
        // the same spot is not.
        g_AppServices->SetDetailDistances(detail);  // 2,500 and 3,000
        int count = 0;
        tree->CullFrustumDist(tree->GetRoot(), eye, kAllInside, 1, 1, queue.data(), &count);
        ASSERT_EQ(count, 1) << detail;
        EXPECT_EQ(queue[0].object, &shape);
        // The shape's queued mark is cleared so the next detail level can queue it again.
        shape.SetFlags(0);
    }
    g_AppServices->SetDetailDistances(0);
    int count = 0;
    tree->CullFrustumDist(tree->GetRoot(), eye, kAllInside, 1, 1, queue.data(), &count);
    // At detail 0 the distance walk queues nothing.
    EXPECT_EQ(count, 0);
}

}  // namespace
