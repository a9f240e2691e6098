#include "SCENE/RAILWAYGRAPH/train_test_support.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using VehicleTest = TrainTest;

void ExpectIdentity(const float m[4][4], float tolerance)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m[r][c], r == c ? 1.0f : 0.0f, tolerance) << r << ", " << c;
}

void ExpectNear(const float a[3], const double b[3], double tolerance)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], tolerance) << k;
}

// A wagon entry of its own whose axles stand at the given offsets from its front.
std::unique_ptr<CCatalogTrain> Wagon(float length, float front, float back, int models = 1)
{
    t_train_params params = {VEHICLE_WAGON, length, front, back, 0.0f, models, {"w0.x", "w1.x", "w2.x"}};
    return std::make_unique<CCatalogTrain>("odd", params);
}

TEST_F(VehicleTest, AxlesStandAtTheEntrysOffsetsFromTheModelsFront)
{
    CTrain *train = graph.CreateTrain(graph.FindCatalogTrain("53_1"), 1);
    CRailwayVehicle *vehicle = Items(train->GetVehicles())[0];
    float front[3];
    float back[3];
    vehicle->GetAxlePoints(front, back);
    // The box runs from z -75 to 75; the entry's axles stand 25 and 115 behind its front.
    const double expectedFront[3] = {0.0, 0.0, 50.0};
    const double expectedBack[3] = {0.0, 0.0, -40.0};
    ExpectNear(front, expectedFront, 1e-5);
    ExpectNear(back, expectedBack, 1e-5);
    EXPECT_STREQ(vehicle->GetName(), "DATA\\MODELS\\TRAINS\\53_1_lod2.x") << "the last model's name";
    EXPECT_EQ(vehicle->GetLastModelIndex(), 2);
    EXPECT_TRUE(vehicle->IsLocomotive());

    // The local frame undoes the frame that stands on the axles.
    float direction[3] = {front[0] - back[0], front[1] - back[1], front[2] - back[2]};
    float axleFrame[4][4];
    float local[4][4];
    float product[4][4];
    BuildAxleFrame(back, direction, axleFrame);
    vehicle->GetLocalFrame(local);
    MultiplyMatrix(local, axleFrame, product);
    ExpectIdentity(product, 1e-5f);
}

// Equal axle offsets leave the axle line without direction: the model's forward axis
// stands in for it, so the frame still has an inverse.
TEST_F(VehicleTest, EqualAxleOffsetsTakeTheModelsForwardAxis)
{
    std::unique_ptr<CCatalogTrain> entry = Wagon(80.0f, 40.0f, 40.0f);
    CTrain train(&scene, entry.get(), 1);
    ASSERT_EQ(train.GetVehicles()->num(), 1);
    CRailwayVehicle *vehicle = Items(train.GetVehicles())[0];
    float local[4][4];
    vehicle->GetLocalFrame(local);
    float front[3];
    float back[3];
    vehicle->GetAxlePoints(front, back);
    const float forward[3] = {0, 0, 1};
    float axleFrame[4][4];
    float product[4][4];
    BuildAxleFrame(back, forward, axleFrame);
    MultiplyMatrix(local, axleFrame, product);
    ExpectIdentity(product, 1e-5f);

    // A placement whose axle points coincide keeps its zero direction; the world
    // frame put on it can still be undone.
    t_vehicle_placement placement = {{5, 10, 7}, {5, 10, 7}, {0, 0, 0}, 0};
    vehicle->SetPlacement(placement);
    MultiplyMatrix(vehicle->GetWorldMatrix(), vehicle->GetInverseWorldMatrix(), product);
    ExpectIdentity(product, 1e-4f);
}

TEST_F(VehicleTest, NineSoundsAreMadeStoppedAndReleased)
{
    application.log.clear();
    CTrain *train = graph.CreateTrain(graph.FindCatalogTrain("12"), 1);
    const char *names[] = {"standing", "signal1", "signal2", "breaking",        "2speed1",
                           "2speed2",  "2speed3", "2speed4", "trains_collision"};
    std::vector<std::string> expected;
    for (int i = 0; i < kVehicleSounds; ++i) {
        std::string handle = std::to_string(i + 1);
        expected.push_back(std::string("CreateSound(DATA\\SOUNDS\\MACHINES\\") + names[i] + ".wav, 0)");
        expected.push_back("SetSoundDistances(" + handle + ", 50.000000, 5000.000000)");
        expected.push_back("SetSoundGain(" + handle + ", 0.300000)");
    }
    EXPECT_EQ(application.log, expected);
    CRailwayVehicle *vehicle = Items(train->GetVehicles())[0];
    EXPECT_EQ(vehicle->GetCurrentSound(), -1);

    application.log.clear();
    vehicle->StopSounds();
    EXPECT_EQ(application.log.size(), static_cast<size_t>(kVehicleSounds));
    EXPECT_EQ(application.log[0], "PlaySound(1, 0, 0)");
    application.log.clear();
    graph.DeleteTrain(train);
    EXPECT_EQ(application.log.size(), static_cast<size_t>(kVehicleSounds));
    EXPECT_EQ(application.log.back(), "ReleaseSound(9)");

    // With sound off every handle stays 0 and nothing else is asked.
    application.soundOn = false;
    application.log.clear();
    train = graph.CreateTrain(graph.FindCatalogTrain("12"), 2);
    vehicle = Items(train->GetVehicles())[0];
    vehicle->StopSounds();
    graph.DeleteTrain(train);
    EXPECT_EQ(application.log.size(), static_cast<size_t>(kVehicleSounds)) << "CreateSound only";
}

TEST_F(VehicleTest, ASegmentHitsTheVehicleWhereItStands)
{
    CTrain *train = graph.CreateTrain(graph.FindCatalogTrain("53_1"), 1);
    CRailwayVehicle *vehicle = Items(train->GetVehicles())[0];
    // Standing along +x with its back axle at (100, 10, 0): the model's z runs along x.
    t_vehicle_placement placement = {{190, 10, 0}, {100, 10, 0}, {1, 0, 0}, 0};
    vehicle->SetPlacement(placement);
    float hit[3];
    const float above[3] = {120, 200, 0};
    const float below[3] = {120, -100, 0};
    ASSERT_NE(vehicle->HitTest(above, below, hit), 0);
    EXPECT_NEAR(hit[1], 40.0f, 1e-3) << "the box's top, in the model";
    EXPECT_NEAR(hit[2], -20.0f, 1e-3) << "20 ahead of the back axle";
    const float aside[3] = {120, 200, 100};
    const float farBelow[3] = {120, -100, 100};
    int tests = meshes.segmentTests;
    EXPECT_EQ(vehicle->HitTest(aside, farBelow, hit), 0);
    EXPECT_EQ(meshes.segmentTests, tests) << "missed by the oriented box first";

    // The pitch: how far the vehicle ran since the reference time.
    train->SetSpeed(2.0f);
    vehicle->SetReferenceValue(1.0f);
    EXPECT_FLOAT_EQ(vehicle->GetPitch(1.5f), 10.0f);
}

TEST_F(VehicleTest, ModelsComeFromTheSceneAndGoWithTheVehicle)
{
    scene.log.clear();
    CTrain *train = graph.CreateTrain(graph.FindCatalogTrain("12"), 1);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"AddModel(DATA\\MODELS\\TRAINS\\12.x, 0, 0, 0)",
                                                   "AddModel(DATA\\MODELS\\TRAINS\\12_lod1.x, 0, 0, 0)",
                                                   "AddModel(DATA\\MODELS\\TRAINS\\12_lod2.x, 0, 0, 0)"}));
    scene.log.clear();
    graph.DeleteTrain(train);
    EXPECT_EQ(scene.log.size(), 3u);
    EXPECT_EQ(scene.log[0].substr(scene.log[0].size() - 8), ".deleted");

    // A model that cannot be had: those made before it go again.
    scene.log.clear();
    scene.missing.insert("DATA\\MODELS\\TRAINS\\12_lod2.x");
    EXPECT_EQ(graph.CreateTrain(graph.FindCatalogTrain("12"), 1), nullptr);
    EXPECT_EQ(scene.log.size(), 5u) << "three asked, two deleted";
}

}  // namespace
