// The parts a scene owns beside its lists: the shape set filed in the scene's split
// tree from construction on, and the flocks a load makes last.

#include "scene_fixture.h"

#include "SCENE/FLOCKSET/birds_set.h"
#include "SCENE/FLOCKSET/boid_set.h"
#include "SCENE/FLOCKSET/fish_set.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/RAYTRACE/scene_octree.h"
#include "SCENE/SHAPE/shape_set.h"
#include "SCENE/scene_folder_fixture.h"
#include "support/captured_log.h"

#include <vector>

TEST_F(SceneTest, AShapeOfTheScenesSetLivesInItsTreeUntilTheSceneGoes)
{
    auto scene = std::make_unique<CScene>();
    CShapeSet *shapes = scene->GetShapeSet();
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->GetShapes()->num(), 0);
    EXPECT_EQ(scene->GetFishSet(), nullptr);
    EXPECT_EQ(scene->GetBirdsSet(), nullptr);

    // A triangle on the ground, drawn with rays from above and closed by a click next
    // to its first point.
    const float down[3] = {0.0f, -1.0f, 0.0f};
    const float corners[4][3] = {
        {0.0f, 500.0f, 0.0f}, {400.0f, 500.0f, 0.0f}, {0.0f, 500.0f, 400.0f}, {5.0f, 500.0f, 5.0f}};
    shapes->BeginShape(corners[0], down, "road.tga", 0, 10.0f, 0.0f);
    for (int i = 1; i < 4; ++i) {
        shapes->MoveLastPoint(corners[i], down);
        ASSERT_EQ(shapes->AddPoint(corners[i], down), 1);
    }
    ASSERT_EQ(shapes->GetShapes()->num(), 1);
    // Filed in the tree, the scene's being the only one the set knows.
    EXPECT_GT(FirstNode(shapes->GetShapes())->item->GetLeaves().num(), 0);

    // The shapes leave the tree before it goes: ASan sees any use after free.
    scene.reset();
}

TEST_F(SceneTest, ALoadedSceneHas2000FishAnd25Birds)
{
    CRecordingApplication application;
    TempFolder folder;
    WriteFixtureFolder(folder);
    CapturedLog log;
    auto scene = std::make_unique<CScene>();
    ASSERT_EQ(scene->Load(SceneFileOf(folder).c_str()), 1);

    CFishSet *fish = scene->GetFishSet();
    ASSERT_NE(fish, nullptr);
    std::vector<t_fish *> listed(50000);
    int count = 0;
    fish->ListFish(listed.data(), &count);
    EXPECT_EQ(count, 2000);
    EXPECT_TRUE(log.Contains("FishSet memory size 609 kB")) << log.str();
    ASSERT_NE(scene->GetBirdsSet(), nullptr);
    EXPECT_EQ(scene->GetBirdsSet()->GetBoidSet()->GetMembers().num(), 25);
    // The flocks' models are their own, in no list of the scene.
    for (t_list_node<CSceneModel *> *node = FirstNode(scene->GetSceneryModels()); node; node = node->next)
        EXPECT_EQ(std::string(node->item->GetFileName()).find("MISC"), std::string::npos);

    // The flocks give their models and buffers back while the device exists.
    scene.reset();
}
