// The track editor panel: levels, turning, placing, moving, deleting and the undoing of
// colliding gestures.

#include "track_fixture.h"

#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toggle_button.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// The ground point (100, -60) snaps to level 10 or 305, whichever is nearer, when the terrain lies
// within 20 of it. Otherwise the result is 0, and the level is still filled with 10. For example,
// terrain 30 is 20 above 10 and snaps, while 31 is 21 above and does not. Terrain 285 is 20 below
// 305 and snaps.
TEST_F(TrackEditorTest, TerrainSnapsToTheNearestTrackLevelWithin20)
{
    struct t_case {
        float terrain;
        int snapped;
        float level;
    } cases[] = {
        {-10.0f, 1, 10.0f},  {10.0f, 1, 10.0f},   {30.0f, 1, 10.0f},   {31.0f, 0, 10.0f},
        {35.0f, 0, 10.0f},   {157.5f, 0, 10.0f},  {285.0f, 1, 305.0f}, {290.0f, 1, 305.0f},
        {305.0f, 1, 305.0f}, {325.0f, 1, 305.0f}, {326.0f, 0, 10.0f},
    };
    for (const t_case &c : cases) {
        FlatGround(c.terrain);
        float level = -1.0f;
        EXPECT_EQ(SnapTrackLevel(100.0f, -60.0f, &level), c.snapped) << c.terrain;
        EXPECT_EQ(level, c.level) << c.terrain;
    }
}

// The result is a signed angle in the xz plane, positive when m lies toward +z of an e along +x.
// The cosine is clamped to ±0.9999, so parallel and opposite vectors give -acos(±0.9999) rather
// than 0 or pi. A vector too short to normalise keeps its raw length, so 0.000005 goes straight
// into the cosine.
TEST(TrackTurnAngle, TurnsTheGrabEndTowardThePointer)
{
    struct t_case {
        float e[3], m[3];
        float angle;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 1}, kPi / 2},                    // a quarter turn one way
        {{1, 0, 0}, {0, 0, -1}, -kPi / 2},                  // and the other
        {{3, 0, 0}, {0, 0, 5}, kPi / 2},                    // lengths do not count
        {{1, 0, 0}, {2, 0, 0}, -std::acos(0.9999f)},        // the cosine is clamped
        {{1, 0, 0}, {-2, 0, 0}, -std::acos(-0.9999f)},
        {{0.000005f, 0, 0}, {1, 0, 0}, -std::acos(0.000005f)},  // too short to normalise
        {{1, 0, 0}, {0.000005f, 0, 0}, -std::acos(0.000005f)},
    };
    for (const t_case &c : cases)
        EXPECT_NEAR(TrackTurnAngle(c.e, c.m), c.angle, 1e-5f) << c.m[0] << "," << c.m[2];
}

TEST_F(TrackEditorTest, AClickPlacesTheChosenPieceAtTheTrackLevel)
{
    // With no catalogue choice, a press only reports the missing selection.
    Down(100, 0);
    EXPECT_EQ(Message(), "No railway is selected");
    EXPECT_EQ(Pieces(), 0);

    Choose(160, 600);
    // The press enters turning with the camera locked and one callback registered; the release
    // places one piece at level 10 on the fixture's ground.
    Down(100, 0);
    EXPECT_EQ(GetTrackEditorMode(), TRACK_MODE_TURNING);
    EXPECT_EQ(m_host.cameraLock, 1);
    EXPECT_EQ(m_host.callbacks.size(), 1u);
    Up();
    EXPECT_EQ(GetTrackEditorMode(), TRACK_MODE_IDLE);
    ExpectSettled();
    ASSERT_EQ(Pieces(), 1);
    CBaseTrack *piece = NewestPiece();
    EXPECT_STREQ(piece->GetCatalogTrack()->GetName(), "6101");
    EXPECT_FLOAT_EQ(piece->GetHeight(), 10.0f);

    // Terrain 35 is 25 from level 10 and more than 20 from 305, so nothing is placed. Terrain 290
    // snaps to 305.
    FlatGround(35.0f);
    Down(-300, 200);
    EXPECT_EQ(Message(), "Cannot place railway on that level of terrain elevation");
    EXPECT_EQ(Pieces(), 1);
    FlatGround(290.0f);
    Down(-300, 200);
    EXPECT_FLOAT_EQ(NewestPiece()->GetHeight(), 305.0f) << Message();
    Up();
}

TEST_F(TrackEditorTest, AMovedPieceThatCollidesGoesBackAndANewOneIsRemoved)
{
    CBaseTrack *first = Place(160, 600, 0, 0);
    CBaseTrack *second = Place(160, 600, 0, 300);
    ASSERT_EQ(Pieces(), 2);
    float before[4][4];
    second->GetMatrix(before);
    const int32_t marker = second->GetMarkerType();

    Down(40, 300);  // on the second piece
    ASSERT_EQ(GetTrackEditorMode(), TRACK_MODE_MOVING);
    EXPECT_EQ(Pieces(), 2);
    MoveTo(80, 5);  // across the first, its ends clear of the first's
    Up();
    EXPECT_EQ(Message(), "Railway colliding with another railway or with terrain is not allowed");
    ExpectSettled();
    // The move is undone: there are still two pieces, and the newest has its former matrix and
    // marker.
    ASSERT_EQ(Pieces(), 2);
    float after[4][4];
    NewestPiece()->GetMatrix(after);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(after[r][c], before[r][c], 0.001f) << r << "," << c;
    EXPECT_EQ(NewestPiece()->GetMarkerType(), marker);

    // A new piece from (-40, 0) lies half over the first one, its ends clear of the
    // first's.
    Down(-40, 0);
    ASSERT_EQ(GetTrackEditorMode(), TRACK_MODE_TURNING);
    Up();
    EXPECT_EQ(Message(), "Railway colliding with another railway or with terrain is not allowed");
    // The colliding new piece is removed, so the count stays at 2.
    EXPECT_EQ(Pieces(), 2);
    ExpectSettled();
    (void)first;
}

// Releasing key 83 toggles delete mode and the state of button 780 together. In delete mode a left
// click removes the piece under it, and a right click leaves the mode.
TEST_F(TrackEditorTest, ReleasingDeleteTogglesTheButtonAndTheModeTogether)
{
    auto *button = static_cast<CUIToggleButton *>(GetEditorToolbar()->FindChild(780));
    ASSERT_NE(button, nullptr);
    Place(160, 600, 0, 0);
    Input(INPUT_KEYUP, 83);
    EXPECT_EQ(GetTrackEditorMode(), TRACK_MODE_DELETE);
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(Message(), "Railway can be deleted by left clicking on it.");
    Down(40, 0);
    EXPECT_EQ(Pieces(), 0);
    Input(INPUT_KEYUP, 83);
    EXPECT_EQ(GetTrackEditorMode(), TRACK_MODE_IDLE);
    EXPECT_EQ(button->GetState(), 0);
    // The right button leaves delete mode too.
    Input(INPUT_KEYUP, 83);
    Down(40, 0, 2);
    EXPECT_EQ(GetTrackEditorMode(), TRACK_MODE_IDLE);
    EXPECT_EQ(button->GetState(), 0);
}

TEST_F(TrackEditorTest, ClearAllAsksAndYesRemovesEveryPiece)
{
    Place(160, 600, 0, 0);
    EXPECT_FALSE(Press(781));
    ASSERT_NE(m_host.modal, nullptr);
    EXPECT_STREQ(m_host.modal->GetTitle(), "Reset tracks ?");
    EXPECT_EQ(GetTrackEditorMode(), TRACK_MODE_CLEAR_ALL);
    // Answer 1 keeps the pieces and returns the editor to idle; answer 0 removes every piece and
    // closes the modal.
    TrackEditorResetAnswer(1);
    EXPECT_EQ(Pieces(), 1);
    EXPECT_EQ(GetTrackEditorMode(), TRACK_MODE_IDLE);
    EXPECT_FALSE(Press(781));
    TrackEditorResetAnswer(0);
    EXPECT_EQ(Pieces(), 0);
    EXPECT_EQ(m_host.modal, nullptr);
}

// A catalogue is data: one without the chosen piece says so and places nothing.
TEST_F(TrackEditorTest, ACatalogueWithoutThePieceSaysSo)
{
    namespace fs = std::filesystem;
    const fs::path trackInfo = m_root.PathOf("DATA/TRACKINFO");
    // DATA/TRACKINFO is a symlink in the test root. It is replaced by a real copy, so the edited
    // catalogue leaves the sample alone.
    const fs::path sample = fs::read_symlink(trackInfo);
    fs::remove(trackInfo);
    fs::create_directory(trackInfo);
    fs::copy(sample, trackInfo, fs::copy_options::recursive);
    std::ifstream in(trackInfo / "track_catalog.txt");
    std::string text, line;
    // Drops every line that mentions "6101".
    while (std::getline(in, line))
        if (line.find("\"6101\"") == std::string::npos)
            text += line + "\n";
    in.close();
    std::ofstream(trackInfo / "track_catalog.txt") << text;
    // A new scene reloads the trimmed catalogue; a null catalogue error shows the file still loads
    // without that piece.
    delete m_host.scene;
    m_host.scene = new CScene();
    ASSERT_EQ(m_host.scene->GetCatalogueError(), nullptr);

    Choose(160, 600);
    Down(100, 0);
    EXPECT_EQ(Message(), "Track catalogue has no piece \"6101\"");
    EXPECT_EQ(Pieces(), 0);
    EXPECT_EQ(GetTrackEditorMode(), TRACK_MODE_IDLE);
    ExpectSettled();
}

}  // namespace
