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
#include "support/captured_log.h"

#include <cmath>

namespace {

// The button pictures load as the campaign loads them.
constexpr uint32_t kPictureFlags = 0x428;

class SampleSceneTest : public SceneTest, public ::testing::WithParamInterface<t_scene_census> {};

// Every piece at a track level, within the camera's reach, and where the track editor
// accepts it.
void ExpectTrackInPlace(CScene *scene)
{
    CRailwayGraph *graph = scene->GetRailwayGraph();
    EXPECT_GT(graph->GetTracks()->num(), 0);
    for (auto *node = FirstNode(graph->GetTracks()); node; node = node->next) {
        CBaseTrack *piece = node->item;
        for (int end = 0; end < piece->GetNumEnds(); ++end) {
            const float *p = piece->GetEnd(end)->position;
            EXPECT_TRUE(p[1] == 10.0f || p[1] == 305.0f) << "piece " << piece->GetId() << " end " << end << " at " << p[1];
            EXPECT_LE(std::fabs(p[0]), 3500.0f) << "piece " << piece->GetId();
            EXPECT_LE(std::fabs(p[2]), 3500.0f) << "piece " << piece->GetId();
        }
        EXPECT_EQ(graph->TestPlacement(piece, scene), 1) << "piece " << piece->GetId();
    }
}

// The info file as the level-selection screen and the scene read it.
void ExpectInfo(CScene *scene, const t_scene_census &census)
{
    t_level_info info;
    ASSERT_EQ(ReadLevelInfoFile(SceneFile(census, "info.txt").c_str(), &info), 1);
    EXPECT_EQ(info.author, "Junctiva project");
    EXPECT_FALSE(info.title.empty());
    EXPECT_FALSE(info.description.empty());
    EXPECT_EQ(std::string(scene->GetAuthor()), "Junctiva project");
    EXPECT_EQ(std::string(scene->GetTitle()), info.title);
    EXPECT_GT(scene->GetInfoLineCount(), 0);
}

// The level's two button pictures load as the campaign loads them, at 128 x 128.
void ExpectPictures(const t_scene_census &census)
{
    for (const char *name : {"shot.tga", "shotDUO.tga"}) {
        t_bitmap *picture = g_RendDevice->GetBitmap(SceneFile(census, name).c_str(), kPictureFlags);
        ASSERT_NE(picture, nullptr) << name;
        int width = 0, height = 0, bytes = 0;
        g_RendDevice->GetBitmapInfo(picture, &width, &height, &bytes);
        EXPECT_EQ(width, 128) << name;
        EXPECT_EQ(height, 128) << name;
        g_RendDevice->ReleaseBitmap(picture);
    }
}

void ExpectCensus(CScene *scene, const t_scene_census &want)
{
    const t_scene_census have = CountScene(scene);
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

}  // namespace

// One load per scene: loading takes seconds, and every check reads the same scene.
TEST_P(SampleSceneTest, LoadsWholeWhereTheEditorAcceptsItAndHoldsWhatItsRowSays)
{
    const t_scene_census &census = GetParam();
    CScene scene;
    {
        CapturedLog log;
        ASSERT_EQ(scene.Load(SceneFile(census, "scene_scene.dat").c_str()), 1);
        EXPECT_FALSE(log.Contains("Cannot load model")) << log.str();
    }
    ASSERT_EQ(scene.LoadItems(SceneFile(census, "scene_scene.dat").c_str()), 1);
    CGridBlock *terrain = scene.GetTerrain();
    EXPECT_EQ(terrain->GetSide(), 257);
    EXPECT_EQ(terrain->GetSpacingX(), 40.0f);
    EXPECT_EQ(terrain->GetSpacingZ(), 40.0f);
    ExpectTrackInPlace(&scene);
    ExpectInfo(&scene, census);
    if (census.level)
        ExpectPictures(census);
    ExpectCensus(&scene, census);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SampleSceneTest, ::testing::ValuesIn(SampleScenes()), SceneTestName);
