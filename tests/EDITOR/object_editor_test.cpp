// The object editor panel: trees and houses placed, moved, turned and deleted; the
// scene's own models left alone; a turn ended by Escape, deactivation or quit.

#include "object_fixture.h"

#include "MAIN/text_menu.h"
#include "platform/win/crt_rand.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// The two list buttons: houses and trees.
constexpr int kHouses = 140;
constexpr int kTrees = 141;
// Button numbers as Click, Drag and Input pass them.
constexpr int kLeft = 1;
constexpr int kRight = 2;

// Length of the model's first basis column in the ground plane, which is its horizontal scale
// whatever its heading: with scale 1 and heading 0.5, m00 = cos 0.5 and m20 = -sin 0.5, and the
// length is 1.
float Width(const float m[4][4])
{
    return std::hypot(m[0][0], m[2][0]);
}

float Heading(const float m[4][4])
{
    // Recovers the turn about the vertical from m00 = s·cos h and m20 = -s·sin h; the scale s
    // cancels in atan2.
    return std::atan2(-m[2][0], m[0][0]);
}

TEST_F(ObjectEditorTest, TreesVaryInSizeAndHeadingAndHousesStandUnturned)
{
    // Seeding the CRT generator makes the trees' random scale and heading the same on every run,
    // and the two trees drawn here differ.
    platform::CrtSrand(12345);
    CSceneModel *trees[2] = {Place(kTrees, -200, 100), Place(kTrees, 200, 100)};
    for (CSceneModel *tree : trees) {
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->GetFlags(), 0x201u);
        const float(&m)[4][4] = MatrixOf(tree).m;
        // A tree's scale stays within 0.9 to 1.1 across and 0.75 to 1.25 upright, and its heading
        // within 0 to pi.
        EXPECT_GE(Width(m), 0.9f);
        EXPECT_LE(Width(m), 1.1f);
        EXPECT_GE(m[1][1], 0.75f);
        EXPECT_LE(m[1][1], 1.25f);
        EXPECT_GE(Heading(m), 0.0f);
        EXPECT_LE(Heading(m), 3.1416f);
        EXPECT_FLOAT_EQ(m[0][1], 0.0f);
        EXPECT_FLOAT_EQ(m[1][0], 0.0f);
        // Column 3 holds the position: the tree stands on the ground at height 5, at the clicked
        // z.
        EXPECT_FLOAT_EQ(m[1][3], kGround);
        EXPECT_FLOAT_EQ(m[2][3], 100.0f);
    }
    const t_placement first = MatrixOf(trees[0]), second = MatrixOf(trees[1]);
    EXPECT_NE(Width(first.m), Width(second.m));
    EXPECT_NE(first.m[1][1], second.m[1][1]);
    EXPECT_NE(Heading(first.m), Heading(second.m));

    CSceneModel *house = Place(kHouses, 0, -200);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->GetFlags(), 0x200u);
    EXPECT_STREQ(house->GetFileName(), "DATA\\MODELS\\OBJECTS\\HOUSES\\100.x");
    const t_placement placed = MatrixOf(house);
    // An identity upper 3 x 3 means a house gets neither scale nor turn.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_FLOAT_EQ(placed.m[row][column], row == column ? 1.0f : 0.0f) << row << column;
    EXPECT_FLOAT_EQ(placed.m[0][3], 0.0f);
    EXPECT_FLOAT_EQ(placed.m[1][3], kGround);
    EXPECT_FLOAT_EQ(placed.m[2][3], -200.0f);
    EXPECT_EQ(m_host.messages.back(), "Objects are moved using left mouse button.");
}

TEST_F(ObjectEditorTest, ATurnOfAHundredPixelsIsOneRadianAboutTheModelsVertical)
{
    CSceneModel *house = Place(kHouses, 50, 60);
    ASSERT_NE(house, nullptr);
    Drag(50, 60, 250, 160, kRight, false);  // 100 pixels up, 200 across
    EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_TURNING);
    // The camera stays locked while the turn lasts; releasing the right button lowers the lock
    // again.
    EXPECT_EQ(m_host.cameraLock, 1);
    const t_placement turned = MatrixOf(house);
    // cos 1 on the diagonal means a turn of exactly one radian for the 100 pixels up, so the 200
    // across add nothing; only the size of the turn is checked, through fabs, not its sign.
    EXPECT_NEAR(turned.m[0][0], std::cos(1.0f), 1e-5f);
    EXPECT_NEAR(turned.m[2][2], std::cos(1.0f), 1e-5f);
    EXPECT_NEAR(std::fabs(turned.m[0][2]), std::sin(1.0f), 1e-5f);
    // m02 = -m20 shows a pure turn about the vertical axis, while the position is left as placed.
    EXPECT_NEAR(turned.m[0][2], -turned.m[2][0], 1e-6f);
    EXPECT_FLOAT_EQ(turned.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(turned.m[0][3], 50.0f);
    EXPECT_FLOAT_EQ(turned.m[1][3], kGround);
    EXPECT_FLOAT_EQ(turned.m[2][3], 60.0f);
    Input(INPUT_BUTTONUP, kRight);
    EXPECT_EQ(m_host.cameraLock, 0);
    EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_IDLE);
}

TEST_F(ObjectEditorTest, AMovedModelIsPickedAtItsNewPlaceOnly)
{
    CSceneModel *house = Place(kHouses, -400, -300);
    ASSERT_NE(house, nullptr);
    ASSERT_EQ(PickAt(-400, -300), house);
    Drag(-400, -300, 400, 300, kLeft, false);
    EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_MOVING);
    Input(INPUT_BUTTONUP, kLeft);
    const t_placement moved = MatrixOf(house);
    EXPECT_FLOAT_EQ(moved.m[0][3], 400.0f);
    EXPECT_FLOAT_EQ(moved.m[1][3], kGround);
    EXPECT_FLOAT_EQ(moved.m[2][3], 300.0f);
    EXPECT_EQ(PickAt(400, 300), house);
    // Nothing is picked at the old place, so picking follows the new matrix.
    EXPECT_EQ(PickAt(-400, -300), nullptr);
    EXPECT_EQ(m_host.cameraLock, 0);
    EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_IDLE);
}

TEST_F(ObjectEditorTest, ModelsTheUserDidNotPlaceSurviveEveryTool)
{
    // Added to the scene directly rather than through the panel; no tool of the panel may move,
    // turn or delete it.
    CSceneModel *own = m_host.scene->AddModel("DATA\\MODELS\\OBJECTS\\HOUSES\\100.x", 1, 1, 0);
    ASSERT_NE(own, nullptr);
    float matrix[4][4] = {{1, 0, 0, 100}, {0, 1, 0, kGround}, {0, 0, 1, 100}, {0, 0, 0, 1}};
    own->SetMatrix(matrix, 1);
    CSceneModel *placed = Place(kHouses, -300, -200);
    ASSERT_NE(placed, nullptr);

    // Left and right drags starting on the scene's own model neither move nor turn it, and they
    // leave the camera lock down.
    Drag(100, 100, 300, 300, kLeft);
    Drag(100, 100, 100, 250, kRight);
    EXPECT_EQ(m_host.cameraLock, 0);
    // Key-up 83 puts the panel in delete mode; the click on the scene's own model there deletes
    // nothing and keeps the mode.
    Input(INPUT_KEYUP, 83);
    EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_DELETE);
    Click(100, 100);
    EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_DELETE);
    Input(INPUT_KEYUP, 83);
    Press(501);
    ASSERT_NE(m_host.modal, nullptr);
    EXPECT_STREQ(m_host.modal->GetTitle(), "Reset objects ?");
    EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_CLEAR_ALL);
    EXPECT_EQ(m_host.messages.back(), "Deletes all objects in the scene.");
    // Answering the reset dialog with 0 removes only the placed house, so one model remains: the
    // scene's own, with its matrix unchanged.
    ObjectEditorResetAnswer(0);

    EXPECT_EQ(m_host.modal, nullptr);
    EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_IDLE);
    ASSERT_EQ(Models(), 1);
    EXPECT_EQ(LastModel(), own);
    const t_placement kept = MatrixOf(own);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(kept.m[row][column], matrix[row][column]) << row << column;
    EXPECT_EQ(PickAt(100, 100), own);
    EXPECT_EQ(PickAt(-300, -200), nullptr);
}

TEST_F(ObjectEditorTest, DeleteModeRemovesAPlacedModelAndTheRightButtonLeavesIt)
{
    CSceneModel *first = Place(kHouses, -200, 0);
    ASSERT_NE(Place(kHouses, 200, 0), nullptr);
    Press(500);
    EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_DELETE);
    EXPECT_EQ(m_host.messages.back(), "Click on an object to delete it.");
    Click(200, 0);
    ASSERT_EQ(Models(), 1);
    EXPECT_EQ(LastModel(), first);
    // A click on empty ground in delete mode removes nothing.
    Click(0, 300);  // nothing there
    EXPECT_EQ(Models(), 1);
    // A right click leaves delete mode and returns to idle.
    Click(0, 300, kRight);
    EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_IDLE);
    EXPECT_EQ(m_host.messages.back().substr(0, 28), "By left clicking on an empty");
    Click(-200, 0);  // idle again: a click only picks the model up
    EXPECT_EQ(Models(), 1);
}

TEST_F(ObjectEditorTest, NothingIsPlacedWithoutASelectionOrAModelFile)
{
    // With no list item chosen, a click places nothing and a message is shown.
    PointAt(0, 0);
    Click(0, 0);
    EXPECT_EQ(Models(), 0);
    EXPECT_EQ(m_host.messages.back(), "To object to place selected!");

    namespace fs = std::filesystem;
    fs::remove(m_root.PathOf("DATA/MODELS"));
    fs::create_directories(m_root.PathOf("DATA/MODELS/OBJECTS/HOUSES"));
    EXPECT_EQ(Place(kHouses, 0, 0), nullptr);
    // The message quotes the model path in the backslash form that the scene uses.
    EXPECT_EQ(m_host.messages.back(), "Cannot load model \"DATA\\MODELS\\OBJECTS\\HOUSES\\100.x\"");
    EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_IDLE);
}

TEST_F(ObjectEditorTest, ClicksOverTheToolbarOrWithCtrlDoNothing)
{
    Press(kHouses);
    // A click while over the toolbar, or with Ctrl held, places nothing even with houses selected.
    m_host.overToolbar = true;
    Click(0, 0);
    m_host.overToolbar = false;
    m_host.ctrlDown = true;
    Click(0, 0);
    EXPECT_EQ(Models(), 0);
}

// A turn ended otherwise than by its release lowers the camera lock all the same, and
// the panel turns models again once active.
TEST_F(ObjectEditorTest, ATurnEndedByEscapeDeactivationOrQuitLowersTheCameraLock)
{
    enum { kEscape, kDeactivate, kQuit };
    // Each ending is tried on a fresh house in its own round.
    for (int ending : {kEscape, kDeactivate, kQuit}) {
        SCOPED_TRACE(ending);
        CSceneModel *house = Place(kHouses, 0, 0);
        ASSERT_NE(house, nullptr);
        Drag(0, 0, 0, 50, kRight, false);
        ASSERT_EQ(m_host.cameraLock, 1);
        if (ending == kEscape) {
            Input(INPUT_KEYDOWN, 1);
            Input(INPUT_KEYUP, 1);
        } else if (ending == kDeactivate) {
            // Activating the items panel deactivates the object panel in the middle of the turn.
            EXPECT_TRUE(Press(9));
        } else {
            Command(NOTIFY_CLOSE, 4);
        }
        EXPECT_EQ(m_host.cameraLock, 0);
        EXPECT_EQ(GetObjectEditorMode(), OBJECT_MODE_INACTIVE);

        // After reactivation, a new turn raises the lock to 1 again and turns the house, so no
        // stale turn state remains.
        ASSERT_TRUE(Press(4));
        const t_placement before = MatrixOf(house);
        Drag(0, 0, 0, 100, kRight, false);
        EXPECT_EQ(m_host.cameraLock, 1);
        EXPECT_NE(MatrixOf(house).m[0][0], before.m[0][0]);
        Input(INPUT_BUTTONUP, kRight);
        EXPECT_EQ(m_host.cameraLock, 0);
        Press(501);
        // The reset removes the house, so the next round starts with no models.
        ObjectEditorResetAnswer(0);
        ASSERT_EQ(Models(), 0);
    }
}

}  // namespace
