/*
 * Checks that a placed train stands each vehicle's axles on the track at the catalogue's offsets,
 * on a straight chain and on a curve, and that each vehicle's world frame carries its model onto
 * those axles. The fixture lays a seven-piece straight chain, and a camera helper puts the eye
 * above a vehicle. Each test places a train with PlaceNew or PlaceTrain, then calls PlaceVehicles
 * or CRailwaySimulation::PlaceTrains. It then inspects the placements, the matrices and the draw
 * queue filled by Render and BuildRenderList. The rendering tests run PlaceTrains first, so world
 * matrices exist before anything is drawn.
 */
#include "COMMON/camera.h"
#include "SCENE/RAILWAYGRAPH/draw_entry.h"
#include "SCENE/RAILWAYGRAPH/railway_simulation.h"
#include "SCENE/RAILWAYGRAPH/train_test_support.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A straight line along +x at the track level, 609 long: three straights, a point on
// its straight route (261 to 348) and three straights, so that a train standing on
// it spans three sections.
class TrainVehiclesTest : public TrainTest {
protected:
    void LayLine()
    {
        // Each piece is 87 long (7 x 87 = 609), and the point piece 6171 sits fourth. The
        // straights before and after it therefore fall into separate sections, and the axle tests
        // rely on there being three.
        line = LayChain(
            {{"6101", -1}, {"6101", -1}, {"6101", -1}, {"6171", -1}, {"6101", -1}, {"6101", -1}, {"6101", -1}});
        ASSERT_EQ(graph.GetSections()->num(), 3);
    }

    // The camera straight above the middle of the vehicle's box top, that far above it.
    static void Above(CRailwayVehicle *vehicle, float height, CCamera *camera)
    {
        // A local point at the centre of the box's top. Mapping it by the world matrix makes the
        // eye follow wherever the vehicle was placed.
        const float top[3] = {0.0f, 40.0f, 0.0f};
        float eye[3];
        TransformPoint(vehicle->GetWorldMatrix(), top, eye);
        // Only y is raised, so the camera stays directly above the box top at exactly `height`
        // from it.
        eye[1] += height;
        camera->SetPosition(eye);
    }

    std::vector<CBaseTrack *> line;
    // The queue is sized to the cap, so the tests can check that Render and BuildRenderList stop
    // short of overrunning it.
    std::vector<t_draw_entry> queue = std::vector<t_draw_entry>(kMaxDrawEntries);
};

// On the line's centre at the track level (10).
void ExpectAt(const double point[3], double x)
{
    EXPECT_NEAR(point[0], x, 1e-3);
    EXPECT_NEAR(point[1], 10.0, 1e-4);
    EXPECT_NEAR(point[2], 0.0, 1e-4);
}

// Locomotive 53_1 (145 long, axles 25 and 115 behind its front), wagons 12 (80; 14,
// 66) and 15 (200; 36, 164), across the point's section.
TEST_F(TrainVehiclesTest, EveryAxleStandsOnTheTrackAtItsOffset)
{
    LayLine();
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        // The train's front is at x 500 going +x, or at x 100 going -x.
        float front = direction > 0 ? 500.0f : 100.0f;
        // The distance is the front's offset from the start of its piece. That is 500 - 435 on the
        // sixth piece (5 x 87 = 435), or 100 - 87 on the second.
        CTrain *train = PlaceNew({"53_1", "12", "15"}, direction > 0 ? line[5] : line[1],
                                 direction > 0 ? 500.0f - 435.0f : 100.0f - 87.0f, direction);
        ASSERT_NE(train, nullptr);
        // The train is 145 + 80 + 200 = 425 long. Going +x it runs from 500 back to 75, which
        // reaches from the last section (348 to 609) through the point's section into the first (0
        // to 261).
        ASSERT_GE(train->GetIntervals()->num(), 3) << "over three sections";
        t_vehicle_placement placements[kMaxTrainVehicles];
        ASSERT_EQ(train->PlaceVehicles(placements), 1);
        // Each offset is measured from the train's front: the vehicle's own axle offset plus the
        // lengths ahead of it, 145 for wagon 12 and 145 + 80 = 225 for wagon 15.
        const double offsets[3][2] = {{25, 115}, {145 + 14, 145 + 66}, {225 + 36, 225 + 164}};
        for (int v = 0; v < 3; ++v) {
            SCOPED_TRACE(v);
            // For example, going -x the locomotive's front axle is expected at 100 + 25 = 125.
            ExpectAt(placements[v].frontAxle, front - direction * offsets[v][0]);
            ExpectAt(placements[v].backAxle, front - direction * offsets[v][1]);
            EXPECT_NEAR(placements[v].direction[0], direction, 1e-6);
        }
        // Deleting the train leaves the line empty for the opposite direction's pass.
        graph.DeleteTrain(train);
    }
}

// On a curve the axles lie on the arc, their distance along it the offset.
TEST_F(TrainVehiclesTest, OnACurveTheAxlesStayOnTheArc)
{
    std::vector<CBaseTrack *> curves = LayChain({{"6120_right", -1}, {"6120_right", -1}, {"6120_right", -1}});
    CTrain *train = PlaceNew({"53_1", "12"}, curves[2], 100.0f, 1);
    ASSERT_NE(train, nullptr);
    t_vehicle_placement placements[kMaxTrainVehicles];
    ASSERT_EQ(train->PlaceVehicles(placements), 1);
    // The circle through the start, its centre on end 0's side.
    const t_track_end *start = curves[0]->GetEnd(0);
    double radius = 300.0 * 0.87;
    // The centre is taken one radius along end 0's side vector, in the x-z plane (x in [0], z in
    // [1]).
    double centre[2] = {start->position[0] + radius * start->side[0], start->position[2] + radius * start->side[2]};
    double side = std::hypot(placements[0].frontAxle[0] - centre[0], placements[0].frontAxle[2] - centre[1]);
    // The test does not rely on which way the side vector points. If the front axle is not within
    // 1 of the radius from this centre, the centre on the opposite side is used.
    if (std::fabs(side - radius) > 1.0) {
        centre[0] = start->position[0] - radius * start->side[0];
        centre[1] = start->position[2] - radius * start->side[2];
    }
    for (int v = 0; v < 2; ++v) {
        for (const double *point : {placements[v].frontAxle, placements[v].backAxle})
            EXPECT_NEAR(std::hypot(point[0] - centre[0], point[2] - centre[1]), radius, 1e-2) << v;
    }
    // The axles 90 apart along the arc: their chord.
    double frontPoint[2] = {placements[0].frontAxle[0], placements[0].frontAxle[2]};
    double backPoint[2] = {placements[0].backAxle[0], placements[0].backAxle[2]};
    // For an arc of length s on radius r the chord is 2r sin(s / 2r). Here s is 90, the
    // locomotive's axle spacing 115 - 25.
    EXPECT_NEAR(std::hypot(frontPoint[0] - backPoint[0], frontPoint[1] - backPoint[1]),
                2 * radius * std::sin(90.0 / radius / 2), 1e-2);
}

TEST_F(TrainVehiclesTest, NothingIsPlacedForATrainOnNoTrackAndAxlesBeyondTheChainStopAtItsEnd)
{
    LayLine();
    // The train is created but never placed, so it stands on no track.
    CTrain *loose = graph.CreateTrain(graph.FindCatalogTrain("53_1"), 1);
    t_vehicle_placement placements[kMaxTrainVehicles] = {};
    EXPECT_EQ(loose->PlaceVehicles(placements), 0);
    int32_t id;
    float distance;
    int32_t direction;
    // A train on no track reports no save state.
    EXPECT_EQ(loose->GetSaveState(&id, &distance, &direction), 0);
    CBaseTrack *piece = line[0];
    // The piece is preset to a real piece, so a null result shows the call overwrote it.
    loose->GetFrontPosition(&piece, &distance, &direction);
    EXPECT_EQ(piece, nullptr);
    piece = line[0];
    loose->GetRearPosition(&piece, &distance, &direction);
    EXPECT_EQ(piece, nullptr);

    // A wagon whose back axle stands beyond its length: past the chain's rear end.
    std::unique_ptr<CCatalogTrain> odd(
        new CCatalogTrain("odd", {VEHICLE_WAGON, 80.0f, 10.0f, 120.0f, 0.0f, 1, {"w.x"}}));
    // The front stands 80 into line[6], which starts at 6 x 87 = 522.
    CTrain *train = PlaceNew({"53_1"}, line[6], 80.0f, 1, 2);
    t_graph_result result;
    // The odd wagon follows the locomotive as vehicle 1. Its back axle offset of 120 is longer
    // than its length of 80.
    ASSERT_EQ(graph.AddVehicle(train, odd.get(), 1, &result), 1);
    ASSERT_EQ(train->PlaceVehicles(placements), 1);
    double front = 522.0 + 80.0;
    ExpectAt(placements[1].frontAxle, front - 145.0 - 10.0);
    SCOPED_TRACE("the back axle stops at the chain's rear end");
    // The back axle is expected at 602 - 225 = 377, the train's rear end, rather than at 602 - 145
    // - 120 = 337.
    ExpectAt(placements[1].backAxle, front - 145.0 - 80.0);
}

TEST_F(TrainVehiclesTest, PlacedVehiclesPutTheirModelsOnTheirAxles)
{
    LayLine();
    CTrain *train = PlaceNew({"53_1", "12"}, line[3], 50.0f, 1);
    CRailwaySimulation simulation(&graph);
    // PlaceTrains sets each vehicle's world matrix from its placement, which the axle comparison
    // below depends on.
    simulation.PlaceTrains();
    std::vector<CRailwayVehicle *> vehicles = Items(train->GetVehicles());
    for (size_t v = 0; v < vehicles.size(); ++v) {
        float front[3];
        float back[3];
        // The axle points come back in model coordinates. Mapped through the world matrix they
        // must meet the placement's world axles.
        vehicles[v]->GetAxlePoints(front, back);
        float world[3];
        TransformPoint(vehicles[v]->GetWorldMatrix(), front, world);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(world[k], train->GetPlacements()[v].frontAxle[k], 1e-3) << v << " front " << k;
        TransformPoint(vehicles[v]->GetWorldMatrix(), back, world);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(world[k], train->GetPlacements()[v].backAxle[k], 1e-3) << v << " back " << k;
        float product[4][4];
        // The stored inverse has to undo the world matrix, so the product should be the identity.
        MultiplyMatrix(vehicles[v]->GetWorldMatrix(), vehicles[v]->GetInverseWorldMatrix(), product);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(product[r][c], r == c ? 1.0f : 0.0f, 1e-4);
    }
}

// A vehicle on the line seen from straight above its box at a height over it.
TEST_F(TrainVehiclesTest, TheLevelOfDetailFollowsTheDetailLevelAndTheDistance)
{
    LayLine();
    CTrain *train = PlaceNew({"53_1"}, line[2], 50.0f, 1);
    CRailwaySimulation simulation(&graph);
    simulation.PlaceTrains();
    CRailwayVehicle *vehicle = Items(train->GetVehicles())[0];
    // The expected levels: at detail 4 the steps fall between 500 and 2500, at detail 3 between
    // 300 and 2000, at detail 2 it is level 1 up to 800, and at details 1 and 0 it is level 2 at
    // any distance.
    const struct {
        int detailLevel;
        float distance;
        int level;
    } cases[] = {
        {4, 0.0f, 0},   {4, 499.0f, 0}, {4, 501.0f, 1},  {4, 2499.0f, 1}, {4, 2501.0f, 2},
        {3, 299.0f, 0}, {3, 301.0f, 1}, {3, 1999.0f, 1}, {3, 2001.0f, 2}, {2, 0.0f, 1},
        {2, 799.0f, 1}, {2, 801.0f, 2}, {1, 0.0f, 2},    {0, 0.0f, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.detailLevel) + " at " + std::to_string(c.distance));
        // The detail level is global application state, so every case sets its own.
        application.detailLevel = c.detailLevel;
        CCamera camera;
        Above(vehicle, c.distance, &camera);
        int count = 0;
        // Render is called with no planes, so only the camera distance picks the level.
        train->Render(&camera, nullptr, 0, queue.data(), &count);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(queue[0].model, vehicle->GetModel(c.level));
        EXPECT_EQ(queue[0].mesh, vehicle->GetMesh(c.level));
        EXPECT_EQ(queue[0].texture, nullptr);
        // The entry carries the vehicle's world matrix unchanged, compared byte for byte.
        EXPECT_EQ(std::memcmp(queue[0].matrix, vehicle->GetWorldMatrix(), sizeof(queue[0].matrix)), 0);
    }
}

TEST_F(TrainVehiclesTest, ACoarseLevelAVehicleHasNotIsDrawnWithItsFirstModel)
{
    LayLine();
    std::unique_ptr<CCatalogTrain> single(
        new CCatalogTrain("one", {VEHICLE_WAGON, 80.0f, 10.0f, 70.0f, 0.0f, 1, {"w.x"}}));
    CTrain *train = graph.CreateTrain(single.get(), 1);
    t_graph_result result;
    ASSERT_EQ(graph.PlaceTrain(train, line[2], 50.0f, 1, &result), 1);
    CRailwaySimulation(&graph).PlaceTrains();
    // Detail 0 asks for level 2 (see the table above). This vehicle has no level 2, so model 0 has
    // to be drawn.
    application.detailLevel = 0;
    CCamera camera;
    int count = 0;
    train->Render(&camera, nullptr, 0, queue.data(), &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(queue[0].model, Items(train->GetVehicles())[0]->GetModel(0));
    graph.DeleteTrain(train);
}

TEST_F(TrainVehiclesTest, PlanesCullAVehicleWhollyBehindThemAndTheQueuesAreCapped)
{
    LayLine();
    CTrain *train = PlaceNew({"53_1"}, line[2], 50.0f, 1);
    CRailwaySimulation(&graph).PlaceTrains();
    CRailwayVehicle *vehicle = Items(train->GetVehicles())[0];
    // The farthest x of the box in the world.
    float boxMin[3];
    float boxMax[3];
    vehicle->GetMeshBounds(boxMin, boxMax);
    float farthest = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner number choose min or max on x, y and z, so the loop visits
        // all eight corners.
        const float p[3] = {corner & 1 ? boxMax[0] : boxMin[0], corner & 2 ? boxMax[1] : boxMin[1],
                            corner & 4 ? boxMax[2] : boxMin[2]};
        float world[3];
        TransformPoint(vehicle->GetWorldMatrix(), p, world);
        farthest = std::max(farthest, world[0]);
    }
    CCamera camera;
    for (float beyond : {0.04f, 0.06f}) {
        // Inside where x <= farthest + beyond - ... : the plane -x + d >= 0 keeps x <= d.
        const float planes[2][4] = {{0, 1, 0, 1000}, {1, 0, 0, -(farthest + beyond)}};
        int count = 0;
        train->Render(&camera, planes, 2, queue.data(), &count);
        EXPECT_EQ(count, beyond < 0.05f ? 1 : 0) << beyond;
    }

    // Starting two short of the cap, the one vehicle fills kMaxDrawEntries - 2. A second Render
    // then adds nothing, because the last slot is never used by Render.
    int count = kMaxDrawEntries - 2;
    train->Render(&camera, nullptr, 0, queue.data(), &count);
    EXPECT_EQ(count, kMaxDrawEntries - 1);
    train->Render(&camera, nullptr, 0, queue.data(), &count);
    EXPECT_EQ(count, kMaxDrawEntries - 1) << "never the last entry";

    // The animated part: only a model flagged 0x1000, up to the list's last entry.
    count = 0;
    // The model is not yet flagged as an animated part, so nothing is added.
    train->BuildRenderList(0.5f, queue.data(), &count);
    EXPECT_EQ(count, 0);
    CRecordingModel *model = static_cast<CRecordingModel *>(vehicle->GetModel(0));
    model->SetFlagBits(kAnimatedPartFlag);
    model->phase = 0.25f;
    model->heights[0] = 5.0f;
    model->heights[1] = 12.0f;
    // BuildRenderList may use the final slot that Render leaves free. Once the list is full, a
    // repeat call adds nothing.
    count = kMaxDrawEntries - 1;
    train->BuildRenderList(0.5f, queue.data(), &count);
    ASSERT_EQ(count, kMaxDrawEntries);
    train->BuildRenderList(0.5f, queue.data(), &count);
    EXPECT_EQ(count, kMaxDrawEntries);
    const t_draw_entry &part = queue[kMaxDrawEntries - 1];
    EXPECT_EQ(part.model, vehicle->GetModel(0));
    // Turned by time + phase about the vertical, lifted by the part's height, 20 and
    // the bounce.
    float angle = 0.5f + 0.25f;
    // The lift is heights[1] - heights[0] = 7, plus 20, plus the bounce |15 sin 3a|. With a = 0.75
    // the bounce is about 15 x 0.778 ≈ 11.67, giving a lift of about 38.67.
    float lift = 7.0f + 20.0f + std::fabs(std::sin(angle * 3.0f) * 15.0f);
    const float up[3] = {0, lift, 0};
    // The local +z axis turned by a about y gives (-sin a, 0, cos a). Adding the lift lets it be
    // compared with the part's matrix applied to unit z.
    const float ahead[3] = {-std::sin(angle), lift, std::cos(angle)};
    float expected[3];
    float turned[3];
    TransformPoint(vehicle->GetWorldMatrix(), up, expected);
    TransformPoint(vehicle->GetWorldMatrix(), ahead, turned);
    const float unitZ[3] = {0, 0, 1};
    float got[3];
    TransformPoint(part.matrix, unitZ, got);
    for (int k = 0; k < 3; ++k) {
        // The translation column of the part's matrix must hold the world position of the lifted
        // point.
        EXPECT_NEAR(part.matrix[k][3], expected[k], 1e-3) << k;
        EXPECT_NEAR(got[k], turned[k], 1e-3) << k;
    }

    // Nothing of a train on no track.
    graph.DeleteTrain(train);
    CTrain *loose = graph.CreateTrain(graph.FindCatalogTrain("53_1"), 2);
    count = 0;
    loose->Render(&camera, nullptr, 0, queue.data(), &count);
    loose->BuildRenderList(0.5f, queue.data(), &count);
    // Neither Render nor BuildRenderList queues anything for a train that stands on no track.
    EXPECT_EQ(count, 0);
}

}  // namespace
