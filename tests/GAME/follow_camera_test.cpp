// The vehicle-following camera: steering, limits, the four views and smoothing.

#include "game_scene_fixture.h"

#include "GAME/game_campaign.h"

#include "COMMON/camera.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"

#include <cmath>

namespace {

// A plain 3-vector dot product, used for lengths and for a displacement's part along a heading.
float Dot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

class FollowCameraTest : public GameSceneTest {
protected:
    // A module following the first locomotive while the editor's simulation runs.
    CGameCampaign &Following()
    {
        // Following replaces any earlier module and starts the simulation before the follow. Later
        // tests show that the follow ends once the simulation stops.
        m_campaign = std::make_unique<CGameCampaign>(LoadScene(), nullptr);
        t_game_event started = Event(GAMEEVENT_SIMULATION_STARTED, 0.0f);
        m_campaign->OnEvent(&started);
        m_vehicle = Train(0)->GetFirstLocomotive();
        m_campaign->FollowVehicle(m_vehicle);
        return *m_campaign;
    }
    // The event is taken by value so that temporaries can be passed. Its address is used only
    // during OnEvent.
    void Send(CGameCampaign &module, t_game_event event) { module.OnEvent(&event); }
    void SendInput(CGameCampaign &module, t_input_event input)
    {
        t_game_event event = Event(GAMEEVENT_INPUT, 0.0f, &input);
        module.OnEvent(&event);
    }

    std::unique_ptr<CGameCampaign> m_campaign;
    CRailwayVehicle *m_vehicle = nullptr;
};

// From the table: x below 10 or above 1014 yaws at ∓1.75, and y below 10 or above 758 pitches at
// ±0.4. The corner (0, 0) does both. Half a second passes between 10.0 and 10.5. So yaw = 0.5 ×
// rate, and pitch = 0.5 + 0.5 × rate from its starting 0.5.
TEST_F(FollowCameraTest, ThePointerAtAScreenEdgeTurnsTheView)
{
    // The yaw factor is 5 and the pitch factor 1: 5 x 0.35 = 1.75 radians a second.
    struct t_case {
        int x, y;
        float yawRate, pitchRate;
    };
    const t_case cases[] = {
        {5, 384, -1.75f, 0.0f},   {9, 384, -1.75f, 0.0f},  {10, 384, 0.0f, 0.0f},  {1014, 384, 0.0f, 0.0f},
        {1015, 384, 1.75f, 0.0f}, {1019, 384, 1.75f, 0.0f}, {512, 5, 0.0f, 0.4f},  {512, 9, 0.0f, 0.4f},
        {512, 10, 0.0f, 0.0f},    {512, 758, 0.0f, 0.0f},  {512, 759, 0.0f, -0.4f}, {512, 767, 0.0f, -0.4f},
        {0, 0, -1.75f, 0.4f},
    };
    CScene scene;
    CGameCampaign module(&scene, nullptr);
    const float position[3] = {100.0f, 20.0f, 300.0f}, axis[3] = {0.0f, 0.0f, 1.0f};
    for (const t_case &c : cases) {
        // StartFollow restarts the state at 10.0 in each case, so no turn from an earlier case
        // carries over.
        module.StartFollow(10.0f, nullptr);
        m_app.Input().SetMouse(c.x, c.y);
        module.FollowUpdate(10.5f, position, axis, 180.0f);
        EXPECT_NEAR(module.GetFollowState().yaw, 0.5f * c.yawRate, 1e-5f) << c.x << ", " << c.y;
        EXPECT_NEAR(module.GetFollowState().pitch, 0.5f + 0.5f * c.pitchRate, 1e-5f) << c.x << ", " << c.y;
        EXPECT_EQ(module.GetFollowState().lastUpdate, 10.5f);
    }
}

TEST_F(FollowCameraTest, TheDistanceStaysWithin200And2000WhateverTheWheelAndZoomKeysDo)
{
    CGameCampaign &module = Following();
    m_app.Input().SetMouse(512, 384);
    struct t_case {
        int reverse;
        int32_t wheel;
        float distance;  // after the update
    };
    // Trace from distance 1000: wheel 30 clamps to 200 and -30 to 2000. Wheel 3 gives 1700, so
    // each step is 100 and a positive wheel shortens. With reverse_wheel set, 3 gives 2000, -30
    // gives 200, -1 stays 200 and 5 gives 700. Unreversed, 1 gives 600.
    const t_case cases[] = {
        {0, 30, 200.0f},  {0, -30, 2000.0f}, {0, 3, 1700.0f},  {1, 3, 2000.0f},
        {1, -30, 200.0f}, {1, -1, 200.0f},   {1, 5, 700.0f},   {0, 1, 600.0f},
    };
    float time = 1.0f;
    for (const t_case &c : cases) {
        m_app.Config().reverse_wheel = static_cast<uint32_t>(c.reverse);
        t_input_event wheel = Input(INPUT_WHEEL, time);
        wheel.wheel = c.wheel;
        SendInput(module, wheel);
        // Each wheel change is read after an update 0.1 s later.
        Send(module, Event(GAMEEVENT_UPDATE, time += 0.1f));
        EXPECT_FLOAT_EQ(module.GetFollowState().distance, c.distance) << c.reverse << " " << c.wheel;
    }
    // A zoom key held long: the distance grows with itself, up to the limit.
    SendInput(module, Input(INPUT_KEYDOWN, time, DefaultFollowSettings.zoomOutKey));
    for (int i = 0; i < 50; ++i) {
        Send(module, Event(GAMEEVENT_UPDATE, time += 0.5f));
        EXPECT_GE(module.GetFollowState().distance, 200.0f);
        EXPECT_LE(module.GetFollowState().distance, 2000.0f);
    }
    // Exact equality shows that the clamp stores the limit itself, not a value near it.
    EXPECT_EQ(module.GetFollowState().distance, 2000.0f);
    SendInput(module, Input(INPUT_KEYUP, time, DefaultFollowSettings.zoomOutKey));
    SendInput(module, Input(INPUT_KEYDOWN, time, DefaultFollowSettings.zoomInKey));
    for (int i = 0; i < 50; ++i)
        Send(module, Event(GAMEEVENT_UPDATE, time += 0.5f));
    EXPECT_EQ(module.GetFollowState().distance, 200.0f);
}

// For heights 0, 40 and 400 and pitches from -1.6 to 1.6, both raised views must keep eye y at or
// above 0. The raised orbit must also clamp pitch to ±1.52 and aim at height + 180.
TEST_F(FollowCameraTest, TheRaisedViewsNeverPutTheEyeBelowGround)
{
    CScene scene;
    CGameCampaign module(&scene, nullptr);
    const float axis[3] = {1.0f, 0.0f, 0.0f};
    for (float height : {0.0f, 40.0f, 400.0f})
        for (float pitchStart = -1.6f; pitchStart <= 1.6f; pitchStart += 0.1f) {
            const float position[3] = {10.0f, height, -20.0f};
            float eye[3], target[3];
            float distance = 2000.0f, yaw = 0.3f, pitch = pitchStart;
            module.FollowOrbitRaised(0.0f, position, 180.0f, &distance, &yaw, &pitch, eye, target);
            EXPECT_GE(eye[1], 0.0f) << height << " " << pitchStart;
            EXPECT_EQ(target[1], height + 180.0f);
            EXPECT_LE(std::fabs(pitch), 1.52f);
            distance = 2000.0f, pitch = pitchStart;
            module.FollowChaseRaised(0.0f, position, axis, 180.0f, &distance, &yaw, &pitch, eye, target);
            EXPECT_GE(eye[1], 0.0f) << height << " " << pitchStart;
        }
    // High above the ground the eye is lowered by the height the target is raised.
    const float high[3] = {0.0f, 1000.0f, 0.0f};
    float eye[3], target[3], distance = 500.0f, yaw = 0.0f, pitch = 0.0f;
    module.FollowOrbitRaised(0.0f, high, 180.0f, &distance, &yaw, &pitch, eye, target);
    // At pitch 0 and yaw 0 the eye is 500 along -z. Its y is 1000 - 180 = 820, below the target's
    // 1000 + 180 = 1180.
    EXPECT_FLOAT_EQ(eye[1], 820.0f);
    EXPECT_FLOAT_EQ(eye[2], -500.0f);
    EXPECT_FLOAT_EQ(target[1], 1180.0f);
    // The pose is clamped in place.
    distance = 0.2f, pitch = 3.0f;
    module.FollowOrbit(0.0f, high, &distance, &yaw, &pitch, eye, target);
    // The clamp writes its results back through the pointers: distance 0.2 becomes 1, and pitch 3
    // becomes 1.52.
    EXPECT_EQ(distance, 1.0f);
    EXPECT_EQ(pitch, 1.52f);
}

TEST_F(FollowCameraTest, TheChaseViewsLookFromBehindTheVehicle)
{
    CScene scene;
    CGameCampaign module(&scene, nullptr);
    const float position[3] = {300.0f, 10.0f, -200.0f};
    const float headings[][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.6f, 0, 0.8f}};
    for (const auto &heading : headings)
        for (int raised = 0; raised < 2; ++raised) {
            // At distance 1000 and pitch 0.5, every heading must put the eye behind the vehicle
            // along the heading and above it, the same for both views apart from the raised view's
            // 180.
            float eye[3], target[3], distance = 1000.0f, yaw = 0.0f, pitch = 0.5f;
            if (raised)
                module.FollowChaseRaised(0.0f, position, heading, 180.0f, &distance, &yaw, &pitch, eye, target);
            else
                module.FollowChase(0.0f, position, heading, &distance, &yaw, &pitch, eye, target);
            float back[3];
            for (int k = 0; k < 3; ++k)
                back[k] = eye[k] - position[k];
            // 1000 x cos 0.5 behind, 1000 x sin 0.5 above (less the raised view's 180).
            EXPECT_NEAR(Dot(back, heading), -877.58f, 0.05f) << heading[0] << " " << heading[2];
            EXPECT_NEAR(back[1], 479.43f - (raised ? 180.0f : 0.0f), 0.05f);
            EXPECT_NEAR(target[1], position[1] + (raised ? 180.0f : 0.0f), 1e-4f);
        }
    // The orbit ignores the heading: at yaw 0 it looks along +z.
    float eye[3], target[3], distance = 1000.0f, yaw = 0.0f, pitch = 0.5f;
    // At yaw 0 the orbit keeps eye x at the vehicle's x and places the eye 877.58 along -z.
    module.FollowOrbit(0.0f, position, &distance, &yaw, &pitch, eye, target);
    EXPECT_NEAR(eye[2] - position[2], -877.58f, 0.05f);
    EXPECT_NEAR(eye[0], position[0], 1e-3f);
}

TEST_F(FollowCameraTest, UpdatesKeepTheCameraOnTheFollowedVehicle)
{
    CGameCampaign &module = Following();
    m_app.Input().SetMouse(512, 384);
    // After one update with the pointer centred, the eye must be 1000 from the vehicle's world
    // position. The camera must look along the unit vector towards it, and user camera control
    // must be off.
    Send(module, Event(GAMEEVENT_UPDATE, 2.0f));
    EXPECT_EQ(m_app.Modules().IsCameraControlEnabled(), 0);
    const float(*world)[4] = m_vehicle->GetWorldMatrix();
    const float position[3] = {world[0][3], world[1][3], world[2][3]};
    float eye[3], direction[3];
    m_app.Camera().GetCamera().GetPosition(eye);
    m_app.Camera().GetCamera().GetDirection(direction);
    float toVehicle[3];
    for (int k = 0; k < 3; ++k)
        toVehicle[k] = position[k] - eye[k];
    const float length = std::sqrt(Dot(toVehicle, toVehicle));
    EXPECT_NEAR(length, 1000.0f, 0.5f);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(direction[k], toVehicle[k] / length, 1e-3f);

    // The simulation's stop ends the follow and gives the camera back.
    Send(module, Event(GAMEEVENT_SIMULATION_STOPPED, 3.0f));
    EXPECT_EQ(module.GetFollowedVehicle(), nullptr);
    EXPECT_EQ(m_app.Modules().IsCameraControlEnabled(), 1);
    EXPECT_FALSE(module.IsFollowCameraActive());
}

TEST_F(FollowCameraTest, F1ToF4SwitchTheViewOfAFollowAndRestartIt)
{
    CScene scene;
    CGameCampaign idle(&scene, nullptr);
    // A key up of 59 on a module that follows nothing must leave the shared mode at FOLLOW_CHASE.
    SendInput(idle, Input(INPUT_KEYUP, 1.0f, 59));
    EXPECT_EQ(DefaultFollowSettings.mode, FOLLOW_CHASE) << "nothing followed: no switch";

    CGameCampaign &module = Following();
    // The pointer at the left edge turns the yaw and the wheel changes the distance, so that the
    // reset by each key can be seen.
    m_app.Input().SetMouse(5, 384);
    Send(module, Event(GAMEEVENT_UPDATE, 2.0f));
    t_input_event wheel = Input(INPUT_WHEEL, 2.0f);
    wheel.wheel = 2;
    SendInput(module, wheel);
    ASSERT_NE(module.GetFollowState().yaw, 0.0f);
    const int32_t keys[] = {59, 60, 61, 62};
    for (int i = 0; i < 4; ++i) {
        SendInput(module, Input(INPUT_KEYDOWN, 3.0f, keys[i]));
        SendInput(module, Input(INPUT_KEYUP, 3.5f, keys[i]));
        EXPECT_EQ(DefaultFollowSettings.mode, FOLLOW_ORBIT + i);
        EXPECT_EQ(module.GetFollowState().yaw, 0.0f);
        EXPECT_EQ(module.GetFollowState().pitch, 0.5f);
        EXPECT_EQ(module.GetFollowState().distance, 1000.0f);
        EXPECT_EQ(module.GetFollowState().lastUpdate, 3.5f);
        Send(module, Event(GAMEEVENT_UPDATE, 4.0f));
    }
    // Once the simulation has stopped, following is over and the keys switch nothing.
    Send(module, Event(GAMEEVENT_SIMULATION_STOPPED, 5.0f));
    SendInput(module, Input(INPUT_KEYUP, 5.5f, 60));
    EXPECT_EQ(DefaultFollowSettings.mode, FOLLOW_CHASE_RAISED);
}

TEST_F(FollowCameraTest, WhileALevelFollowsATrainTheApplicationLeavesF1ToF4ToIt)
{
    // The local module reports level play. While it follows a vehicle, key 59 must not turn on
    // hotkey help. Without a follow it must.
    struct CLevelModule : CGameCampaign {
        using CGameCampaign::CGameCampaign;
        int IsLevelPlay() override { return 1; }
    } level(LoadScene(), nullptr);
    t_input_event f1 = Input(INPUT_KEYUP, 1.0f, 59);
    level.FollowVehicle(Train(0)->GetFirstLocomotive());
    m_app.Hotkeys().HandleHotkeys(f1);
    EXPECT_FALSE(m_app.Hotkeys().HotkeyHelp());
    level.FollowVehicle(nullptr);
    m_app.Hotkeys().HandleHotkeys(f1);
    EXPECT_TRUE(m_app.Hotkeys().HotkeyHelp());
    // Hotkey help is application state, so it is turned off again for later tests.
    m_app.Hotkeys().SetHotkeyHelp(false);
}

TEST_F(FollowCameraTest, SmoothingAveragesThePointsOfItsWindow)
{
    CScene scene;
    CGameCampaign module(&scene, nullptr);
    module.ResetSmoothing(1.0f);
    struct t_case {
        float time, x, expected;
    };
    // With a 1.0 s window: at 10.0 only 100 is averaged, and at 10.5 the average of 100 and 200 is
    // 150. At 11.0 the average of 100, 200 and 600 is 300. At 11.6 only 600 and 0 remain, which
    // gives 300. At 20.0 only 50 is left.
    const t_case cases[] = {
        {10.0f, 100.0f, 100.0f},  // the first update gives the point itself
        {10.5f, 200.0f, 150.0f},
        {11.0f, 600.0f, 300.0f},  // 10.0 is still within the window
        {11.6f, 0.0f, 300.0f},    // 10.0 and 10.5 have left it
        {20.0f, 50.0f, 50.0f},
    };
    for (const t_case &c : cases) {
        const float position[3] = {c.x, 0.0f, 0.0f};
        float eye[3], target[3], distance = 1000.0f, yaw = 0.0f, pitch = 0.0f;
        module.FollowOrbit(c.time, position, &distance, &yaw, &pitch, eye, target);
        EXPECT_FLOAT_EQ(target[0], c.expected) << c.time;
    }
    // Once smoothing is switched off, the target must equal the position exactly.
    EXPECT_EQ(module.SetSmoothing(0), 1);
    const float position[3] = {7.0f, 0.0f, 0.0f};
    float eye[3], target[3], distance = 1000.0f, yaw = 0.0f, pitch = 0.0f;
    module.FollowOrbit(30.0f, position, &distance, &yaw, &pitch, eye, target);
    EXPECT_EQ(target[0], 7.0f);
}
