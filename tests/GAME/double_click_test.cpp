// The shared handling's double-click: two left presses closer than 0.2 s on open
// ground fly the camera there; over a junction, over the toolbar or in the editor not.

#include "game_scene_fixture.h"

#include "GAME/game_camera.h"
#include "GAME/game_campaign.h"

#include "COMMON/camera.h"
#include "UI/ui_toolbar.h"

#include <cstring>

class DoubleClickTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        m_module = std::make_unique<CGameCampaign>(LoadScene(), nullptr);
        const float eye[3] = {0.0f, 1500.0f, -1500.0f}, target[3] = {0.0f, 0.0f, 0.0f};
        m_app.Camera().GetCamera().LookAt(eye, target, 0.0f);
        m_app.Camera().SetHeightAboveGround(500.0f, 0.0f);
        m_app.Input().SetMouse(512, 384);
        // The time of the last press is shared by every module: a press long ago, on
        // the sky, starts each test afresh.
        m_services.rayDirection[1] = 1.0f;
        Press(-1.0e7f);
        m_services.PointAt(0.0f, 0.0f);
    }

    void Press(float time, int32_t button = 1)
    {
        t_input_event input = Input(INPUT_BUTTONDOWN, time, button);
        t_game_event event = Event(GAMEEVENT_INPUT, 0.0f, &input);
        m_module->OnEvent(&event);
    }
    // Whether the press starts a four-second flight.
    bool PressFlies(float time, int32_t button = 1)
    {
        const std::vector<t_camera_key> before = CGameCamera::Keys();
        Press(time, button);
        const std::vector<t_camera_key> &after = CGameCamera::Keys();
        const bool changed =
            after.size() != before.size() ||
            (!after.empty() && std::memcmp(after.data(), before.data(), after.size() * sizeof(t_camera_key)) != 0);
        if (changed) {
            EXPECT_EQ(after.back().time, time + 4.0f);
        }
        return changed;
    }
    // Whether the second of two left presses flies. Every pair is pressed long after
    // the others, as the time of the last press is shared by all modules.
    bool Flies(float first, float second)
    {
        Press(first);
        return PressFlies(second);
    }

    std::unique_ptr<CGameCampaign> m_module;
};

TEST_F(DoubleClickTest, TwoPressesCloserThanATwoHundredthOfASecondOnTheGroundFlyThere)
{
    m_services.PointAt(600.0f, 500.0f);
    EXPECT_TRUE(Flies(10.0f, 10.19f));
    // The flight ends above the point clicked, and then stops moving the camera.
    const t_camera_key rest = CGameCamera::Keys().back();
    t_game_event update = Event(GAMEEVENT_UPDATE, 14.19f);
    m_module->OnEvent(&update);
    float eye[3];
    m_app.Camera().GetCamera().GetPosition(eye);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(eye[k], rest.position[k], 0.01f);
    EXPECT_NEAR(eye[0], 600.0f, 260.0f);
    EXPECT_NEAR(eye[2], 500.0f, 260.0f);
    const float moved[3] = {1.0f, 2000.0f, 3.0f};
    m_app.Camera().GetCamera().SetPosition(moved);
    update = Event(GAMEEVENT_UPDATE, 14.3f);
    m_module->OnEvent(&update);
    update = Event(GAMEEVENT_UPDATE, 14.4f);
    m_module->OnEvent(&update);
    m_app.Camera().GetCamera().GetPosition(eye);
    EXPECT_EQ(eye[1], 2000.0f) << "the flight is over";

    EXPECT_FALSE(Flies(20.0f, 1.0e6f)) << "one press alone";
    EXPECT_FALSE(Flies(1.0f, 1.2f)) << "0.2 s apart";
    EXPECT_TRUE(Flies(30.0f, 30.1f));
}

TEST_F(DoubleClickTest, AFlightEndsWithTheSceneItStartedOver)
{
    m_services.PointAt(600.0f, 500.0f);
    ASSERT_TRUE(Flies(40.0f, 40.1f));
    CScene *scene = m_app.Modules().GetCurrentScene();
    m_app.Modules().SetCurrentScene(nullptr);  // as a level's scene goes
    const float parked[3] = {1.0f, 2000.0f, 3.0f};
    m_app.Camera().GetCamera().SetPosition(parked);
    t_game_event update = Event(GAMEEVENT_UPDATE, 41.0f);
    m_module->OnEvent(&update);
    m_app.Modules().SetCurrentScene(scene);
    update = Event(GAMEEVENT_UPDATE, 42.0f);
    m_module->OnEvent(&update);
    float eye[3];
    m_app.Camera().GetCamera().GetPosition(eye);
    EXPECT_EQ(eye[1], 2000.0f) << "the flight ended with its scene";
}

TEST_F(DoubleClickTest, NoFlightOverAJunctionAtEitherTrackLevel)
{
    m_services.PointAt(120.0f, 0.0f);  // the point at track level 10
    EXPECT_FALSE(Flies(10.0f, 10.1f));
    m_services.PointAt(-960.0f, 1000.0f);  // the point at track level 305
    EXPECT_FALSE(Flies(20.0f, 20.1f));
    m_services.PointAt(-500.0f, 600.0f);  // away from it
    EXPECT_TRUE(Flies(30.0f, 30.1f));
}

TEST_F(DoubleClickTest, NoFlightOverTheToolbarInTheEditorOrWithOtherButtons)
{
    m_services.PointAt(600.0f, 500.0f);
    CUIToolbar toolbar(5, 0, nullptr, "Panel");
    toolbar.SetRect(400, 300, 300, 200);
    toolbar.SetActive(1);
    m_app.Modules().SetActiveToolbar(&toolbar);
    // An empty toolbar lays itself out 100 wide and 70 high, centred on x 512.
    m_app.Input().SetMouse(512, 330);
    EXPECT_FALSE(Flies(10.0f, 10.1f)) << "over the toolbar";
    m_app.Input().SetMouse(100, 100);
    EXPECT_TRUE(Flies(20.0f, 20.1f)) << "beside the toolbar";
    m_app.Modules().SetActiveToolbar(nullptr);

    Press(30.0f, 2);
    EXPECT_FALSE(PressFlies(30.1f)) << "a right press before";
    EXPECT_FALSE(PressFlies(30.2f, 2)) << "a right press after";
    EXPECT_FALSE(PressFlies(30.3f, 4)) << "a middle press after";

    m_app.CommandLine().editor = 1;
    EXPECT_FALSE(Flies(70.0f, 70.1f)) << "editor mode";
}
