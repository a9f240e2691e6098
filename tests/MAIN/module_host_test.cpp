/*
 * Tests CModuleHost as reached through the application double. The areas covered are replacing the
 * game module, frame callbacks that remove themselves, the UI and camera lock counts, how long
 * timed and status messages last and where they are drawn, the current scene and its ray tests,
 * and switching the active toolbar. m_raw sets the clock the host reads. Broken rules in the host
 * are checked as death tests expecting exit code 255 and "ASSERTION failed".
 */
#include "app_doubles.h"

#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/TERRAIN/scene_rays.h"
#include "SCENE/scene.h"
#include "UI/recording_gfx2d.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_events.h"
#include "UI/ui_toolbar.h"
#include "support/temp_folder.h"

#include <memory>
#include <string>

namespace {

using ModuleHost = AppTest;

TEST_F(ModuleHost, ReplacingTheModuleSendsDoneThenActivate)
{
    std::vector<int> second;
    // Cleared so the first module's record holds only what the replacement sends it.
    m_codes.clear();
    EXPECT_EQ(m_app.Modules().SetGameModule(new CRecordingModule(second)), 7);
    EXPECT_EQ(m_codes, std::vector<int>{GAMEEVENT_DONE});
    EXPECT_EQ(second, std::vector<int>{GAMEEVENT_ACTIVATE});
    // Cleared so the fixture no longer refers to the replaced module.
    m_module = nullptr;
    m_app.Modules().DeleteGameModule();
    EXPECT_EQ(second, (std::vector<int>{GAMEEVENT_ACTIVATE, GAMEEVENT_DONE}));
    EXPECT_EQ(m_app.Modules().GetGameModule(), nullptr);
    // A null module is refused by an assertion.
    EXPECT_EXIT(m_app.Modules().SetGameModule(nullptr), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

// Shared context for both callbacks; self is filled after AddFrameCallback returns, since the
// handle is known only then.
struct t_callback_log {
    CModuleHost *host;
    t_frame_callback *self;
    std::string calls;
};

void First(void *context)
{
    auto *log = static_cast<t_callback_log *>(context);
    log->calls += "1";
    // Removing itself while the host runs the callbacks must not skip or break the one after it.
    log->host->RemoveFrameCallback(log->self);
}

void Second(void *context)
{
    static_cast<t_callback_log *>(context)->calls += "2";
}

TEST_F(ModuleHost, FrameCallbackMayRemoveItself)
{
    CModuleHost &modules = m_app.Modules();
    t_callback_log log = {&modules, nullptr, ""};
    log.self = modules.AddFrameCallback(First, &log);
    t_frame_callback *second = modules.AddFrameCallback(Second, &log);
    modules.RunFrameCallbacks();
    modules.RunFrameCallbacks();
    // The first run calls both callbacks, and the second run calls only Second.
    EXPECT_EQ(log.calls, "122");
    modules.RemoveFrameCallback(second);

    // Adding 33 callbacks succeeds, but running that many trips an assertion.
    for (int i = 0; i < 33; ++i)
        modules.AddFrameCallback(Second, &log);
    EXPECT_EXIT(modules.RunFrameCallbacks(), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(ModuleHost, LocksNeverGoNegative)
{
    CModuleHost &modules = m_app.Modules();
    EXPECT_EQ(modules.LockUI(1), 1);
    EXPECT_EQ(modules.LockUI(1), 2);
    EXPECT_EQ(modules.LockUI(0), 1);
    // Both entry points share one count, so the second release from the services brings it from 1
    // to 0.
    EXPECT_EQ(m_app.LockUI(0), 0);  // the services' entry reaches the same count
    // The camera lock is at zero here, so releasing it asserts instead of going negative.
    EXPECT_EXIT(modules.LockCamera(0), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

// A status message of 20 characters stays 2 s; a timed message of 20 characters 3 s.
TEST_F(ModuleHost, MessagesLastByTheirLength)
{
    auto gfx = std::make_unique<CRecordingGFX2D>(&m_device);
    gfx->UpdateScale();
    CModuleHost &modules = m_app.Modules();
    m_raw = 10.0;
    // The pointer sits near the right edge, at x 1000 of a screen 1024 wide.
    m_app.Input().SetMouse(1000, 100);
    modules.ShowStatusMessage("twenty characters...");
    EXPECT_EQ(modules.ShowMessage(1, "%s", "twenty characters..."), 1);
    // At 10 s, the 2 s status message is still drawn at 11.99, and the 3 s timed message at 12.99.
    modules.DrawStatusMessage(gfx.get(), 11.99f);
    modules.DrawMessage(gfx.get(), 12.99f);
    ASSERT_EQ(gfx->texts.size(), 2u);
    // The 200-wide text would pass the edge at x 1000, so it is placed to end at 1024; its y is 25
    // below the pointer's 100.
    EXPECT_EQ(gfx->texts[0].x, 1024.0f - 200.0f);  // ends at the screen's edge
    EXPECT_EQ(gfx->texts[0].y, 125.0f);
    EXPECT_EQ(gfx->texts[1].x, 15.0f);
    EXPECT_EQ(gfx->texts[1].y, 730.0f);
    gfx->texts.clear();
    modules.DrawStatusMessage(gfx.get(), 12.01f);
    modules.DrawMessage(gfx.get(), 13.01f);
    EXPECT_TRUE(gfx->texts.empty());

    // A first argument of 0 gives a message with no timeout, still drawn at 1000 s.
    modules.ShowMessage(0, "%s", "stays");
    modules.DrawMessage(gfx.get(), 1000.0f);
    EXPECT_EQ(gfx->texts.size(), 1u);
}

// A line wider than 984 breaks at the last space, comma or full stop that fits in 994;
// without one it is cut where it stops fitting.
TEST_F(ModuleHost, LongMessageBreaksIntoTwoLines)
{
    auto gfx = std::make_unique<CRecordingGFX2D>(&m_device);
    gfx->UpdateScale();
    CModuleHost &modules = m_app.Modules();
    struct CFittingGFX2D : CRecordingGFX2D {
        using CRecordingGFX2D::CRecordingGFX2D;
        int FitTextLength(float available, float, const char *text) override
        {
            // Answers how many characters fit at kCharWidth each, or 0 when the whole text fits.
            const int fits = static_cast<int>(available / kCharWidth);
            return fits < static_cast<int>(strlen(text)) ? fits : 0;  // 0: the whole text fits
        }
    } fitting(&m_device);
    fitting.UpdateScale();
    // 127 characters; 99 of them fit in 994, and the last break within them is the space at index
    // 96.
    const std::string words = std::string(95, 'a') + ", " + std::string(30, 'b');
    modules.ShowMessage(0, "%s", words.c_str());
    modules.DrawMessage(&fitting, 0.0f);
    ASSERT_EQ(fitting.texts.size(), 2u);
    EXPECT_EQ(fitting.texts[0].text, std::string(95, 'a') + ",");  // broken at the space after the comma
    EXPECT_EQ(fitting.texts[1].text, std::string(30, 'b'));
    // The second line is drawn 20 below the single line's 730.
    EXPECT_EQ(fitting.texts[1].y, 750.0f);

    // 990 wide: too wide for one line, yet all of it fits in 994 (the fit answers 0).
    fitting.texts.clear();
    // 40 + 1 + 58 = 99 characters, 990 wide.
    modules.ShowMessage(0, "%s", (std::string(40, 'a') + " " + std::string(58, 'b')).c_str());
    modules.DrawMessage(&fitting, 0.0f);
    ASSERT_EQ(fitting.texts.size(), 2u);
    EXPECT_EQ(fitting.texts[0].text, std::string(40, 'a'));
    EXPECT_EQ(fitting.texts[1].text, std::string(58, 'b'));

    fitting.texts.clear();
    modules.ShowMessage(0, "%s", std::string(600, 'c').c_str());
    modules.DrawMessage(&fitting, 0.0f);
    ASSERT_EQ(fitting.texts.size(), 2u);
    EXPECT_EQ(fitting.texts[0].text, std::string(99, 'c'));
    // With no space, comma or full stop, the first line is cut at the 99 that fit; the rest shows
    // the message kept to 511 characters.
    EXPECT_EQ(fitting.texts[1].text.size(), 511u - 99u);
}

TEST_F(ModuleHost, ALoadedSceneIsCurrentForTheLoopAndTheSkinGeneratorUntilReplaced)
{
    CurrentDirectory inProgram(JUNCTIVA_BUILD_DIR);  // where the sample DATA lies
    // The scene uses the global render device, which is cleared again at the end.
    g_RendDevice = &m_device;
    CModuleHost &modules = m_app.Modules();
    auto *scene = new CScene;
    modules.SetCurrentScene(scene);
    EXPECT_EQ(modules.GetCurrentScene(), scene);
    // While the scene is current, the global ray tests are the scene's own terrain rays.
    EXPECT_EQ(&CurrentSceneRays(), scene->GetTerrainRays());
    IAppScene *view = modules.GetScene();
    ASSERT_NE(view, nullptr);
    // A new scene's ground is flat, a little above 0.
    const float start[3] = {10.0f, 100.0f, 10.0f}, end[3] = {10.0f, -100.0f, 10.0f};
    float hit[3];
    const float ground = view->GetTerrainHeight(10.0f, 10.0f);
    EXPECT_GT(ground, 0.0f);
    ASSERT_EQ(view->HitTerrain(start, end, hit), 1);
    EXPECT_NEAR(hit[1], ground, 0.01f);
    EXPECT_EQ(view->PickVehicleOnRay(start, end), nullptr);

    // A test double in its place unregisters the scene's ray tests, and keeps the scene.
    modules.SetScene(&m_scene);
    EXPECT_EQ(modules.GetCurrentScene(), nullptr);
    EXPECT_NE(&CurrentSceneRays(), scene->GetTerrainRays());
    modules.DeleteCurrentScene();  // the double is not deleted
    EXPECT_EQ(modules.GetScene(), nullptr);

    // The real scene is made current again so that DeleteCurrentScene frees it.
    modules.SetCurrentScene(scene);
    modules.DeleteCurrentScene();  // the leak check sees the scene go
    EXPECT_EQ(modules.GetCurrentScene(), nullptr);
    EXPECT_EQ(modules.GetScene(), nullptr);
    g_RendDevice = nullptr;
}

TEST_F(ModuleHost, ReplacingTheActiveToolbarClosesItsOpenComboListAndGivesBackTheUILock)
{
    SetRailwayApplication(&m_app);  // the combo raises the lock through the services
    CModuleHost &modules = m_app.Modules();
    CUIToolbar first(0, 0, nullptr, "first"), second(0, 0, nullptr, "second");
    first.SetActive(1);
    auto *combo = new CUIComboButton(0, nullptr, nullptr);
    first.AddWidget(combo);
    combo->AddItem(600, nullptr, "Straight");
    modules.SetActiveToolbar(&first);

    float left, top, width, height;
    combo->GetRect(&left, &top, &width, &height);
    // The centre of the combo's rectangle, where the click must land to open its list.
    const int x = static_cast<int>(left + width / 2), y = static_cast<int>(top + height / 2);
    // The global cursor is placed on the same point as the button events.
    g_AppCursorPos = {static_cast<float>(x), static_cast<float>(y)};
    // A press then a release at the centre opens the list, which raises the UI lock.
    for (int pressed : {1, 0}) {
        t_ui_button_event button = {pressed, UI_BUTTON_LEFT, x, y};
        first.OnEvent(UI_EVENT_BUTTON, &button);
    }
    ASSERT_TRUE(combo->IsListOpen());
    ASSERT_TRUE(modules.IsUILocked());

    modules.SetActiveToolbar(&first);  // the same toolbar again keeps the list
    EXPECT_TRUE(combo->IsListOpen());
    // A different toolbar closes the old one's open list and gives its lock back.
    modules.SetActiveToolbar(&second);
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_FALSE(modules.IsUILocked());
    EXPECT_EQ(modules.GetActiveToolbar(), &second);
    // Cleared so the host holds no pointer to the local toolbars when they go out of scope.
    modules.SetActiveToolbar(nullptr);
    SetRailwayApplication(nullptr);
}

}  // namespace
