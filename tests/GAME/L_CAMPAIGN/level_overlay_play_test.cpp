// What level play draws over the world in a played level, frame by frame: the intro
// hint line and the arrow over the tour's target, and the bobbing marker over a train
// the pointer rests on.

#include "level_fixture.h"
#include "level_play_fixture.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_saves.h"

#include "MAIN/text_menu.h"
#include "SCENE/MODEL/scene_model.h"

#include <cmath>

namespace {

const char kHint[] = "Right mouse button = next target, left mouse button = start game, M = map";
// The ray device with its 2D drawer swapped for one that writes its texts down.
class CTextRecordingDevice : public CRayDevice {
public:
    using CRayDevice::CRayDevice;
    CGFX2D *GetGFX2D() override { return recording ? recording : CRayDevice::GetGFX2D(); }

    CGFX2D *recording = nullptr;
};

class OverlayPlayTest : public LevelPlayTest {
protected:
    OverlayPlayTest() : m_textDevice(m_services) {}

    void SetUp() override
    {
        LevelPlayTest::SetUp();
        ASSERT_EQ(m_textDevice.Init(64, 64, 2, 0x88E, nullptr), 1);
        g_RendDevice = &m_textDevice;
        m_app.SetDevice(&m_textDevice);
        m_gfx = std::make_unique<CFixedWidthGFX2D>(&m_textDevice, 10.0f);
        m_gfx->UpdateScale();
        m_textDevice.recording = m_gfx.get();
    }
    void TearDown() override
    {
        LevelPlayTest::TearDown();
        m_textDevice.recording = nullptr;
    }

    // One step whose frame is watched: whether the hint line was drawn, and where the
    // vertical arrow stands (y kNowhere when it was not drawn).
    struct t_frame {
        const t_drawn_text *hint;
        float arrow[3];
    };
    t_frame WatchedStep()
    {
        CSceneModel *arrow = LevelScene()->GetMarkerModel(kMarkerVerticalArrow);
        const float away[4][4] = {
            {1.0f, 0.0f, 0.0f, kNowhere}, {0.0f, 1.0f, 0.0f, kNowhere}, {0.0f, 0.0f, 1.0f, kNowhere}, {0, 0, 0, 1}};
        arrow->SetMatrix(away, 0);
        m_gfx->texts.clear();
        Step();
        t_frame frame = {nullptr, {}};
        for (const t_drawn_text &text : m_gfx->texts)
            if (text.text == kHint)
                frame.hint = &text;
        for (int k = 0; k < 3; ++k)
            frame.arrow[k] = arrow->GetRenderMatrix()[k][3];
        return frame;
    }
    static bool Drawn(const t_frame &frame) { return frame.arrow[1] != kNowhere; }
    // The pointer moved over the train's first vehicle and rests there.
    void RestPointerOn(int32_t id)
    {
        const float(*world)[4] = FirstNode(Train(id)->GetVehicles())->item->GetWorldMatrix();
        m_services.PointAt(world[0][3], world[2][3]);
        t_input_event event = {};
        event.type = INPUT_MOUSEMOVE;
        event.x = 300;
        event.y = 300;
        m_input.events.push_back(event);
        Step();
        Step();
    }
    bool IntroShowing() { return m_level->GetIntroTour()->IsIntroFlagSet(); }

    CTextRecordingDevice m_textDevice;
    std::unique_ptr<CFixedWidthGFX2D> m_gfx;
};

TEST_F(OverlayPlayTest, TheIntroHintShowsWhileTheTourRunsAndTheLevelIsNotStopped)
{
    std::vector<CBaseTrack *> line = LayLine(8);
    TrainToSave(1, line[3], 40.0f);
    SaveLevel({});
    Play();
    ASSERT_TRUE(IntroShowing());

    t_frame frame = WatchedStep();
    ASSERT_NE(frame.hint, nullptr);
    EXPECT_FLOAT_EQ(frame.hint->y, 740.0f);
    EXPECT_FLOAT_EQ(frame.hint->gw, 20.0f);
    EXPECT_FLOAT_EQ(frame.hint->gh, 25.0f);
    EXPECT_FLOAT_EQ(frame.hint->x, (1024.0f - 10.0f * static_cast<float>(strlen(kHint))) / 2.0f) << "centred";
    ASSERT_TRUE(Drawn(frame)) << "the arrow over the target the camera flies to";
    const float(*world)[4] = FirstNode(Train(1)->GetVehicles())->item->GetWorldMatrix();
    EXPECT_NEAR(frame.arrow[0], world[0][3], 200.0f);
    EXPECT_NEAR(frame.arrow[2], world[2][3], 200.0f);
    EXPECT_GT(frame.arrow[1], world[1][3]);

    // Stopped under the load menu: neither.
    Step();
    t_input_event key = {};
    key.type = INPUT_KEYDOWN;
    key.scan = kScanF6;
    m_input.events.push_back(key);
    Step();
    ASSERT_NE(m_level->GetSaves()->GetLoadMenu(), nullptr);
    ASSERT_EQ(m_level->IsStopped(), 1);
    frame = WatchedStep();
    EXPECT_EQ(frame.hint, nullptr) << "stopped";
    EXPECT_FALSE(Drawn(frame)) << "stopped";
    m_level->GetSaves()->AnswerLoadMenu(m_level->GetSaves()->GetLoadMenu()->GetCount() - 1);
    ASSERT_EQ(m_level->IsStopped(), 0);
    EXPECT_NE(WatchedStep().hint, nullptr) << "the game continues with the tour";

    // Once the camera has reached its target the arrow goes; the hint stays.
    ASSERT_TRUE(RunUntil(30.0, [&] { return !Drawn(WatchedStep()); }));
    EXPECT_NE(WatchedStep().hint, nullptr);

    // The game starts: once the tour is over, neither.
    StartGame();
    ASSERT_TRUE(RunUntil(30.0, [&] { return !IntroShowing(); }));
    frame = WatchedStep();
    EXPECT_EQ(frame.hint, nullptr);
    EXPECT_FALSE(Drawn(frame));
}

TEST_F(OverlayPlayTest, ATrainThePointerRestsOnIsMarkedForFourSecondsWhileItStands)
{
    std::vector<CBaseTrack *> line = LayLine(10);
    TrainToSave(1, line[3], 40.0f);
    SaveLevel({});
    Play();
    StartGame();
    ASSERT_TRUE(RunUntil(30.0, [&] { return !IntroShowing(); }));
    ASSERT_FALSE(Drawn(WatchedStep())) << "nothing picked yet";

    RestPointerOn(1);
    ASSERT_EQ(m_level->GetPickedTrain(), Train(1));
    const float pickTime = m_level->GetPickTime();
    const float(*world)[4] = FirstNode(Train(1)->GetVehicles())->item->GetWorldMatrix();
    // 100 over the first vehicle, bobbing by 30 sin(3 t), with the arrow's own bob.
    auto expectedY = [&](float t) {
        return world[1][3] + 100.0f + 30.0f * std::sin(3.0f * t) + std::fabs(std::sin(3.0f * t) * 15.0f);
    };
    for (int frameIndex = 0; frameIndex < 4; ++frameIndex) {
        const t_frame frame = WatchedStep();
        ASSERT_TRUE(Drawn(frame)) << frameIndex;
        EXPECT_NEAR(frame.arrow[0], world[0][3], 0.01f);
        EXPECT_NEAR(frame.arrow[2], world[2][3], 0.01f);
        EXPECT_NEAR(frame.arrow[1], expectedY(Now()), 0.01f) << "at " << Now();
    }
    // Drawn up to 4 s after the pick, not after.
    RunFor(pickTime + 4.0f - kStep - Now());
    EXPECT_FLOAT_EQ(Now() + static_cast<float>(kStep), pickTime + 4.0f);
    EXPECT_TRUE(Drawn(WatchedStep())) << "4 s after the pick";
    EXPECT_FALSE(Drawn(WatchedStep())) << "4.125 s after the pick";

    // A running train is not marked.
    ClickTrain(1);
    ASSERT_EQ(Train(1)->IsRunning(), 1);
    RestPointerOn(1);
    ASSERT_EQ(m_level->GetPickedTrain(), Train(1));
    EXPECT_FALSE(Drawn(WatchedStep())) << "running";
}

}  // namespace
