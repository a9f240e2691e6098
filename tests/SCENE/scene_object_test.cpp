// The scene object: what a new scene holds, its model lists and the split tree, the
// teleports, the railway built through the scene, teardown, and catalogues that fail.

#include "scene_fixture.h"

#include "DEVICE/mesh_server.h"
#include "DEVICE/texture_server.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/RAYTRACE/scene_octree.h"
#include "SCENE/SKYBOX/skybox.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/scene_folder_fixture.h"
#include "support/captured_log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

// The world box of the model lies within half a unit of every leaf that holds it, and
// the leaves hold it exactly once each.
void ExpectLeavesFollowBox(CSceneModel *model)
{
    // The tree leaves the model is linked into.
    TGList<t_leaf_link> &leaves = model->GetLeaves();
    ASSERT_GT(leaves.num(), 0);
    // insert reports false for a leaf already seen, which would mean the model was linked into it
    // twice.
    std::set<t_octree_leaf *> seen;
    for (t_list_node<t_leaf_link> *node = FirstNode(&leaves); node; node = node->next) {
        t_octree_leaf *leaf = node->item.leaf;
        EXPECT_TRUE(seen.insert(leaf).second);
        // x and z, the axes the tree splits; a box beyond the volume's edge lands in
        // the outermost leaves.
        for (int k = 0; k < 3; k += 2) {
            // Clamping to ±5120 makes a box beyond the edge match the outermost leaves. A box
            // ending at x -5990 is checked as if it ended at -5120, so that leaf's min x must be
            // at most -5119.5.
            EXPECT_LE(leaf->boxMin[k], std::max(model->GetBoxMax()[k], -5120.0f) + 0.5f);
            EXPECT_GE(leaf->boxMax[k], std::min(model->GetBoxMin()[k], 5120.0f) - 0.5f);
        }
    }
}

// The matrix is row-major, with the offset in the last column of the first three rows, the same
// layout as the teleport test's expected matrix.
void Translation(float x, float y, float z, float matrix[4][4])
{
    const float m[4][4] = {{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}, {0, 0, 0, 1}};
    std::memcpy(matrix, m, sizeof m);
}

TEST_F(SceneTest, ANewSceneHoldsAFlatTerrainTheDefaultSkyAndNothingElse)
{
    CapturedLog log;
    CScene scene;
    EXPECT_EQ(scene.GetCatalogueError(), nullptr);
    // 257 samples 40 apart span 256 × 40 = 10240 units on a side.
    EXPECT_EQ(scene.GetTerrain()->GetSide(), 257);
    EXPECT_FLOAT_EQ(scene.GetTerrain()->GetSpacingX(), 40.0f);
    // The flat terrain is 5 high everywhere, here at a point far from the origin.
    EXPECT_FLOAT_EQ(scene.GetTerrainHeight(123.0f, -456.0f), 5.0f);
    EXPECT_STREQ(scene.GetSkyListPath(), "DATA\\SKYBOXES\\skybox4.txt");
    EXPECT_NE(scene.GetSkyBox(), nullptr);
    EXPECT_EQ(scene.GetSceneryModels()->num(), 0);
    EXPECT_EQ(scene.GetRailwayModels()->num(), 0);
    EXPECT_EQ(scene.GetGameModels()->num(), 0);
    EXPECT_EQ(scene.GetTeleports()->num(), 0);
    EXPECT_EQ(scene.GetRailwayGraph()->GetTracks()->num(), 0);
    EXPECT_STREQ(scene.GetAuthor(), "");
    EXPECT_STREQ(scene.GetTitle(), "");
    EXPECT_EQ(scene.GetInfoLineCount(), 0);
    EXPECT_EQ(scene.GetVersion(), 1);
    EXPECT_FLOAT_EQ(scene.GetWaterLevel(), -100.0f);
    float light[3];
    scene.GetLightDirection(light);
    EXPECT_EQ(std::vector<float>(light, light + 3), (std::vector<float>{1.0f, -1.0f, 1.0f}));
    // Each marker model exists but is in no scene list and no tree leaf.
    for (int i = 0; i < kMarkerCount; ++i) {
        CSceneModel *marker = scene.GetMarkerModel(i);
        ASSERT_NE(marker, nullptr) << i;
        EXPECT_EQ(marker->listKind, kSceneListNone);
        EXPECT_EQ(marker->GetLeaves().num(), 0);
    }
    EXPECT_STREQ(scene.GetMarkerModel(kMarkerMapViewer)->GetFileName(), "DATA\\MODELS\\MISC\\map_viewer.x");
    // 2047 nodes with 1024 leaves make a full binary tree, 1 + 2 + … + 1024, ten levels below the
    // root.
    EXPECT_TRUE(log.Contains("Octree nodes 2047"));
    EXPECT_TRUE(log.Contains("Octree leaves 1024"));
    EXPECT_TRUE(log.Contains("Octree memsize 167 kB"));
}

// A scene given its own sky (as a load gives it) before it is first drawn never reads
// the default one; a new scene reads it when it is first asked for.
TEST_F(SceneTest, TheDefaultSkyIsReadOnlyWhenItIsUsed)
{
    CTextureServer *textures = g_RendDevice->GetTextureServer();
    const char defaultFace[] = "DATA\\TEXTURES\\SKYBOX\\sky4_left.tga";
    CScene loaded;
    // Constructing a scene does not read the default sky's textures.
    EXPECT_EQ(textures->FindBitmap(defaultFace), nullptr);
    loaded.SetSkyBox("DATA\\SKYBOXES\\skybox2.txt");
    EXPECT_NE(loaded.GetSkyBox(), nullptr);
    EXPECT_NE(textures->FindBitmap("DATA\\TEXTURES\\SKYBOX\\sky2_left.tga"), nullptr);
    // Setting another sky before the first draw still leaves the default textures unread.
    EXPECT_EQ(textures->FindBitmap(defaultFace), nullptr);

    CScene fresh;
    EXPECT_EQ(textures->FindBitmap(defaultFace), nullptr);
    // Asking a fresh scene for its sky is what reads the default one.
    EXPECT_NE(fresh.GetSkyBox(), nullptr);
    EXPECT_NE(textures->FindBitmap(defaultFace), nullptr);
    EXPECT_STREQ(fresh.GetSkyListPath(), "DATA\\SKYBOXES\\skybox4.txt");
}

TEST_F(SceneTest, ASkyListThatDoesNotLoadLeavesNoSkyButKeepsItsPath)
{
    CScene scene;
    scene.SetSkyBox("DATA\\SKYBOXES\\none.txt");
    // No sky is built from a list that does not load, yet the path is kept.
    EXPECT_EQ(scene.GetSkyBox(), nullptr);
    EXPECT_STREQ(scene.GetSkyListPath(), "DATA\\SKYBOXES\\none.txt");
    // The scene's own stored path is passed back in, so the setter must survive its argument
    // aliasing the string it replaces.
    scene.SetSkyBox(scene.GetSkyListPath());
    EXPECT_STREQ(scene.GetSkyListPath(), "DATA\\SKYBOXES\\none.txt");
    // A later list that does load still builds a sky.
    scene.SetSkyBox("DATA\\SKYBOXES\\skybox2.txt");
    EXPECT_NE(scene.GetSkyBox(), nullptr);
}

TEST_F(SceneTest, ATeleportStandsScaledAtItsPositionOutsideTheTree)
{
    CScene scene;
    const float position[3] = {100.0f, 10.0f, 200.0f};
    t_teleport *teleport = scene.CreateTeleport(position);
    ASSERT_NE(teleport, nullptr);
    EXPECT_EQ(scene.GetTeleports()->num(), 1);
    // A new teleport has size 10, is inactive, and starts at a phase between 0 and 30.
    EXPECT_FLOAT_EQ(teleport->size, 10.0f);
    EXPECT_EQ(teleport->active, 0);
    EXPECT_GE(teleport->phase, 0);
    EXPECT_LE(teleport->phase, 30);
    EXPECT_EQ(teleport->model->GetFlags(), 10u);

    // Placing with 20 gives a scale of 2 in the matrix, twice the created size of 10. The position
    // becomes the translation.
    scene.PlaceTeleport(teleport, 1, 3, position, 20.0f);
    EXPECT_EQ(teleport->active, 1);
    EXPECT_EQ(teleport->value, 3);
    float matrix[4][4];
    teleport->model->GetMatrix(matrix);
    const float expected[4][4] = {{2, 0, 0, 100}, {0, 2, 0, 10}, {0, 0, 2, 200}, {0, 0, 0, 1}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(matrix[row][column], expected[row][column]) << row << " " << column;
    // The world sphere is the mesh's own sphere moved by the matrix.
    float local[4];
    g_RendDevice->GetMeshServer()->GetMeshSphere(teleport->model->GetMesh(0), local);
    const float *sphere = teleport->model->GetWorldSphere();
    // For example, a local centre x of 1 would land at 100 + 2 × 1 = 102.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(sphere[k], expected[k][3] + 2.0f * local[k], 1e-3f) << k;
    // Teleports are never linked into the tree.
    EXPECT_EQ(teleport->model->GetLeaves().num(), 0);

    scene.RemoveTeleport(teleport);
    EXPECT_EQ(scene.GetTeleports()->num(), 0);
}

TEST_F(SceneTest, OnlyTreeModelsFollowTheirBoxInTheTree)
{
    CScene scene;
    // The second argument decides tree membership: 1 links the model into leaves, 0 only lists it.
    // Both models go into the scenery list.
    CSceneModel *scenery = scene.AddModel(kHouse, 1, 1, 0);
    CSceneModel *listed = scene.AddModel(kHouse, 0, 1, 0);
    CSceneModel *railway = scene.AddModel2(kTree, 1);
    CSceneModel *railwayOffTree = scene.AddModel2(kTree, 0);
    CSceneModel *game = scene.AddGameModel(kTree);
    for (CSceneModel *model : {scenery, listed, railway, railwayOffTree, game})
        ASSERT_NE(model, nullptr);
    // A model file that does not load yields nullptr and adds nothing to any list, as the counts
    // below show.
    EXPECT_EQ(scene.AddModel(kMissingModel, 1, 1, 0), nullptr);
    EXPECT_EQ(scene.AddModel2(kMissingModel, 1), nullptr);
    EXPECT_EQ(scene.AddGameModel(kMissingModel), nullptr);
    EXPECT_EQ(scene.GetSceneryModels()->num(), 2);
    EXPECT_EQ(scene.GetRailwayModels()->num(), 2);
    EXPECT_EQ(scene.GetGameModels()->num(), 1);
    EXPECT_EQ(scenery->listKind, kSceneListScenery);
    EXPECT_EQ(railway->listKind, kSceneListRailway);
    EXPECT_EQ(game->listKind, kSceneListGame);

    // Moved far out with notify: the tree models' leaves follow; the others stay out.
    float matrix[4][4];
    // x goes 0, 3000, then -6000, which is past the -5120 edge. z follows at two thirds of x: 0,
    // 2000, -4000.
    for (float x : {0.0f, 3000.0f, -6000.0f}) {
        Translation(x, 0.0f, 2.0f * x / 3.0f, matrix);
        for (CSceneModel *model : {scenery, listed, railway, railwayOffTree, game})
            model->SetMatrix(matrix, 1);
        ExpectLeavesFollowBox(scenery);
        ExpectLeavesFollowBox(railway);
        EXPECT_EQ(listed->GetLeaves().num(), 0);
        EXPECT_EQ(railwayOffTree->GetLeaves().num(), 0);
        EXPECT_EQ(game->GetLeaves().num(), 0);
    }
    // The railway moves its models through its own interface.
    IRailwayModel *asRailway = railway;
    Translation(10.0f, 0.0f, 10.0f, matrix);
    // The railway interface takes a trailing argument of its own. Given 1 to notify, the leaves
    // still follow.
    asRailway->SetMatrix(matrix, 1, 0);
    ExpectLeavesFollowBox(railway);
    const float from[3] = {10.0f, 1000.0f, 10.0f}, to[3] = {10.0f, -1000.0f, 10.0f};
    float hit[3];
    // Every other model was last moved to x -6000, so a ray straight down at (10, 10) hits the
    // railway model first.
    EXPECT_EQ(scene.GetOctree()->RayQueryNearest(scene.GetOctree()->GetRoot(), from, to, hit), railway);

    // Flag 4 is set with an all-ones mask. A value and mask of 0 then leave every flag clear.
    scene.SetObjectFlags(scenery, 4, 0xFFFFFFFFu);
    EXPECT_EQ(scenery->GetFlags() & 4u, 4u);
    scene.SetObjectFlags(scenery, 0, 0);
    EXPECT_EQ(scenery->GetFlags(), 0u);

    // Removal with 1 destroys each model and unlinks it, so afterwards the ray finds nothing.
    scene.RemoveModel(scenery, 1);
    scene.RemoveModel(listed, 1);
    scene.RemoveModel2(railway);
    scene.RemoveModel2(railwayOffTree);
    scene.RemoveGameModel(game);
    EXPECT_EQ(scene.GetSceneryModels()->num(), 0);
    EXPECT_EQ(scene.GetRailwayModels()->num(), 0);
    EXPECT_EQ(scene.GetGameModels()->num(), 0);
    EXPECT_EQ(scene.GetOctree()->RayQueryNearest(scene.GetOctree()->GetRoot(), from, to, hit), nullptr);

    // A model taken out without being destroyed is the caller's.
    CSceneModel *kept = scene.AddModel(kHouse, 1, 1, 0);
    // Removal with 0 takes the model out of its list and leaves without destroying it. A later
    // notifying move does not link it back, and the test deletes it itself.
    scene.RemoveModel(kept, 0);
    EXPECT_EQ(kept->GetLeaves().num(), 0);
    EXPECT_EQ(scene.GetSceneryModels()->num(), 0);
    kept->SetMatrix(matrix, 1);
    EXPECT_EQ(kept->GetLeaves().num(), 0);
    delete kept;
}

TEST_F(SceneTest, TheRailwayBuildsItsModelsThroughTheSceneAndGoesFirst)
{
    TempFolder folder;
    // The folder holds only the railway file. The graph loads it directly, not through a scene
    // load.
    folder.Write("scene_rgraph.dat", FixtureRailway());
    auto scene = std::make_unique<CScene>();
    CRailwayGraph *graph = scene->GetRailwayGraph();
    ASSERT_EQ(graph->Load(folder.PathOf("scene_rgraph.dat").c_str()), 1);
    // A semaphore model, tunnel portals and the bridge's, the teleports and the flag.
    EXPECT_GT(scene->GetRailwayModels()->num() + scene->GetGameModels()->num(), 0);
    EXPECT_EQ(scene->GetTeleports()->num(), 2);
    // An obstacle: a buffer stop on a plain piece.
    CBaseTrack *plain = graph->FindTrack(12);
    ASSERT_NE(plain, nullptr);
    // Setting an obstacle on a plain piece gives it marker type 11.
    graph->SetTrackMarker(plain, 0, 0, 0, 0, 1);
    EXPECT_EQ(plain->GetMarkerType(), 11);

    // Pieces move with their models and markers.
    for (int id : {4, 5, 7, 13})
        EXPECT_EQ(graph->MoveTrack(graph->FindTrack(id), 5.0f, -5.0f), 1) << id;

    // The two-vehicle train's vehicles have their models and the device's meshes.
    CTrain *train = nullptr;
    // Takes the last train in the list with exactly two vehicles.
    for (t_list_node<CTrain *> *node = FirstNode(graph->GetTrains()); node; node = node->next)
        if (node->item->GetVehicles()->num() == 2)
            train = node->item;
    ASSERT_NE(train, nullptr);
    CRailwayVehicle *vehicle = FirstNode(train->GetVehicles())->item;
    ASSERT_NE(vehicle->GetMesh(0), nullptr);
    const t_obb &box = vehicle->GetMeshBox();
    EXPECT_GT(box.extent[0] + box.extent[1] + box.extent[2], 0.0f);
    // A vertical segment through the mesh's centre, placed by the vehicle's matrix.
    const float (*world)[4] = vehicle->GetWorldMatrix();
    float centre[3];
    for (int k = 0; k < 3; ++k)
        centre[k] =
            world[k][0] * box.row[0][3] + world[k][1] * box.row[1][3] + world[k][2] * box.row[2][3] + world[k][3];
    const float from[3] = {centre[0], centre[1] + 500.0f, centre[2]};
    const float to[3] = {centre[0], centre[1] - 500.0f, centre[2]};
    float hit[3];
    EXPECT_NE(vehicle->HitTest(from, to, hit), 0);
    const float away[3] = {centre[0] + 5000.0f, centre[1] + 500.0f, centre[2]};
    const float awayEnd[3] = {centre[0] + 5000.0f, centre[1] - 500.0f, centre[2]};
    // The same segment moved 5000 units off along x misses.
    EXPECT_EQ(vehicle->HitTest(away, awayEnd, hit), 0);

    // The railway gives its models back while the tree exists: ASan and the leak check
    // see the rest.
    scene.reset();
}

// A copy of the program folder whose DATA tree links every folder but TRACKINFO, which
// is copied so that a test can break a catalogue.
class BrokenCatalogueTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        const std::filesystem::path data = std::filesystem::path(SCENE_PROGRAM_FOLDER) / "DATA";
        for (const auto &entry : std::filesystem::directory_iterator(data)) {
            std::filesystem::path copy = std::filesystem::path(m_copy.MakeFolder("DATA")) / entry.path().filename();
            // Every other folder is a link, so models and textures resolve without copying them.
            if (entry.path().filename() == "TRACKINFO")
                std::filesystem::copy(entry.path(), copy, std::filesystem::copy_options::recursive);
            else
                std::filesystem::create_directory_symlink(entry.path(), copy);
        }
        // Moves the working directory into the copy, so the catalogues and data are read from
        // there.
        m_inCopy = std::make_unique<CurrentDirectory>(m_copy.Path());
    }
    void TearDown() override
    {
        // The previous working directory is restored before the base fixture tears down.
        m_inCopy.reset();
        SceneTest::TearDown();
    }

    TempFolder m_copy;
    std::unique_ptr<CurrentDirectory> m_inCopy;
};

TEST_F(BrokenCatalogueTest, ACatalogueThatDoesNotLoadIsReportedAndRefusesLoads)
{
    struct t_case {
        const char *breakage;
        const char *file;
    };
    const t_case cases[] = {
        {"missing track catalogue", "DATA\\TRACKINFO\\track_catalog.txt"},
        {"syntax error in the train catalogue", "DATA\\TRACKINFO\\trains_catalog.txt"},
    };
    TempFolder scene;
    WriteFixtureFolder(scene);
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.breakage);
        // The track case runs first and deletes the track catalogue. The train case copies it back
        // first, or it would fail on the track catalogue instead.
        if (std::string(c.file).find("track_") != std::string::npos) {
            std::filesystem::remove(m_copy.PathOf("DATA/TRACKINFO/track_catalog.txt"));
        } else {
            std::filesystem::copy_file(std::filesystem::path(SCENE_PROGRAM_FOLDER) / "DATA/TRACKINFO/track_catalog.txt",
                                       m_copy.PathOf("DATA/TRACKINFO/track_catalog.txt"),
                                       std::filesystem::copy_options::overwrite_existing);
            // An empty TRAIN block appended to the train catalogue is its syntax error.
            std::ofstream(m_copy.PathOf("DATA/TRACKINFO/trains_catalog.txt"), std::ios::app) << "\nTRAIN { }\n";
        }
        CapturedLog log;
        // The catalogues are read when the scene is constructed, so the error is there before any
        // load.
        auto broken = std::make_unique<CScene>();
        ASSERT_NE(broken->GetCatalogueError(), nullptr);
        EXPECT_STREQ(broken->GetCatalogueError(), c.file);
        // The scene is still made with its flat default terrain.
        EXPECT_EQ(broken->GetTerrain()->GetSide(), 257);
        // A scene with a catalogue error refuses the load, names the catalogue file in the usual
        // line and builds no tracks.
        EXPECT_EQ(broken->Load(SceneFileOf(scene).c_str()), 0);
        EXPECT_TRUE(log.Contains(std::string("Cannot load scene \"") + c.file + "\""));
        EXPECT_EQ(broken->GetRailwayGraph()->GetTracks()->num(), 0);
        broken.reset();
    }
}

}  // namespace
