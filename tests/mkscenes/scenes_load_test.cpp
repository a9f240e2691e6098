// Every sample scene the data step built loads as the game loads it: whole, on the
// terrain every caller assumes, its track where the track editor would accept it, its
// info and pictures readable, and each level holding what its row of the level table
// says.

#include "mkscenes/sample_scenes.h"
#include "mkscenes/scene_census.h"

#include "SCENE/scene_fixture.h"

#include "DEVICE/rend_device.h"
#include "GAME/level_info.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "platform/win/files.h"
#include "support/captured_log.h"

#include <cmath>

namespace {

// The button pictures load as the campaign loads them.
constexpr uint32_t kPictureFlags = 0x428;

class SampleSceneTest : public SceneTest, public ::testing::WithParamInterface<t_scene_census> {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CScene>();
        CapturedLog log;
        ASSERT_EQ(m_scene->Load(SceneFile(GetParam(), "scene_scene.dat").c_str()), 1);
        EXPECT_FALSE(log.Contains("Cannot load model")) << log.str();
    }
    void TearDown() override
    {
        m_scene.reset();
        SceneTest::TearDown();
    }

    std::unique_ptr<CScene> m_scene;
};

std::string FolderName(const ::testing::TestParamInfo<t_scene_census> &info)
{
    std::string name = info.param.folder;
    return name.substr(name.rfind('\\') + 1);
}

}  // namespace

TEST_P(SampleSceneTest, LoadsWithItsItemsOnTheStandardTerrain)
{
    EXPECT_EQ(m_scene->LoadItems(SceneFile(GetParam(), "scene_scene.dat").c_str()), 1);
    CGridBlock *terrain = m_scene->GetTerrain();
    EXPECT_EQ(terrain->GetSide(), 257);
    EXPECT_EQ(terrain->GetSpacingX(), 40.0f);
    EXPECT_EQ(terrain->GetSpacingZ(), 40.0f);
    EXPECT_GT(m_scene->GetRailwayGraph()->GetTracks()->num(), 0);
}

TEST_P(SampleSceneTest, EveryPieceStandsAtATrackLevelWhereTheEditorAcceptsIt)
{
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    for (auto *node = FirstNode(graph->GetTracks()); node; node = node->next) {
        CBaseTrack *piece = node->item;
        for (int end = 0; end < piece->GetNumEnds(); ++end) {
            float y = piece->GetEnd(end)->position[1];
            EXPECT_TRUE(y == 10.0f || y == 305.0f) << "piece " << piece->GetId() << " end " << end << " at " << y;
            EXPECT_LE(std::fabs(piece->GetEnd(end)->position[0]), 3500.0f) << "piece " << piece->GetId();
            EXPECT_LE(std::fabs(piece->GetEnd(end)->position[2]), 3500.0f) << "piece " << piece->GetId();
        }
        EXPECT_EQ(graph->TestPlacement(piece, m_scene.get()), 1) << "piece " << piece->GetId();
    }
}

TEST_P(SampleSceneTest, InfoHoldsAuthorTitleAndSummary)
{
    std::string path;
    ASSERT_TRUE(platform::ResolvePath(SceneFile(GetParam(), "info.txt").c_str(), path));
    t_level_info info;
    ASSERT_EQ(ReadLevelInfoFile(SceneFile(GetParam(), "info.txt").c_str(), &info), 1);
    EXPECT_EQ(info.author, "Junctiva project");
    EXPECT_FALSE(info.title.empty());
    EXPECT_FALSE(info.description.empty());
    EXPECT_EQ(std::string(m_scene->GetAuthor()), "Junctiva project");
    EXPECT_EQ(std::string(m_scene->GetTitle()), info.title);
    EXPECT_GT(m_scene->GetInfoLineCount(), 0);
}

TEST_P(SampleSceneTest, ALevelsPicturesLoadAt128By128)
{
    if (!GetParam().level)
        GTEST_SKIP() << "the editor's scene has no pictures";
    for (const char *name : {"shot.tga", "shotDUO.tga"}) {
        t_bitmap *picture = g_RendDevice->GetBitmap(SceneFile(GetParam(), name).c_str(), kPictureFlags);
        ASSERT_NE(picture, nullptr) << name;
        int width = 0, height = 0, bytes = 0;
        g_RendDevice->GetBitmapInfo(picture, &width, &height, &bytes);
        EXPECT_EQ(width, 128) << name;
        EXPECT_EQ(height, 128) << name;
        g_RendDevice->ReleaseBitmap(picture);
    }
}

TEST_P(SampleSceneTest, HoldsWhatItsRowOfTheLevelTableSays)
{
    ASSERT_EQ(m_scene->LoadItems(SceneFile(GetParam(), "scene_scene.dat").c_str()), 1);
    const t_scene_census want = GetParam();
    const t_scene_census have = CountScene(m_scene.get());
    EXPECT_EQ(have.trainsToSave, want.trainsToSave);
    EXPECT_EQ(have.serviceTrains, want.serviceTrains);
    EXPECT_EQ(have.gates, want.gates);
    EXPECT_EQ(have.teleports, want.teleports);
    EXPECT_EQ(have.bridges, want.bridges);
    EXPECT_EQ(have.toBuild, want.toBuild);
    EXPECT_EQ(have.obstacles, want.obstacles);
    const t_level_items &a = have.items, &b = want.items;
    EXPECT_EQ(std::vector<int32_t>({a.build, a.repair, a.activator, a.stop, a.bomb, a.points, a.time, a.water}),
              std::vector<int32_t>({b.build, b.repair, b.activator, b.stop, b.bomb, b.points, b.time, b.water}));
    EXPECT_EQ(std::vector<int32_t>({a.pointsSet, a.timeSet, a.waterSet}),
              std::vector<int32_t>({b.pointsSet, b.timeSet, b.waterSet}));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SampleSceneTest, ::testing::ValuesIn(SampleScenes()), FolderName);
