// The editor's game module and the game's start and stop.

#include "game_scene_fixture.h"

#include "GAME/editor_game.h"
#include "GAME/game.h"
#include "GAME/main_campaign.h"
#include "MAIN/entry_points.h"

#include "COMMON/camera.h"
#include "UI/ui_toolbar.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "support/sample_data.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

// s_routed gets a copy of every event that the application hands to the editor input router
// installed in SetUp. SetUp clears it for each test.
std::vector<t_input_event> s_routed;

void RecordRouted(t_input_event *event)
{
    s_routed.push_back(*event);
}

// s_editorToolbar is what the editor-toolbar entry point returns. It stays null unless a test sets
// it around a module's creation.
CUIToolbar *s_editorToolbar = nullptr;
CUIToolbar *EditorToolbar()
{
    return s_editorToolbar;
}

}  // namespace

// The fixture turns on editor mode and installs the two entry points. TearDown installs an empty
// set, so later tests do not call into this file's statics.
class EditorGameTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        m_app.CommandLine().editor = 1;
        s_routed.clear();
        t_app_entry_points points = {};
        points.editorInputRouter = RecordRouted;
        points.editorToolbar = EditorToolbar;
        SetAppEntryPoints(points);
    }
    void TearDown() override
    {
        SetAppEntryPoints({});
        GameSceneTest::TearDown();
    }

    // Click sends a button-down at time 1.0 and returns OnEvent's result. The test reads 0 as
    // input left to the editor.
    int Click(CEditorGame &module, int32_t button)
    {
        t_input_event input = Input(INPUT_BUTTONDOWN, 1.0f, button);
        t_game_event event = Event(GAMEEVENT_INPUT, 0.0f, &input);
        return module.OnEvent(&event);
    }
    // Row 0 and row 2 of the world matrix's column 3 are the vehicle's x and z, which PointAt
    // takes as a ground point.
    void PointAtVehicle(CRailwayVehicle *vehicle)
    {
        const float(*world)[4] = vehicle->GetWorldMatrix();
        m_services.PointAt(world[0][3], world[2][3]);
    }
};

TEST_F(EditorGameTest, CtrlLeftFollowsAVehicleAndCtrlRightEndsTheFollow)
{
    auto *module = new CEditorGame(LoadScene(), nullptr);
    m_app.Modules().SetGameModule(module);
    CRailwayVehicle *vehicle = Train(0)->GetFirstLocomotive();

    PointAtVehicle(vehicle);
    EXPECT_EQ(Click(*module, 1), 0) << "a plain click is left to the editor";
    EXPECT_EQ(module->GetFollowedVehicle(), nullptr);

    // Both keys of the list are treated as ctrl. Each is held with state 0x80 for one round and
    // released at its end.
    for (int ctrl : {29, 157}) {
        m_input.keys[ctrl] = 0x80;
        PointAtVehicle(vehicle);
        Click(*module, 1);
        EXPECT_EQ(module->GetFollowedVehicle(), vehicle) << ctrl;
        // A follow takes camera control from the user, and ending it with a right click gives
        // control back.
        EXPECT_EQ(m_app.Modules().IsCameraControlEnabled(), 0);
        m_services.PointAt(-600.0f, 800.0f);  // open ground
        Click(*module, 1);
        EXPECT_EQ(module->GetFollowedVehicle(), vehicle) << "a click on the ground keeps the follow";
        Click(*module, 2);
        EXPECT_EQ(module->GetFollowedVehicle(), nullptr);
        EXPECT_EQ(m_app.Modules().IsCameraControlEnabled(), 1);
        Click(*module, 2);
        EXPECT_EQ(module->GetFollowedVehicle(), nullptr) << "with nothing followed";
        m_input.keys[ctrl] = 0;
    }
}

TEST_F(EditorGameTest, ActivationPlacesTheStartCameraShowsTheEditorsToolbarAndEveryUpdateTicksTheEditor)
{
    CUIToolbar root(0, 0, nullptr, "Select operation mode");
    s_editorToolbar = &root;
    auto *module = new CEditorGame(LoadScene(), nullptr);
    m_app.Modules().SetGameModule(module);
    // The pointer is cleared right after creation, so the toolbar can only have been fetched while
    // the module was set up.
    s_editorToolbar = nullptr;
    EXPECT_EQ(m_app.Modules().GetActiveToolbar(), &root);
    EXPECT_TRUE(root.IsActive());
    float eye[3], direction[3];
    m_app.Camera().GetCamera().GetPosition(eye);
    m_app.Camera().GetCamera().GetDirection(direction);
    // The start camera stands at (0, 400, 0). Its direction's y is -400 / sqrt(400² + 1000²),
    // about -0.371: 400 down for every 1000 across.
    EXPECT_EQ(eye[0], 0.0f);
    EXPECT_EQ(eye[1], 400.0f);
    EXPECT_EQ(eye[2], 0.0f);
    EXPECT_NEAR(direction[1], -400.0f / std::sqrt(400.0f * 400.0f + 1000.0f * 1000.0f), 1e-5f);

    for (int frame = 0; frame < 3; ++frame) {
        t_game_event update = Event(GAMEEVENT_UPDATE, 1.0f + frame);
        module->OnEvent(&update);
    }
    ASSERT_EQ(s_routed.size(), 3u);
    // Each update routes one input to the editor. Each routed input must equal this tick byte for
    // byte: type 5, with every other field zero.
    const t_input_event tick = {5, 0.0f, {0}, {0}, 0, 0, 0, 0};
    for (const t_input_event &routed : s_routed)
        EXPECT_EQ(std::memcmp(&routed, &tick, sizeof tick), 0);
    // root is a local, so it is removed from the module manager before it goes out of scope.
    m_app.Modules().SetActiveToolbar(nullptr);
}

// The program folder of the sample data with an editor scene of the test's own.
class GameStartTest : public EditorGameTest {
protected:
    // SetUp links the sample program data without its scenes and copies the fixture scene in as
    // the editor scene. It then makes the program folder current, so StartGame finds DATA relative
    // to it.
    void SetUp() override
    {
        EditorGameTest::SetUp();
        LinkSampleDataWithoutScenes(SCENE_PROGRAM_FOLDER, m_program);
        WriteFixtureFolder(m_folder);
        std::filesystem::copy(m_folder.Path(), m_program.MakeFolder("DATA/SCENES/USER/EDITOR"),
                              std::filesystem::copy_options::recursive);
        m_inProgram = std::make_unique<CurrentDirectory>(m_program.Path());
    }
    void TearDown() override
    {
        // The game is stopped before the old directory comes back, so no module outlives the
        // folder it loaded from.
        StopGame();
        m_inProgram.reset();
        EditorGameTest::TearDown();
    }

    TempFolder m_program;
    std::unique_ptr<CurrentDirectory> m_inProgram;
};

// StopGame must be harmless before any start and after a stop. In editor mode, the module is a
// CEditorGame on the current scene with the saved scene's two trains.
TEST_F(GameStartTest, TheEditorStartsOnItsSceneWithTheStoredViewAndStopsOnce)
{
    StopGame();  // before any start: nothing
    StartGame();
    CGameModule *module = m_app.Modules().GetGameModule();
    ASSERT_NE(dynamic_cast<CEditorGame *>(module), nullptr);
    CScene *scene = m_app.Modules().GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(static_cast<CEditorGame *>(module)->GetScene(), scene);
    EXPECT_EQ(scene->GetRailwayGraph()->GetTrains()->num(), 2);
    // The view the scene was saved with: from (100, 200, 300) along (0, -0.6, 0.8).
    float eye[3], direction[3];
    m_app.Camera().GetCamera().GetPosition(eye);
    m_app.Camera().GetCamera().GetDirection(direction);
    EXPECT_EQ(eye[0], 100.0f);
    EXPECT_EQ(eye[1], 200.0f);
    EXPECT_EQ(eye[2], 300.0f);
    EXPECT_NEAR(direction[1], -0.6f, 1e-5f);
    EXPECT_NEAR(direction[2], 0.8f, 1e-5f);

    StopGame();
    EXPECT_EQ(m_app.Modules().GetGameModule(), nullptr);
    EXPECT_EQ(m_app.Modules().GetCurrentScene(), nullptr);
    StopGame();
    EXPECT_EQ(m_app.Modules().GetGameModule(), nullptr);
}

// Outside editor mode, a CMainCampaign starts on a scene with no trains, and stopping clears the
// module and the scene.
TEST_F(GameStartTest, OutsideTheEditorTheCampaignStartsOnAnEmptySceneAndStopsOnce)
{
    m_app.CommandLine().editor = 0;
    StartGame();
    auto *campaign = dynamic_cast<CMainCampaign *>(m_app.Modules().GetGameModule());
    ASSERT_NE(campaign, nullptr);
    CScene *scene = m_app.Modules().GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(campaign->GetScene(), scene);
    EXPECT_EQ(scene->GetRailwayGraph()->GetTrains()->num(), 0) << "the campaign loads nothing";
    StopGame();
    EXPECT_EQ(m_app.Modules().GetGameModule(), nullptr);
    EXPECT_EQ(m_app.Modules().GetCurrentScene(), nullptr);
    StopGame();
}

TEST_F(GameStartTest, ABrokenCatalogueIsShownAndEndsTheProgram)
{
    namespace fs = std::filesystem;
    // The track catalogue folder is replaced by an unterminated entry, and only the trains
    // catalogue is copied back. StartGame must exit with code 255 and print the broken file's
    // name.
    const fs::path trackInfo = fs::path(m_program.Path()) / "DATA" / "TRACKINFO";
    fs::remove(trackInfo);
    m_program.Write("DATA/TRACKINFO/track_catalog.txt", "TRACK \"broken\" {");
    fs::copy_file(fs::path(SCENE_PROGRAM_FOLDER) / "DATA" / "TRACKINFO" / "trains_catalog.txt",
                  trackInfo / "trains_catalog.txt");
    // EXPECT_EXIT runs StartGame in a child process, so the exit does not end the test run.
    EXPECT_EXIT(StartGame(), ::testing::ExitedWithCode(255), "track_catalog.txt");
}

TEST_F(GameStartTest, AnEditorSceneThatDoesNotLoadIsAProgrammingError)
{
    // Without the editor scene's railway graph file, start must exit with code 255. Any message is
    // accepted.
    std::filesystem::remove(m_program.PathOf("DATA/SCENES/USER/EDITOR/scene_rgraph.dat"));
    EXPECT_EXIT(StartGame(), ::testing::ExitedWithCode(255), "");
}
