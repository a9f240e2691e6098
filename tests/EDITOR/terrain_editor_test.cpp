// The terrain editor panel: height strokes, their limits and their end, the cell under
// the pointer, and strokes at the borders.

#include "terrain_fixture.h"

#include "EDITOR/terrain_editor.h"
#include "EDITOR/terrain_editor_local.h"

#include "INPUT/input_event.h"
#include "MAIN/text_menu.h"
#include "MAIN/view_queries.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/TERRAIN/grid_block.h"

#include <functional>

namespace {

TEST_F(TerrainEditorTest, RaiseAndLowerStayWithinTheCeilingAndTheFloor)
{
    g_TerrainPanel.strength = 50.0f;
    for (int i = 0; i < 100; ++i)
        Stroke(0, 0);
    for (float height : UnderBrush())
        EXPECT_GT(height, 5.0f);
    EXPECT_EQ(Height(32, 32), 1500.0f);
    ExpectAllHeights([](float h) { return h <= 1500.0f; }, "under the ceiling");
    EXPECT_EQ(m_host.cameraLock, 0);

    EXPECT_FALSE(Press(5010));
    EXPECT_EQ(m_host.messages.back(),
              "Hold left mouse button and \"paint\" on the terrain to push the terrain down");
    for (int i = 0; i < 100; ++i)
        Stroke(0, 0);
    EXPECT_EQ(Height(32, 32), -400.0f);
    ExpectAllHeights([](float h) { return h >= -400.0f; }, "above the floor");
}

// The brush has no spray: one stroke raises every cell within its circle.
TEST_F(TerrainEditorTest, OneStrokeRaisesTheWholeBrush)
{
    Stroke(0, 0);
    for (float height : UnderBrush())
        EXPECT_GT(height, 5.0f);
}

TEST_F(TerrainEditorTest, FlattenSetsTheBrushedHeightsToTheLevel)
{
    EXPECT_FALSE(Press(5015));
    EXPECT_FALSE(Press(5455));
    Stroke(0, 0);
    for (int row = 31; row <= 33; ++row)
        for (int column = 31; column <= 33; ++column)
            EXPECT_EQ(Height(column, row), 450.0f) << column << "," << row;
    EXPECT_EQ(Height(30, 32), 5.0f);
}

// Whatever ends a stroke, it ends as a release: the camera unlocked, the models on the
// new ground, and the terrain's bounds rebuilt so that a ray meets the raised ground.
TEST_F(TerrainEditorTest, EscapeDeactivationAndQuitEndAStrokeAsAReleaseWould)
{
    CSceneModel *tree = m_host.scene->AddModel("DATA\\MODELS\\OBJECTS\\TREES\\strom2_min.x", 1, 1, 0);
    ASSERT_NE(tree, nullptr);
    const std::function<void()> endings[] = {
        [this] {
            Input(INPUT_KEYDOWN, 1);
            Input(INPUT_KEYUP, 1);
            EXPECT_TRUE(Command(NOTIFY_CLOSE, 2));
        },
        [] {
            t_event_notify notify = {5, 0, nullptr};
            TerrainEditorUICallback(&notify);
        },
        [this] { EXPECT_TRUE(Command(NOTIFY_CLOSE, 2)); },
    };
    g_TerrainPanel.strength = 5.0f;
    for (const auto &end : endings) {
        ASSERT_TRUE(Press(2));
        const float before = Height(32, 32);
        Paint(0, 0);
        ASSERT_TRUE(IsTerrainPainting());
        ASSERT_EQ(m_host.cameraLock, 1);
        end();
        EXPECT_FALSE(IsTerrainPainting());
        EXPECT_EQ(m_host.cameraLock, 0);
        EXPECT_GT(Height(32, 32), before);
        float matrix[4][4];
        tree->GetMatrix(matrix);
        EXPECT_FLOAT_EQ(matrix[1][3], m_host.scene->GetTerrainHeight(matrix[0][3], matrix[2][3]));
        const float from[3] = {0.0f, 3000.0f, 0.0f}, to[3] = {0.0f, -3000.0f, 0.0f};
        float hit[3];
        ASSERT_EQ(Terrain()->HitTest(from, to, 0, hit), 1);
        EXPECT_NEAR(hit[1], Height(32, 32), 0.01f);
    }
}

TEST_F(TerrainEditorTest, TheCellUnderThePointer)
{
    int column = 0, row = 0;
    EXPECT_EQ(TerrainCellAt(512 + 100, 384 - 50, &column, &row), 1);
    EXPECT_EQ(column, 34);  // (100 + 1280) / 40, truncated
    EXPECT_EQ(row, 33);     // (50 + 1280) / 40
    // A ray past the terrain misses it.
    m_host.pointerX = 512 + 5000;
    EXPECT_EQ(TerrainCellAt(512 + 5000, 384, &column, &row), 0);
    EXPECT_EQ(column, -999999);
    EXPECT_EQ(row, -999999);
    // A missed press starts no stroke.
    PointAt(5000, 0);
    Input(INPUT_BUTTONDOWN, 1);
    EXPECT_FALSE(IsTerrainPainting());

    // In the map view the point is taken on the map, and clamped to the grid.
    t_input_event m = {};
    m.type = INPUT_KEYUP;
    m.scan = SCAN_M;
    m_app.Hotkeys().HandleHotkeys(m);
    ASSERT_TRUE(IsMapView());
    const float eye[3] = {0, 500, 0}, ahead[3] = {0, 400, 100};
    m_app.Camera().GetCamera().LookAt(eye, ahead, 0.0f);
    EXPECT_EQ(TerrainCellAt(512, 384, &column, &row), 1);
    EXPECT_EQ(column, 32);
    EXPECT_EQ(row, 32);
    EXPECT_EQ(TerrainCellAt(1024, 0, &column, &row), 1);
    EXPECT_EQ(column, 64);
    EXPECT_EQ(row, 64);
    m_app.Hotkeys().HandleHotkeys(m);
}

TEST_F(TerrainEditorTest, ResetTerrainAsksAndYesMakesItFlatUnderTheModels)
{
    CSceneModel *tree = m_host.scene->AddModel("DATA\\MODELS\\OBJECTS\\TREES\\strom2_min.x", 1, 1, 0);
    ASSERT_NE(tree, nullptr);
    g_TerrainPanel.strength = 20.0f;
    Stroke(0, 0);
    const float raised = Height(32, 32);
    EXPECT_FALSE(Press(5200));
    ASSERT_NE(m_host.modal, nullptr);
    EXPECT_STREQ(m_host.modal->GetTitle(), "Reset terrain ?");
    ResetTerrainAnswer(1);
    EXPECT_EQ(m_host.modal, nullptr);
    EXPECT_EQ(Height(32, 32), raised);

    EXPECT_FALSE(Press(5200));
    ResetTerrainAnswer(0);
    EXPECT_EQ(m_host.modal, nullptr);
    EXPECT_EQ(Terrain()->GetSide(), 257);
    EXPECT_EQ(m_host.scene->GetTerrainHeight(0.0f, 0.0f), 5.0f);
    float matrix[4][4];
    tree->GetMatrix(matrix);
    EXPECT_FLOAT_EQ(matrix[1][3], 5.0f);
}

TEST_F(TerrainEditorTest, TheSkyButtonsChooseTheSkyBoxes)
{
    EXPECT_FALSE(Press(5210));
    EXPECT_STREQ(m_host.scene->GetSkyListPath(), "DATA\\SKYBOXES\\skybox1.txt");
    EXPECT_FALSE(Press(5216));
    EXPECT_STREQ(m_host.scene->GetSkyListPath(), "DATA\\SKYBOXES\\skybox7.txt");
}

// Every tool with the largest brush at every corner and border stays inside the grid
// (AddressSanitizer watches).
TEST_F(TerrainEditorTest, StrokesAtTheBordersStayInsideTheGrid)
{
    EXPECT_FALSE(Press(5135));
    const float edges[] = {-1280.0f, 0.0f, 1279.0f};
    for (int tool : {5005, 5010, 5015, 5020, 5030}) {
        EXPECT_FALSE(Press(tool));
        for (float x : edges)
            for (float z : edges)
                Stroke(x, z);
    }
    EXPECT_EQ(m_host.cameraLock, 0);
    ExpectAllHeights([](float h) { return h >= -400.0f && h <= 1500.0f; }, "within the limits");
}

}  // namespace
