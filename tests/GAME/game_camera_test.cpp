// The game camera's paths: ends, continuation, angles and the fly-to's resting place.

#include "bare_app_fixture.h"

#include "GAME/game_camera.h"

#include "COMMON/camera.h"
#include "platform/win/crt_rand.h"

#include <cmath>
#include <random>

namespace {

constexpr float kPi = 3.14159265f;

// Aims a camera from eye at target through LookAt with a last argument of zero; it is used both on
// the application's camera and on local cameras.
void Place(CCamera &camera, const float eye[3], const float target[3])
{
    camera.LookAt(eye, target, 0.0f);
}

// Checks the three components one by one, and names the quantity and the index k on failure so a
// miss shows which axis drifted.
void ExpectNear3(const float *a, const float *b, float tolerance, const char *what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], tolerance) << what << " " << k;
}

}  // namespace

// Before each test, the application camera stands at (0, 500, -1000) looking at the origin. The
// CRT random seed is reset to 1 both before and after, so any random choice made by CGameCamera
// repeats on each run and does not carry into later tests.
class GameCameraTest : public BareAppTest {
protected:
    void SetUp() override
    {
        const float eye[3] = {0.0f, 500.0f, -1000.0f}, target[3] = {0.0f, 0.0f, 0.0f};
        Place(AppCamera(), eye, target);
        platform::CrtSrand(1);
    }
    void TearDown() override { platform::CrtSrand(1); }

    // The path keys are read through the static CGameCamera::Keys(), so they do not belong to this
    // instance. Each test therefore starts its paths at times of its own (10, 1000, 2010 and up,
    // 3010 and up).
    CGameCamera m_camera;
};

// MoveTo at time 10 with duration 2 gives two keys, at 10 and 12. Update places the camera and
// returns 1 only inside [10, 12]. IsPathDone is 1 both before the path (9.99) and after it
// (12.001), and 0 inside it (11).
TEST_F(GameCameraTest, UpdateHoldsTheCameraOnThePathUpToItsLastKeyAndNoLonger)
{
    const float position[3] = {100.0f, 300.0f, 200.0f}, angles[3] = {0.5f, 0.2f, 0.0f};
    m_camera.MoveTo(10.0f, position, angles, 2.0f);
    ASSERT_EQ(CGameCamera::Keys().size(), 2u);

    CCamera camera;
    EXPECT_EQ(m_camera.Update(9.99f, &camera), 0);
    EXPECT_EQ(m_camera.IsPathDone(9.99f), 1);
    EXPECT_EQ(m_camera.IsPathDone(11.0f), 0);
    EXPECT_EQ(m_camera.Update(12.0f, &camera), 1);
    // At 12.0, the last key time, the camera read back through GetCameraState must hold the target
    // position and angles.
    float placed[3], read[3];
    CGameCamera::GetCameraState(&camera, placed, read);
    ExpectNear3(placed, position, 0.01f, "position");
    ExpectNear3(read, angles, 0.0001f, "angles");
    EXPECT_EQ(m_camera.Update(12.001f, &camera), 0);
    EXPECT_EQ(m_camera.IsPathDone(12.001f), 1);
}

// Position and angles come from Evaluate with a second argument of 0, and their rates of change
// with 1. A new FlyTo at a switch time must leave all three continuous. The velocity tolerance of
// 0.5 is looser than the 0.01 used for position.
TEST_F(GameCameraTest, AFlyToStartedMidFlightKeepsPositionAndVelocity)
{
    // Sets the height above ground that the rest point is derived from. For the first target at
    // height 20, the rest height is 20 + 400 - 1 = 419, by the rule of the test below.
    m_app.Camera().SetHeightAboveGround(400.0f, 0.0f);
    const float first[3] = {800.0f, 20.0f, 600.0f}, second[3] = {-700.0f, 60.0f, 900.0f};
    // The key list is shared: every test flies at times of its own.
    m_camera.FlyTo(nullptr, 1000.0f, &AppCamera(), first, 4.0f);
    // The switches fall 0.7, 2.0 and 3.4 seconds into a 4-second flight: early, at the middle key
    // (start + 2), and late.
    for (float switchTime : {1000.7f, 1002.0f, 1003.4f}) {
        float before[3], beforeAngles[3], rate[3], angleRate[3];
        ASSERT_EQ(m_camera.Evaluate(switchTime, 0, before, beforeAngles), 0);
        ASSERT_EQ(m_camera.Evaluate(switchTime, 1, rate, angleRate), 0);
        m_camera.FlyTo(nullptr, switchTime, &AppCamera(), second, 4.0f);
        float after[3], afterAngles[3], afterRate[3], afterAngleRate[3];
        ASSERT_EQ(m_camera.Evaluate(switchTime, 0, after, afterAngles), 0);
        ASSERT_EQ(m_camera.Evaluate(switchTime, 1, afterRate, afterAngleRate), 0);
        ExpectNear3(after, before, 0.01f, "position");
        ExpectNear3(afterRate, rate, 0.5f, "velocity");
        ExpectNear3(afterAngleRate, angleRate, 0.001f, "turning rate");
        // A moment later the camera has moved on by about the velocity it had.
        float later[3], laterAngles[3];
        // 0.01 s later the position must have moved by about 0.01 times the velocity. The
        // tolerance is 0.05 plus a tenth of the expected step; a rate of 300 gives a step of 3 and
        // a tolerance of 0.35.
        ASSERT_EQ(m_camera.Evaluate(switchTime + 0.01f, 0, later, laterAngles), 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(later[k] - after[k], 0.01f * rate[k], 0.05f + 0.1f * std::fabs(0.01f * rate[k])) << k;
        // The next switch continues the second flight.
        m_camera.FlyTo(nullptr, switchTime, &AppCamera(), first, 4.0f);
    }
}

// Each case sets the application camera to the yaw "from" and then moves to "to". From 3 to -3,
// the direct difference is -6, but the short way is about +0.28 through the ±pi seam.
TEST_F(GameCameraTest, AnglesAcrossHalfATurnTurnTheShortWay)
{
    struct t_case {
        float from, to;
    };
    float start = 2000.0f;
    for (const t_case &c : {t_case{3.0f, -3.0f}, t_case{-3.0f, 3.0f}, t_case{2.5f, -2.0f}}) {
        // Starts of 2010, 2020 and 2030 keep the cases apart on the shared key list.
        start += 10.0f;
        const float position[3] = {0.0f, 500.0f, 0.0f}, from[3] = {c.from, 0.1f, 0.0f}, to[3] = {c.to, 0.1f, 0.0f};
        // The test relies on MoveTo starting its path from the application camera's current state,
        // so the first key carries the yaw "from".
        CGameCamera::SetCameraFromAngles(position, from, &AppCamera());
        m_camera.MoveTo(start, position, to, 1.0f);
        // The whole turn is less than half a turn, through +-pi.
        const float turn = CGameCamera::Keys()[1].angles[0] - CGameCamera::Keys()[0].angles[0];
        EXPECT_LT(std::fabs(turn), kPi) << c.from << " to " << c.to;
        float middle[3], angles[3];
        ASSERT_EQ(m_camera.Evaluate(start + 0.5f, 0, middle, angles), 0);
        // std::remainder wraps the yaw into [-pi, pi]. A magnitude above 2 halfway through means
        // the camera crossed near ±pi, not near 0, where a naive average of 3 and -3 would land.
        // From 2.5 to -2.0, the middle is about 3.39, which wraps to -2.89.
        EXPECT_GT(std::fabs(std::remainder(angles[0], 2.0f * kPi)), 2.0f) << c.from << " to " << c.to;
    }
}

TEST_F(GameCameraTest, AnglesRoundTripThroughTheCamera)
{
    // A fixed seed makes the 200 cases the same on each run. Yaw and roll stay within ±3.1 and
    // pitch within ±1.5, short of the ±pi seam and of a quarter turn.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> turn(-3.1f, 3.1f), tilt(-1.5f, 1.5f);
    for (int i = 0; i < 200; ++i) {
        const float position[3] = {1.0f, 2.0f, 3.0f}, angles[3] = {turn(random), tilt(random), turn(random)};
        CCamera camera;
        CGameCamera::SetCameraFromAngles(position, angles, &camera);
        float read[3], place[3];
        CGameCamera::GetCameraState(&camera, place, read);
        ExpectNear3(read, angles, 0.001f, "angles");
        // A tolerance of zero: the position must come back exactly as given.
        ExpectNear3(place, position, 0.0f, "position");
    }
    // A camera looking anywhere: its orientation comes back from its angles.
    for (int i = 0; i < 200; ++i) {
        const float eye[3] = {turn(random) * 100.0f, tilt(random) * 100.0f, turn(random) * 100.0f};
        const float target[3] = {turn(random) * 100.0f, tilt(random) * 100.0f, turn(random) * 100.0f};
        CCamera looking, rebuilt;
        Place(looking, eye, target);
        float angles[3];
        CGameCamera::AnglesForLookAt(eye, target, angles);
        CGameCamera::SetCameraFromAngles(eye, angles, &rebuilt);
        // The full 3×3 orientations are compared instead of angles, because the look-at camera has
        // no angles of its own to compare with.
        float a[9], b[9];
        looking.GetOrientation(a);
        rebuilt.GetOrientation(b);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(a[k], b[k], 0.001f) << i << " element " << k;
    }
}

// The orientation puts values just past ±1 where a quarter-turn pitch would put ±1. Reading it
// back must give finite angles and a pitch of magnitude pi/2, with 1.0 exactly as the control
// case.
TEST_F(GameCameraTest, AnOrientationSlightlyPastUprightGivesAnglesNotNaN)
{
    for (float sine : {1.0f + 1e-7f, -1.0f - 1e-7f, 1.0f}) {
        const float position[3] = {0.0f, 0.0f, 0.0f};
        const float orientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, sine, 0.0f, -sine, 0.0f};
        CCamera camera;
        camera.Set(position, orientation);
        float place[3], angles[3];
        CGameCamera::GetCameraState(&camera, place, angles);
        for (float angle : angles)
            EXPECT_TRUE(std::isfinite(angle)) << sine;
        EXPECT_NEAR(std::fabs(angles[1]), kPi / 2.0f, 0.001f);
    }
}

// The rest height is min(target height + h - 1, 1500): 50 + 300 - 1 = 349, 0 + 800 - 1 = 799, and
// both 1599 and 1899 are capped to 1500. A 4-second flight has three keys, with the middle one at
// start + 2.
TEST_F(GameCameraTest, AFlyToComesToRestOneUnitBelowTheFormerHeightAboveTheGroundAtMost1500)
{
    struct t_case {
        float heightAboveGround, targetHeight, restHeight;
    };
    const t_case cases[] = {
        {300.0f, 50.0f, 349.0f},    // target height + h - 1
        {800.0f, 0.0f, 799.0f},
        {1400.0f, 200.0f, 1500.0f},  // capped
        {2000.0f, -100.0f, 1500.0f},
    };
    float start = 3000.0f;
    for (const t_case &c : cases) {
        start += 10.0f;
        m_app.Camera().SetHeightAboveGround(c.heightAboveGround, 0.0f);
        const float target[3] = {300.0f, c.targetHeight, 400.0f};
        m_camera.FlyTo(nullptr, start, &AppCamera(), target, 4.0f);
        ASSERT_EQ(CGameCamera::Keys().size(), 3u);
        EXPECT_EQ(CGameCamera::Keys()[1].time, start + 2.0f);
        CCamera camera;
        // start + 4 is the flight's last key time, so Update still places the camera.
        ASSERT_EQ(m_camera.Update(start + 4.0f, &camera), 1);
        float rest[3];
        camera.GetPosition(rest);
        EXPECT_NEAR(rest[1], c.restHeight, 0.01f) << c.heightAboveGround;
        // Half the height above the ground away from the target, on the camera's side.
        float eye[3], away[3];
        AppCamera().GetPosition(eye);
        for (int k = 0; k < 3; ++k)
            away[k] = eye[k] - target[k];
        // The offset is h/2 along the unit vector from the target to the eye. Its length includes
        // the vertical part, so only the x and z shares of h/2 land horizontally.
        const float length = std::sqrt(away[0] * away[0] + away[1] * away[1] + away[2] * away[2]);
        EXPECT_NEAR(rest[0], target[0] + c.heightAboveGround / 2.0f * away[0] / length, 0.01f);
        EXPECT_NEAR(rest[2], target[2] + c.heightAboveGround / 2.0f * away[2] / length, 0.01f);
        // Looking at the target.
        float direction[3];
        // The camera's direction at rest must equal the unit vector from the rest point to the
        // target.
        camera.GetDirection(direction);
        float toTarget[3];
        for (int k = 0; k < 3; ++k)
            toTarget[k] = target[k] - rest[k];
        const float toLength = std::sqrt(toTarget[0] * toTarget[0] + toTarget[1] * toTarget[1] + toTarget[2] * toTarget[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(direction[k], toTarget[k] / toLength, 0.001f);
    }
}

// EXPECT_EXIT runs each call in a child process. A zero duration for MoveTo or FlyTo, and the
// TourFlight call with the arguments given, must each end that process with exit code 255.
TEST_F(GameCameraTest, ADurationOrStepOfZeroIsAProgrammingError)
{
    const float position[3] = {0.0f, 500.0f, 0.0f}, angles[3] = {};
    EXPECT_EXIT(m_camera.MoveTo(0.0f, position, angles, 0.0f), ::testing::ExitedWithCode(255), "");
    EXPECT_EXIT(m_camera.FlyTo(nullptr, 0.0f, &AppCamera(), position, 0.0f), ::testing::ExitedWithCode(255), "");
    EXPECT_EXIT(m_camera.TourFlight(nullptr, 0.0f, &AppCamera(), position, -1.0f, -300.0f),
                ::testing::ExitedWithCode(255), "");
}
