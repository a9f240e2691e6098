// Picking: vehicles by distance and order, models through the split tree, the hover
// text, the two pick lengths, bridges between a segment's ends, and the ray tests the
// terrain's skin generator asks of the current scene.

#include "scene_fixture.h"
#include "scene_pick_application.h"

#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/scene_folder_fixture.h"

#include <cstring>
#include <filesystem>

namespace {

// The world point at the middle of the vehicle's mesh.
void VehicleCentre(CRailwayVehicle *vehicle, float centre[3])
{
    const float (*world)[4] = vehicle->GetWorldMatrix();
    const t_obb &box = vehicle->GetMeshBox();
    for (int k = 0; k < 3; ++k)
        centre[k] =
            world[k][0] * box.row[0][3] + world[k][1] * box.row[1][3] + world[k][2] * box.row[2][3] + world[k][3];
}

CRailwayVehicle *Vehicle(CTrain *train, int index)
{
    t_list_node<CRailwayVehicle *> *node = FirstNode(train->GetVehicles());
    for (int i = 0; i < index && node; ++i)
        node = node->next;
    return node ? node->item : nullptr;
}

}  // namespace

class ScenePickTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CScene>();
        m_graph = m_scene->GetRailwayGraph();
    }
    void TearDown() override
    {
        SetCurrentSceneRays(nullptr);
        m_scene.reset();
        SceneTest::TearDown();
    }

    void LoadRailway()
    {
        m_folder.Write("scene_rgraph.dat", FixtureRailway());
        ASSERT_EQ(m_graph->Load(m_folder.PathOf("scene_rgraph.dat").c_str()), 1);
        // The vehicles stand at the origin until the trains are laid.
        m_scene->UpdateVehicleMatrices();
    }

    // The fixture railway's train of two vehicles.
    CTrain *TwoVehicleTrain()
    {
        for (t_list_node<CTrain *> *node = FirstNode(m_graph->GetTrains()); node; node = node->next)
            if (node->item->GetVehicles()->num() == 2)
                return node->item;
        return nullptr;
    }

    // A scenery model in the split tree whose box centre stands over (x, z), its
    // origin at height y.
    CSceneModel *PlaceModel(const char *path, float x, float y, float z)
    {
        CSceneModel *model = m_scene->AddModel(path, 1, 1, 0);
        EXPECT_NE(model, nullptr) << path;
        if (!model)
            return nullptr;
        float boxMin[3], boxMax[3];
        model->GetLocalBox(boxMin, boxMax);
        const float matrix[4][4] = {{1, 0, 0, x - (boxMin[0] + boxMax[0]) / 2},
                                    {0, 1, 0, y},
                                    {0, 0, 1, z - (boxMin[2] + boxMax[2]) / 2},
                                    {0, 0, 0, 1}};
        model->SetMatrix(matrix, 1);
        return model;
    }

    CPickApplication m_app;
    TempFolder m_folder;
    std::unique_ptr<CScene> m_scene;
    CRailwayGraph *m_graph = nullptr;
};

TEST_F(ScenePickTest, TheVehicleHitNearestInTheWorldWinsAndTheFirstOfEquals)
{
    LoadRailway();
    CTrain *train = TwoVehicleTrain();
    ASSERT_NE(train, nullptr);
    CRailwayVehicle *front = Vehicle(train, 0), *back = Vehicle(train, 1);
    float a[3], b[3];
    VehicleCentre(front, a);
    VehicleCentre(back, b);

    // A segment through both centres: whichever end it starts from, that vehicle is
    // nearer, whatever the list order.
    float beyondA[3], beyondB[3];
    for (int k = 0; k < 3; ++k) {
        beyondA[k] = a[k] + 2.0f * (a[k] - b[k]);
        beyondB[k] = b[k] + 2.0f * (b[k] - a[k]);
    }
    EXPECT_EQ(m_scene->PickVehicleOnRay(beyondB, beyondA), back);
    EXPECT_EQ(m_scene->PickVehicleOnRay(beyondA, beyondB), front);
    // Away from both.
    const float high[3] = {a[0], a[1] + 1000.0f, a[2] + 3000.0f}, low[3] = {a[0], a[1] - 1000.0f, a[2] + 3000.0f};
    EXPECT_EQ(m_scene->PickVehicleOnRay(high, low), nullptr);
}

TEST_F(ScenePickTest, TwoVehiclesAtTheSameDistanceGiveTheFirstInTrainOrder)
{
    // Two trains not laid on any track both stand at the world origin.
    CCatalogTrain *entry = m_graph->FindCatalogTrain("80");
    ASSERT_NE(entry, nullptr);
    CTrain *first = m_graph->CreateTrain(entry, 50);
    CTrain *second = m_graph->CreateTrain(entry, 51);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    float centre[3];
    VehicleCentre(Vehicle(first, 0), centre);
    const float from[3] = {centre[0], centre[1] + 500.0f, centre[2]};
    const float to[3] = {centre[0], centre[1] - 500.0f, centre[2]};
    EXPECT_EQ(m_scene->PickVehicleOnRay(from, to), Vehicle(first, 0));

    m_graph->DeleteTrain(first);
    EXPECT_EQ(m_scene->PickVehicleOnRay(from, to), Vehicle(second, 0));
}

TEST_F(ScenePickTest, TheHoverTextNamesTheVehicleTheModelTheTerrainOrTheWater)
{
    LoadRailway();
    CRailwayVehicle *vehicle = Vehicle(TwoVehicleTrain(), 0);
    ASSERT_NE(vehicle, nullptr);
    float centre[3];
    VehicleCentre(vehicle, centre);
    // A house hangs over the vehicle, nearer to the eye: the vehicle still wins.
    ASSERT_NE(PlaceModel(kHouse, centre[0], centre[1] + 300.0f, centre[2]), nullptr);
    ASSERT_NE(PlaceModel(kHouse, -2000.0f, 5.0f, 2000.0f), nullptr);

    struct t_case {
        float x, y, z;  // the ray goes straight down from here
        float ground;   // the flat terrain's height
        const char *text;
    };
    const t_case cases[] = {
        {centre[0], centre[1] + 2000.0f, centre[2], 5.0f, "This is a train (53_1_lod2)"},
        {-2000.0f, 2000.0f, 2000.0f, 5.0f, "This is a model (100)"},
        {-3000.0f, 2000.0f, -3000.0f, 5.0f, "This is terrain (0.500 m)"},
        {-3000.0f, 2000.0f, -3000.0f, -99.9f, "This is terrain (-9.990 m)"},
        {-3000.0f, 2000.0f, -3000.0f, -100.0f, "This is water"},
        {-3000.0f, 2000.0f, -3000.0f, -110.0f, "This is water"},
    };
    for (const t_case &c : cases) {
        ASSERT_EQ(m_scene->GetTerrain()->CreateFlat(40.0f, 257, 0, c.ground), 1);
        m_app.RayDown(c.x, c.y, c.z);
        EXPECT_STREQ(m_scene->DescribeAt(512.0f, 384.0f), c.text) << c.x << " " << c.ground;
    }

    // Looking up, nothing; without a ray, nothing.
    const float up[3] = {0.0f, 1.0f, 0.0f};
    m_app.SetRay(m_app.rayOrigin, up);
    EXPECT_STREQ(m_scene->DescribeAt(512.0f, 384.0f), "");
    m_app.RayDown(centre[0], centre[1] + 2000.0f, centre[2]);
    m_app.rayOn = false;
    EXPECT_STREQ(m_scene->DescribeAt(512.0f, 384.0f), "");
    float hit[3];
    EXPECT_EQ(m_scene->PickRay(512.0f, 384.0f, hit), nullptr);
    EXPECT_EQ(m_scene->PickTrainAt(512.0f, 384.0f), nullptr);
}

TEST_F(ScenePickTest, ScreenPointsAreTruncatedAndEachPickHasItsOwnLength)
{
    LoadRailway();
    CTrain *train = TwoVehicleTrain();
    ASSERT_NE(train, nullptr);
    float centre[3];
    VehicleCentre(Vehicle(train, 0), centre);
    CSceneModel *house = PlaceModel(kHouse, centre[0], centre[1] + 300.0f, centre[2]);

    m_app.RayDown(centre[0], centre[1] + 2000.0f, centre[2]);
    float hit[3];
    EXPECT_EQ(m_scene->PickRay(10.9f, 20.2f, hit), house);
    EXPECT_GT(hit[1], centre[1] + 300.0f - 1.0f);
    EXPECT_LT(hit[1], centre[1] + 2000.0f);
    ASSERT_FALSE(m_app.points.empty());
    EXPECT_EQ(m_app.points.back(), std::make_pair(10, 20));
    EXPECT_EQ(m_scene->PickTrainAt(10.9f, 20.2f), train);

    // 20,000 above: beyond the reach of the model pick and the hover text, 9,999,
    // within the vehicle pick's 99,999.
    m_app.RayDown(centre[0], centre[1] + 20000.0f, centre[2]);
    EXPECT_EQ(m_scene->PickRay(0.0f, 0.0f, hit), nullptr);
    EXPECT_EQ(m_scene->PickVehicleAt(0.0f, 0.0f), Vehicle(train, 0));
    EXPECT_EQ(m_scene->PickTrainAt(0.0f, 0.0f), train);
    EXPECT_STREQ(m_scene->DescribeAt(0.0f, 0.0f), "");
}

TEST_F(ScenePickTest, WithoutTrainsNoTrainIsPickedEvenOverAModelAndTheTerrain)
{
    CSceneModel *house = PlaceModel(kHouse, 100.0f, 5.0f, 100.0f);
    m_app.RayDown(100.0f, 2000.0f, 100.0f);
    float hit[3];
    EXPECT_EQ(m_scene->PickRay(0.0f, 0.0f, hit), house);
    EXPECT_EQ(m_scene->PickTrainAt(0.0f, 0.0f), nullptr);
    EXPECT_EQ(m_scene->PickVehicleAt(0.0f, 0.0f), nullptr);

    CSceneModel *picked = house;
    const float from[3] = {100.0f, 2000.0f, 100.0f}, to[3] = {100.0f, -2000.0f, 100.0f};
    EXPECT_EQ(m_scene->PickModelOnRay(from, to, &picked), 1);
    EXPECT_EQ(picked, house);
    const float aside[3] = {900.0f, 2000.0f, 900.0f}, asideEnd[3] = {900.0f, -2000.0f, 900.0f};
    EXPECT_EQ(m_scene->PickModelOnRay(aside, asideEnd, &picked), 0);
    EXPECT_EQ(picked, nullptr);
}

// A program folder whose DATA links the sample data's folders and adds one of its own,
// for model files the sample data does not have.
class SceneLongNameTest : public ScenePickTest {
protected:
    void SetUp() override
    {
        ScenePickTest::SetUp();
        const std::filesystem::path data = std::filesystem::path(SCENE_PROGRAM_FOLDER) / "DATA";
        for (const auto &entry : std::filesystem::directory_iterator(data))
            std::filesystem::create_directory_symlink(entry.path(),
                                                      std::filesystem::path(m_copy.MakeFolder("DATA")) /
                                                          entry.path().filename());
        m_copy.MakeFolder("DATA/EXTRA");
        m_inCopy = std::make_unique<CurrentDirectory>(m_copy.Path());
    }
    void TearDown() override
    {
        m_inCopy.reset();
        ScenePickTest::TearDown();
    }

    TempFolder m_copy;
    std::unique_ptr<CurrentDirectory> m_inCopy;
};

TEST_F(SceneLongNameTest, AModelOfTheLongestNameAFileCanHaveIsNamedWhole)
{
    // 253 characters and ".x": the longest name a file can have here.
    const std::string name(253, 'n');
    std::filesystem::copy_file(std::filesystem::path(SCENE_PROGRAM_FOLDER) / "DATA/MODELS/OBJECTS/HOUSES/100.x",
                               m_copy.PathOf("DATA/EXTRA/" + name + ".x"));
    const std::string path = "DATA\\EXTRA\\" + name + ".x";
    ASSERT_NE(PlaceModel(path.c_str(), 300.0f, 5.0f, 300.0f), nullptr);
    m_app.RayDown(300.0f, 2000.0f, 300.0f);
    EXPECT_EQ(std::string(m_scene->DescribeAt(0.0f, 0.0f)), "This is a model (" + name + ")");
}

TEST_F(ScenePickTest, ABridgeCountsOnlyBetweenTheSegmentsEnds)
{
    LoadRailway();
    ASSERT_GT(m_graph->GetBridges()->num(), 0);
    auto *bridge = static_cast<CBridgeTrack *>(FirstNode(m_graph->GetBridges())->item);
    float boxMin[3], boxMax[3];
    bridge->GetBodyBounds(boxMin, boxMax);
    float end0[3], end1[3];
    bridge->GetEndPoints(end0, end1);
    // The middle of the deck, which lies 5 below the track.
    const float x = (end0[0] + end1[0]) / 2, z = (end0[2] + end1[2]) / 2, deck = end0[1] - 5.0f;

    // Down through the deck: the point on the segment where it meets it.
    const float above[3] = {x, boxMax[1] + 100.0f, z}, below[3] = {x, boxMin[1] - 100.0f, z};
    float point[3] = {};
    ASSERT_EQ(m_scene->HitsGraphObject(above, below, point), 1);
    EXPECT_NEAR(point[0], x, 0.01f);
    EXPECT_NEAR(point[1], deck, 0.01f);
    EXPECT_NEAR(point[2], z, 0.01f);

    // From just above the deck upwards: the bridge's own test finds the deck behind
    // the start, which does not count.
    const float start[3] = {x, deck + 2.0f, z}, up[3] = {x, deck + 1000.0f, z};
    float t = 0.0f;
    ASSERT_EQ(bridge->RayHit(start, up, &t), 1);
    ASSERT_LT(t, 0.0f);
    EXPECT_EQ(m_scene->HitsGraphObject(start, up, point), 0);

    // The skin generator's form: the height of the point met; a model's flag word.
    CSceneRays *rays = m_scene->GetTerrainRays();
    SetCurrentSceneRays(rays);
    EXPECT_EQ(&CurrentSceneRays(), rays);
    float height = 0.0f;
    ASSERT_EQ(rays->HitsGraphObject(above, below, &height), 1);
    EXPECT_NEAR(height, deck, 0.01f);
    EXPECT_EQ(rays->HitsGraphObject(start, up, &height), 0);

    CSceneModel *house = PlaceModel(kHouse, -2000.0f, 5.0f, 2000.0f);
    m_scene->SetObjectFlags(house, 0x21, 0);
    const float high[3] = {-2000.0f, 2000.0f, 2000.0f}, low[3] = {-2000.0f, -2000.0f, 2000.0f};
    uint32_t flags = 0;
    ASSERT_EQ(rays->PickModelOnRay(high, low, &flags), 1);
    EXPECT_EQ(flags, 0x21u);
    const float aside[3] = {2500.0f, 2000.0f, 2500.0f}, asideLow[3] = {2500.0f, -2000.0f, 2500.0f};
    EXPECT_EQ(rays->PickModelOnRay(aside, asideLow, &flags), 0);
}

TEST_F(ScenePickTest, AZeroLengthSegmentHitsNoVehicleAndNoBridgeAndWritesNothing)
{
    LoadRailway();
    float vehicle[3];
    VehicleCentre(Vehicle(TwoVehicleTrain(), 0), vehicle);
    auto *bridge = static_cast<CBridgeTrack *>(FirstNode(m_graph->GetBridges())->item);
    float end0[3], end1[3];
    bridge->GetEndPoints(end0, end1);
    // Inside the vehicle, on the bridge's deck, and in the open.
    const float deck[3] = {(end0[0] + end1[0]) / 2, end0[1] - 5.0f, (end0[2] + end1[2]) / 2};
    const float open[3] = {-3000.0f, 500.0f, -3000.0f};
    for (const float *at : {static_cast<const float *>(vehicle), deck, open}) {
        EXPECT_EQ(m_scene->PickVehicleOnRay(at, at), nullptr) << at[0];
        float point[3] = {7.0f, 7.0f, 7.0f};
        EXPECT_EQ(m_scene->HitsGraphObject(at, at, point), 0) << at[0];
        for (float value : point)
            EXPECT_EQ(value, 7.0f);
    }
}
