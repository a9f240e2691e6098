/*
 * Tests the application's hotkeys by driving the hotkey handler of the application double in three
 * ways. Single key releases go to HandleHotkeys, typed letter sequences go one scan code at a time
 * to CheckKeySequence, and Ctrl chords go to HandleDeveloperKeys or through the main loop's event
 * queue. Ctrl is held by writing 0x80 into the input double's key state, and a test must write 0
 * back before later steps that expect it released. The fixture points XDG_CONFIG_HOME at a
 * temporary folder, so saved settings land there.
 */
#include "app_doubles.h"

#include "COMMON/config_record.h"
#include "OS/registry.h"
#include "scoped_directory.h"
#include "settings_fixture.h"

#include <string>

namespace {

class Hotkeys : public AppTest {
protected:
    // Builds a zeroed event with only the type and scan code set; no key-down precedes it, so the
    // handler acts on the release alone.
    void Release(int scan)
    {
        t_input_event event = {};
        event.type = INPUT_KEYUP;
        event.scan = scan;
        m_app.Hotkeys().HandleHotkeys(event);
    }
    // Feeds scan codes in order; a sequence is matched across calls, so a partial sequence left by
    // one call can be completed by the next.
    void Type(std::initializer_list<int> scans)
    {
        for (int scan : scans)
            m_app.Hotkeys().CheckKeySequence(scan);
    }
    std::string Status() { return m_app.Modules().GetStatusMessage(); }

    TempFolder m_folder;
    // Members are built in declaration order, so the folder exists before the variable names a
    // path in it, and the variable is restored before the folder goes.
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_folder.PathOf("config").c_str()};
};

// F11 three times from 1.0 stores the single-precision sum 1.0f + 0.1f + 0.1f + 0.1f at
// exit; F10 at 0.05 gives 0, which the device shows as its lowest gamma.
TEST_F(Hotkeys, GammaKeysStoreTheSumInTheSettings)
{
    m_app.Config().gamma = 1.0f;
    for (int i = 0; i < 3; ++i)
        Release(SCAN_F11);
    // Exact comparison holds because the expected value is summed in the same single-precision
    // order as three 0.1f steps from 1.0f.
    EXPECT_EQ(m_app.Config().gamma, 1.0f + 0.1f + 0.1f + 0.1f);
    EXPECT_EQ(Status(), "Gamma set to 1.300");
    // Saves under the profile "Anna" and reads the raw record back; size goes in as the buffer
    // size.
    ASSERT_EQ(SaveConfiguration("Anna", m_app.Settings()), 1);
    t_config stored;
    int size = sizeof stored;
    ASSERT_EQ(LoadRegistryInfo("configuration", &stored, &size), 1);
    EXPECT_EQ(stored.gamma, 1.0f + 0.1f + 0.1f + 0.1f);

    m_app.Config().gamma = 0.05f;
    Release(SCAN_F10);
    // 0.05 minus 0.1 would be negative and is held at 0.
    EXPECT_EQ(m_app.Config().gamma, 0.0f);
    m_app.Config().gamma = 2.45f;
    Release(SCAN_F11);
    // 2.45 plus 0.1 would be 2.55; the result is held at 2.5.
    EXPECT_EQ(m_app.Config().gamma, 2.5f);
}

TEST_F(Hotkeys, HelpScreenHoldsTheUILockAndEscapeClosesIt)
{
    Release(SCAN_F1);
    EXPECT_TRUE(m_app.Hotkeys().HotkeyHelp());
    EXPECT_TRUE(m_app.Modules().IsUILocked());
    Release(SCAN_ESCAPE);
    EXPECT_FALSE(m_app.Hotkeys().HotkeyHelp());
    EXPECT_FALSE(m_app.Modules().IsUILocked());
    // A second Escape with help already closed leaves the lock count at zero rather than below it.
    Release(SCAN_ESCAPE);
    EXPECT_FALSE(m_app.Modules().IsUILocked());

    // While following a train, F1 does not open the help screen.
    m_app.Hotkeys().SetFollowingTrain(true);
    Release(SCAN_F1);
    EXPECT_FALSE(m_app.Hotkeys().HotkeyHelp());
}

TEST_F(Hotkeys, SwitchesAndScreenshots)
{
    Release(SCAN_F9);
    EXPECT_TRUE(m_app.Hotkeys().RenderInfo());
    Release(SCAN_M);
    EXPECT_TRUE(m_app.Hotkeys().MapView());
    Release(SCAN_F7);
    EXPECT_FALSE(m_app.Hotkeys().Particles(0));
    EXPECT_FALSE(m_app.Hotkeys().Particles(1));

    Release(SCAN_X);  // without Ctrl: nothing
    EXPECT_TRUE(m_app.Hotkeys().AutoTexGen());  // on at start
    m_input.keys[SCAN_RCTRL] = 0x80;
    Release(SCAN_X);
    EXPECT_FALSE(m_app.Hotkeys().AutoTexGen());
    EXPECT_EQ(Status(), "Automatic texture generation is OFF");
    Release(SCAN_X);
    EXPECT_TRUE(m_app.Hotkeys().AutoTexGen());
    EXPECT_EQ(Status(), "Automatic texture generation is ON");
    m_input.keys[SCAN_RCTRL] = 0;

    // The temporary folder becomes the working directory, so screenshots are numbered against
    // files there; an existing screen0.tga makes the first shot screen1.tga.
    ScopedDirectory directory(m_folder.Path());
    m_folder.Write("screen0.tga", "kept");
    Release(SCAN_F8);
    EXPECT_EQ(Status(), "screen1.tga");
    Release(SCAN_F8);
    EXPECT_EQ(Status(), "screen2.tga");
}

TEST_F(Hotkeys, HiddenSequences)
{
    Type({SCAN_M, 30, 25, 31});  // "MAPS"
    EXPECT_TRUE(m_app.Hotkeys().MapView());
    Type({46, 38, 23, 25});  // "CLIP"
    EXPECT_FALSE(m_app.Camera().IsClampEnabled());
    EXPECT_EQ(Status(), "Clipping is OFF");
    Type({46, 38, 23, 25});
    EXPECT_EQ(Status(), "Clipping is ON");
    Type({24, 25, 18, 49});  // "OPEN"
    EXPECT_TRUE(m_app.Hotkeys().AllLevels());
    // The first three keys of the sequence alone request nothing; only the fourth completes it.
    Type({16, 22, 23});
    EXPECT_FALSE(m_app.QuitRequested());
    Type({20});  // "QUIT"
    EXPECT_TRUE(m_app.QuitRequested());
}

TEST_F(Hotkeys, CtrlAndTheNumpadChangeTheDetailLevel)
{
    t_input_event event = {};
    event.type = INPUT_KEYUP;
    event.scan = SCAN_NUMPAD_MINUS;
    m_app.Hotkeys().HandleDeveloperKeys(event);
    EXPECT_EQ(m_app.GetDetailLevel(), 4);  // Ctrl not held
    m_input.keys[SCAN_CTRL] = 0x80;
    m_app.Hotkeys().HandleDeveloperKeys(event);
    EXPECT_EQ(m_app.GetDetailLevel(), 3);
    EXPECT_EQ(m_scene.detailChanges, 1);
    EXPECT_STREQ(m_app.Modules().GetMessage(), "Graphical detail level changed to: 3");
    // Detail level 3 gives a model view distance of 4500.
    EXPECT_EQ(m_app.GetModelViewDistance(), 4500.0f);
    event.scan = SCAN_NUMPAD_PLUS;
    m_app.Hotkeys().HandleDeveloperKeys(event);
    m_app.Hotkeys().HandleDeveloperKeys(event);
    EXPECT_EQ(m_app.GetDetailLevel(), 4);
    // Level 5 is out of range and trips an assertion, which the death test expects as exit code
    // 255.
    EXPECT_EXIT(m_app.SetDetailLevel(5), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(Hotkeys, CtrlWithFunctionAndDigitKeysTogglesTheSceneRenderSwitches)
{
    struct t_case {
        int scan;
        int renderSwitch;
    };
    const t_case cases[] = {
        {62, IAppServices::kSwitchModels},        {63, IAppServices::kSwitchEffectUpdate},
        {64, IAppServices::kSwitchEffectDraw},    {65, IAppServices::kSwitchProjectedTextures},
        {67, IAppServices::kSwitchWireframe},     {2, IAppServices::kSwitchTerrain},
        {3, IAppServices::kSwitchSky},            {4, IAppServices::kSwitchLighting},
        {5, IAppServices::kSwitchTrains},         {6, IAppServices::kSwitchFlocks},
    };
    for (const t_case &c : cases) {
        t_input_event event = {};
        event.type = INPUT_KEYUP;
        event.scan = c.scan;
        const int before = m_app.GetRenderSwitch(c.renderSwitch);
        // Each case tries the key without Ctrl first, then toggles twice, so the switch is left as
        // found for the next case.
        m_input.keys[SCAN_CTRL] = 0;
        m_app.Hotkeys().HandleDeveloperKeys(event);
        EXPECT_EQ(m_app.GetRenderSwitch(c.renderSwitch), before) << c.scan;  // Ctrl not held
        m_input.keys[SCAN_CTRL] = 0x80;
        m_app.Hotkeys().HandleDeveloperKeys(event);
        EXPECT_EQ(m_app.GetRenderSwitch(c.renderSwitch), !before) << c.scan;
        m_app.Hotkeys().HandleDeveloperKeys(event);
        EXPECT_EQ(m_app.GetRenderSwitch(c.renderSwitch), before) << c.scan;
    }
}

// Ctrl+F9 typed between two polls: by the time the main loop takes the F9's release, the
// poll has already seen Ctrl let go; the chord counts all the same, and Ctrl is free
// once its own release is taken.
TEST_F(Hotkeys, AChordTypedBetweenTwoPollsStillHasItsCtrl)
{
    for (int scan : {SCAN_CTRL, SCAN_F9})
        Queue(INPUT_KEYDOWN, scan);
    for (int scan : {SCAN_F9, SCAN_CTRL})
        Queue(INPUT_KEYUP, scan);
    const int wireframe = m_app.GetRenderSwitch(IAppServices::kSwitchWireframe);
    // All four events are queued before this single step, so the step sees the F9 release after
    // the poll already reports Ctrl up.
    m_app.Loop().MainLoopStep();
    EXPECT_EQ(m_app.GetRenderSwitch(IAppServices::kSwitchWireframe), !wireframe);
    EXPECT_FALSE(m_app.Input().IsCtrlDown());

    // A release the queue lost: once the queue is empty, the poll's state frees the key.
    Queue(INPUT_KEYDOWN, SCAN_CTRL);
    // Only a key-down is queued; the step still ends with Ctrl reported up.
    m_app.Loop().MainLoopStep();
    EXPECT_FALSE(m_app.Input().IsCtrlDown());
}

}  // namespace
