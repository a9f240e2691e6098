// The camera tour: its stops in a circle, the flight toward each, markers and flags.

#include "game_scene_fixture.h"

#include "GAME/game_splinecam.h"

#include "COMMON/camera.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"

#include <cmath>

namespace {

// Compares the three coordinates to within a thousandth and names the index that differs.
void ExpectPoint(const float *actual, const float *expected, const char *what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], 0.001f) << what << " " << k;
}

}  // namespace

class SplineCamTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        LoadScene();
        // The tour is built on the scene after LoadScene. The camera then looks at the origin from
        // 800 up and 2000 back, giving flights a known start.
        m_tour = std::make_unique<CSplineCam>(m_scene.get());
        const float eye[3] = {0.0f, 800.0f, -2000.0f}, target[3] = {0.0f, 0.0f, 0.0f};
        m_app.Camera().GetCamera().LookAt(eye, target, 0.0f);
        // This first scenery model is the house that the circle test expects at (100, 5, -200).
        m_house = FirstNode(m_scene->GetSceneryModels())->item;
    }
    void TearDown() override
    {
        // Reset before the base TearDown, so the tour goes before the scene it was built on.
        m_tour.reset();
        GameSceneTest::TearDown();
    }

    // Where the current stop is now.
    std::vector<float> StopPoint()
    {
        // Filled with -1, so a call that writes nothing shows as -1, which the cleared-tour test
        // relies on.
        std::vector<float> point(3, -1.0f);
        m_tour->GetStopPoint(point.data());
        return point;
    }

    std::unique_ptr<CSplineCam> m_tour;
    CSceneModel *m_house = nullptr;
};

TEST_F(SplineCamTest, AOneStopTourFliesToItsStopEveryTime)
{
    const float point[3] = {400.0f, 20.0f, 300.0f};
    m_tour->AddPointStop(point, 2.0f, 0.0f);
    for (float time : {100.0f, 200.0f}) {
        m_tour->NextStop(time);
        ExpectPoint(StopPoint().data(), point, "stop");
        // Three keys two seconds apart from a thousandth before the time; the last
        // 1000 from the stop and 1300 above it, looking at it.
        const std::vector<t_camera_key> &keys = CGameCamera::Keys();
        ASSERT_EQ(keys.size(), 4u);
        EXPECT_FLOAT_EQ(keys[0].time, time - 0.001f);
        // keys[3] comes 6 seconds after keys[0], three 2-second intervals: at time 100 the keys
        // span 99.999 to 105.999.
        EXPECT_FLOAT_EQ(keys[3].time, time - 0.001f + 6.0f);
        EXPECT_FLOAT_EQ(keys[3].position[1], point[1] + 1300.0f);
        const float dx = keys[3].position[0] - point[0], dz = keys[3].position[2] - point[2];
        // The distance is horizontal only, in x and z, so any direction around the stop passes.
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 1000.0f, 0.01f);
        EXPECT_EQ(m_tour->IsFlightDone(time + 3.0f), 0);
        // The flight is still going 3 seconds in and has ended by 6, past the last key at 5.999.
        EXPECT_EQ(m_tour->IsFlightDone(time + 6.0f), 1);
    }
}

TEST_F(SplineCamTest, TheStopsFollowEachOtherInACircle)
{
    CTrain *train = Train(1);
    const float point[3] = {-300.0f, 0.0f, 900.0f};
    m_tour->AddPointStop(point, 1.0f, 0.0f);
    m_tour->AddObjectStop(m_house, 1.0f, 0.0f);
    m_tour->AddTrainStop(train, 1.0f, 0.0f);
    m_tour->AddTrainStop(Train(2), 1.0f, 0.0f);  // wagons only: no stop
    EXPECT_EQ(m_tour->GetStopCount(), 3);

    // The locomotive's position is the translation held in column 3 of rows 0 to 2 of its world
    // matrix.
    const float(*world)[4] = train->GetFirstLocomotive()->GetWorldMatrix();
    const float locomotive[3] = {world[0][3], world[1][3], world[2][3]};
    const float house[3] = {100.0f, 5.0f, -200.0f};
    // Five NextStop calls over three stops, so after the train the tour comes back to the point
    // and then the house.
    const float *expected[] = {point, house, locomotive, point, house};
    float time = 10.0f;
    for (const float *stop : expected) {
        m_tour->NextStop(time += 10.0f);
        ExpectPoint(StopPoint().data(), stop, "stop");
    }
}

TEST_F(SplineCamTest, MarkersFloatAboveTheStopAndTrainsAndObjectsGiveTheirFlags)
{
    float marker[3] = {-1, -1, -1};
    m_tour->GetMarkerPoint(marker);
    EXPECT_EQ(marker[1], -1.0f) << "no current stop";
    EXPECT_EQ(m_tour->GetStopFlags(), 0);

    // Gives the house the flag word 0x24 that its stop is expected to report.
    m_scene->SetObjectFlags(m_house, 0x24, 0xFFFFFFFF);
    const float point[3] = {10.0f, 20.0f, 30.0f};
    m_tour->AddPointStop(point, 1.0f, 0.0f);
    m_tour->AddObjectStop(m_house, 1.0f, 0.0f);
    m_tour->AddTrainStop(Train(0), 1.0f, 0.0f);
    // These two behaviour bits together make the 6 expected for the train. They are set after the
    // stop is added and are still reported.
    Train(0)->SetBehaviour(kTrainObeysStops | kTrainSetsPoints);
    struct t_case {
        float lift;
        int flags;
    };
    // A point has no flags; the object gives its flag word, the train its behaviour.
    const t_case cases[] = {{100.0f, 0}, {200.0f, 0x24}, {100.0f, 6}};
    float time = 0.0f;
    for (const t_case &c : cases) {
        m_tour->NextStop(time += 10.0f);
        const std::vector<float> stop = StopPoint();
        m_tour->GetMarkerPoint(marker);
        // The marker keeps the stop's x and rises by the case's lift: 100 over the point and the
        // train, 200 over the object.
        EXPECT_FLOAT_EQ(marker[1], stop[1] + c.lift);
        EXPECT_EQ(marker[0], stop[0]);
        EXPECT_EQ(m_tour->GetStopFlags(), c.flags);
    }
}

TEST_F(SplineCamTest, OnlyAnActiveTourMovesTheCamera)
{
    const float point[3] = {400.0f, 20.0f, 300.0f};
    m_tour->AddPointStop(point, 1.0f, 0.0f);
    m_tour->NextStop(50.0f);
    float before[3], after[3];
    m_app.Camera().GetCamera().GetPosition(before);
    // At 51.5, 1.5 seconds into the flight begun at 50, the camera would already be off its start
    // if the tour moved it.
    t_game_event update = Event(GAMEEVENT_UPDATE, 51.5f);
    m_tour->Update(&update);
    m_app.Camera().GetCamera().GetPosition(after);
    ExpectPoint(after, before, "inactive");

    m_tour->SetActive(1);
    // The same update moves the camera only after SetActive(1).
    m_tour->Update(&update);
    m_app.Camera().GetCamera().GetPosition(after);
    EXPECT_GT(std::fabs(after[1] - before[1]) + std::fabs(after[0] - before[0]), 1.0f);

    // Clear empties the stops and also makes the tour inactive.
    m_tour->Clear();
    EXPECT_EQ(m_tour->GetStopCount(), 0);
    EXPECT_EQ(m_tour->IsActive(), 0);
    m_tour->NextStop(60.0f);  // nothing to fly to
    EXPECT_EQ(StopPoint()[0], -1.0f);
}

TEST_F(SplineCamTest, ATourNeedsAScene)
{
    // A null scene ends the process with exit code 255, so the check runs as a death test.
    EXPECT_EXIT(CSplineCam tour(nullptr), ::testing::ExitedWithCode(255), "");
}
