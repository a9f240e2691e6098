#include "app_doubles.h"

#include "MAIN/text_menu.h"

#include "SOUND/music_player.h"
#include "support/captured_log.h"
#include "UI/ui_base.h"

#include <algorithm>
#include <cmath>

namespace {

using MainLoop = AppTest;

TEST_F(MainLoop, FirstStepAtTimeZeroIsTheZeroStep)
{
    m_app.Modules().SetSimulationRunning(1);
    m_app.Loop().MainLoopStep();
    ASSERT_EQ(m_scene.steps.size(), 1u);
    EXPECT_EQ(m_scene.steps[0], std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(m_scene.renders, 1);
    EXPECT_EQ(m_scene.matrixUpdates, 1);
}

// Steps every millisecond for 2 s: 75 simulation steps a second, a frame at most every
// 2 ms, a sound update every 0.1 s.
TEST_F(MainLoop, FixedRatesForSimulationFramesAndSound)
{
    m_app.Modules().SetSimulationRunning(1);
    StepThrough(0.0, 2.0, 0.001);
    EXPECT_NEAR(static_cast<double>(m_scene.steps.size()), 150.0, 2.0);
    for (size_t i = 2; i < m_scene.steps.size(); ++i)
        EXPECT_NEAR(m_scene.steps[i].second, 1.0 / 75.0, 0.0015) << i;  // the clock moves in 1 ms ticks
    EXPECT_NEAR(m_app.Loop().GetGraphicsFrames(), 1000, 2);
    EXPECT_EQ(Count(GAMEEVENT_UPDATE), m_app.Loop().GetGraphicsFrames());
    EXPECT_EQ(Count(GAMEEVENT_FRAME_END), m_app.Loop().GetGraphicsFrames());
    EXPECT_NEAR(m_app.Loop().GetSoundFrames(), 20, 1);
    EXPECT_EQ(m_scene.soundUpdates, m_app.Loop().GetSoundFrames());
}

TEST_F(MainLoop, StallGivesOneLongStep)
{
    m_app.Modules().SetSimulationRunning(1);
    StepThrough(0.0, 0.1, 0.01);
    const size_t before = m_scene.steps.size();
    m_raw = 1.1;
    m_app.Loop().MainLoopStep();
    ASSERT_EQ(m_scene.steps.size(), before + 1);
    EXPECT_NEAR(m_scene.steps.back().second, 1.01, 0.02);
    m_raw = 1.115;
    m_app.Loop().MainLoopStep();
    EXPECT_NEAR(m_scene.steps.back().second, 0.015, 0.001);
}

// The pause menu or the intro tour stops the simulation for 30 s; the first step after
// it carries only the time since it came back on.
TEST_F(MainLoop, ResumedSimulationStepsOnlyTheTimeSince)
{
    m_app.Modules().SetSimulationRunning(1);
    StepThrough(0.0, 1.0, 0.01);
    m_app.Modules().SetSimulationRunning(0);
    const size_t before = m_scene.steps.size();
    StepThrough(1.0, 31.0, 0.5);
    EXPECT_EQ(m_scene.steps.size(), before);
    m_raw = 31.0;
    m_app.Modules().SetSimulationRunning(1);
    // Switched on within a step, as a menu answered by a click does: no step of no
    // length, which would halt every train.
    m_app.Loop().MainLoopStep();
    EXPECT_EQ(m_scene.steps.size(), before);
    m_raw = 31.02;
    m_app.Loop().MainLoopStep();
    ASSERT_EQ(m_scene.steps.size(), before + 1);
    EXPECT_NEAR(m_scene.steps.back().second, 0.02, 0.001);
}

TEST_F(MainLoop, GameTimeStandsStillWhilePaused)
{
    m_raw = 10.0;
    const float before = m_app.GameTime();
    m_app.Loop().PauseApplication(1);
    EXPECT_EQ(m_input.enabled, 0);
    m_raw = 40.0;
    const int frames = m_app.Loop().GetGraphicsFrames();
    m_app.Loop().MainLoopStep();
    EXPECT_EQ(m_pump.waits, 1);
    EXPECT_EQ(m_app.Loop().GetGraphicsFrames(), frames);
    m_app.Loop().PauseApplication(0);
    EXPECT_EQ(m_input.enabled, 1);
    EXPECT_FLOAT_EQ(m_app.GameTime(), before);
    m_raw = 41.0;
    EXPECT_FLOAT_EQ(m_app.GameTime(), before + 1.0f);
}

TEST_F(MainLoop, HoverOncePerMouseStopAndThenAPick)
{
    int train = 0;
    m_scene.pickAnswer = &train;
    std::vector<void *> picked;
    m_module->onEvent = [&](const t_game_event &event) {
        if (event.code == GAMEEVENT_PICK)
            picked.push_back(event.data);
    };
    m_raw = 1.0;
    Queue(INPUT_MOUSEMOVE, 100, 100);
    StepThrough(1.0, 1.5, 0.01);
    EXPECT_EQ(Count(GAMEEVENT_HOVER), 1);
    EXPECT_EQ(picked, std::vector<void *>{&train});
    EXPECT_EQ(m_app.Input().MouseX(), 100);

    // Under the camera lock the hover is used up without an event.
    m_app.Modules().LockCamera(1);
    Queue(INPUT_MOUSEMOVE, 120, 100);
    StepThrough(1.5, 2.0, 0.01);
    EXPECT_EQ(Count(GAMEEVENT_HOVER), 1);
    m_app.Modules().LockCamera(0);

    // Nor under a modal dialog.
    CTextMenu menu(nullptr);
    ASSERT_EQ(m_app.Modules().ShowModal(&menu), 1);
    Queue(INPUT_MOUSEMOVE, 130, 100);
    StepThrough(2.0, 2.5, 0.01);
    EXPECT_EQ(Count(GAMEEVENT_HOVER), 1);
    m_app.Modules().ShowModal(nullptr);
}

TEST_F(MainLoop, NoPickInEditorMode)
{
    int train = 0;
    m_scene.pickAnswer = &train;
    m_app.CommandLine().editor = 1;
    Queue(INPUT_MOUSEMOVE, 100, 100);
    StepThrough(1.0, 1.5, 0.01);
    EXPECT_EQ(Count(GAMEEVENT_HOVER), 1);
    EXPECT_EQ(Count(GAMEEVENT_PICK), 0);
    EXPECT_EQ(m_scene.picks, 0);
}

TEST_F(MainLoop, ModalTakesOneEventPerStepAndNothingElseSeesIt)
{
    CTextMenu menu(nullptr);
    ASSERT_EQ(m_app.Modules().ShowModal(&menu), 1);
    for (int i = 0; i < 3; ++i)
        Queue(INPUT_KEYDOWN, 30);
    m_app.Loop().MainLoopStep();
    EXPECT_EQ(m_input.events.size(), 2u);
    EXPECT_EQ(Count(GAMEEVENT_INPUT), 0);
    m_app.Modules().ShowModal(nullptr);
    m_app.Loop().MainLoopStep();
    EXPECT_EQ(m_input.events.size(), 0u);
    EXPECT_EQ(Count(GAMEEVENT_INPUT), 2);
}

// A chooser takes every key event of a step but only one mouse event.
TEST_F(MainLoop, ChooserTakesAllKeysButOneMouseEvent)
{
    struct CCountingWidget : CUIBase {
        CCountingWidget() : CUIBase(nullptr) { SetActive(1); }
        int OnEvent(int kind, void *) override
        {
            ++kinds[kind];
            return 0;
        }
        int kinds[4] = {};
    } chooser;
    ASSERT_EQ(m_app.Modules().SetChooser(&chooser), 1);
    Queue(INPUT_KEYDOWN, 30);
    Queue(INPUT_KEYUP, 30);
    Queue(INPUT_MOUSEMOVE, 10, 10);
    Queue(INPUT_KEYDOWN, 31);
    m_app.Loop().MainLoopStep();
    EXPECT_EQ(chooser.kinds[UI_EVENT_KEY], 2);
    EXPECT_EQ(chooser.kinds[UI_EVENT_POINTER], 1);
    EXPECT_EQ(m_input.events.size(), 1u);
    EXPECT_EQ(Count(GAMEEVENT_INPUT), 0);
    m_app.Modules().SetChooser(nullptr);
}

// The editor's command restarts the loop after a question has come and gone: the rest
// of the outer step's input is abandoned, and the next step takes the queue up again.
TEST_F(MainLoop, RestartAfterANestedLoopAbandonsTheOuterDrain)
{
    int asked = 0;
    m_module->onEvent = [&](const t_game_event &event) {
        if (event.code != GAMEEVENT_INPUT)
            return;
        const auto *input = static_cast<const t_input_event *>(event.data);
        if (input->scan == 30 && asked++ == 0) {
            m_app.Modules().AskYesNo("Sure?");
            m_app.Loop().RestartMainLoop();
        }
    };
    // The question is answered by a click on "Yes" (its top at 369.5).
    m_pump.onPump = [&] {
        if (m_app.Modules().GetModal() && m_input.events.empty()) {
            Queue(INPUT_MOUSEMOVE, 512, 375);
            Queue(INPUT_BUTTONUP, 512, 375, 1);
        }
    };
    Queue(INPUT_KEYDOWN, 30);
    Queue(INPUT_KEYDOWN, 31);
    m_app.Loop().MainLoopStep();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_app.Modules().GetModal(), nullptr);
    // The second key was drained by the nested steps, after the question closed.
    EXPECT_TRUE(m_input.events.empty());
}

TEST_F(MainLoop, NestedLoopReturnsOnQuit)
{
    int steps = 0;
    m_pump.onPump = [&] {
        if (++steps == 3)
            m_app.Quit();
    };
    EXPECT_FALSE(m_app.Loop().RunNestedLoop([] { return false; }));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(m_app.Modules().AskYesNo("Quit?"), 0);
}

TEST_F(MainLoop, AskYesNoAnswersAndWaitsForTheCameraDragToEnd)
{
    for (int answer : {1, 0}) {
        const int y = answer ? 375 : 405;
        m_pump.onPump = [&] {
            if (m_app.Modules().GetModal() && m_input.events.empty()) {
                Queue(INPUT_MOUSEMOVE, 512, y);
                Queue(INPUT_BUTTONUP, 512, y, 1);
            }
        };
        EXPECT_EQ(m_app.Modules().AskYesNo("Sure?"), answer);
        EXPECT_EQ(m_app.Modules().GetModal(), nullptr);
    }

    // A pan drag in progress: the question comes up only once the button is released.
    Queue(INPUT_BUTTONDOWN, 0, 0, 2);
    m_app.Loop().MainLoopStep();
    ASSERT_TRUE(m_app.Camera().IsDragging());
    int stepsBeforeModal = 0;
    m_pump.onPump = [&] {
        if (!m_app.Modules().GetModal()) {
            if (++stepsBeforeModal == 3)
                Queue(INPUT_BUTTONUP, 0, 0, 2);
        } else if (m_input.events.empty()) {
            Queue(INPUT_MOUSEMOVE, 512, 375);
            Queue(INPUT_BUTTONUP, 512, 375, 1);
        }
    };
    EXPECT_EQ(m_app.Modules().AskYesNo("Sure?"), 1);
    EXPECT_GE(stepsBeforeModal, 3);
}

TEST_F(MainLoop, FailingMusicEventIsLoggedAndTheLoopGoesOn)
{
    struct CFailingMusic : CMusicPlayer {
        CFailingMusic() : CMusicPlayer(nullptr) {}
        int HandleEvent() override { return 0; }
    } music;
    m_app.Sound().SetMusicPlayer(&music);
    CapturedLog log;
    m_app.Loop().AppWindowProc(nullptr, WM_MUSICNOTIFY, 0, 0);
    EXPECT_TRUE(log.Contains("music"));
    m_app.Sound().SetMusicPlayer(nullptr);
    m_app.Loop().MainLoopStep();
}

TEST_F(MainLoop, DeviceEventsCloseResizeAndPause)
{
    m_app.Loop().OnDeviceEvent(10, nullptr);
    EXPECT_TRUE(m_app.Loop().IsPaused());
    m_app.Loop().OnDeviceEvent(9, nullptr);
    EXPECT_FALSE(m_app.Loop().IsPaused());
    const int size[4] = {800, 600, -1, -1};
    m_app.Loop().OnDeviceEvent(1, size);
    EXPECT_EQ(m_app.Input().ScreenWidth(), 800);
    const int minimised[4] = {0, 0, -1, -1};
    m_app.Loop().OnDeviceEvent(1, minimised);
    EXPECT_EQ(m_app.Input().ScreenWidth(), 800);
    m_app.Loop().OnDeviceEvent(0, nullptr);
    EXPECT_TRUE(m_app.QuitRequested());
}

}  // namespace
