// The extended track editor's input, driven by synthetic events through a camera
// looking straight down.

#include "ext_track_fixture.h"

#include "SCENE/RAILWAYGRAPH/train.h"

#include <cmath>

namespace {

// The sample catalogue's straight "6101": 100 catalogue units lay 87.
constexpr float kStraight = 87.0f;

void ExpectPoint(const float actual[3], float x, float y, float z, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual[0], x, tolerance);
    EXPECT_NEAR(actual[1], y, tolerance);
    EXPECT_NEAR(actual[2], z, tolerance);
}

}  // namespace

TEST_F(ExtTrackEditorTest, APressOnOpenGroundStartsASegmentWhoseEndTheDragMoves)
{
    Down(100, 50);
    ASSERT_EQ(Segments().size(), 1u);
    CExtTrackSegment *segment = Segments()[0];
    EXPECT_EQ(Editor().DragSegment(), segment);
    EXPECT_EQ(Editor().ActiveSegment(), segment);
    float start[3], startDir[3], end[3], endDir[3];
    segment->GetStart(start, startDir);
    segment->GetEnd(end, endDir);
    ExpectPoint(start, 100, 10, 50);  // ground at 5 snaps up to the level 10
    ExpectPoint(end, 110, 10, 50);
    ExpectPoint(startDir, 1, 0, 0);
    EXPECT_EQ(Pieces(), 0) << "nothing laid while dragging";

    MoveTo(600, 300);
    segment->GetStart(start, startDir);
    segment->GetEnd(end, endDir);
    ExpectPoint(start, 100, 10, 50);
    ExpectPoint(end, 600, 10, 300);
    EXPECT_EQ(Pieces(), 0);
    Up();
    EXPECT_EQ(Editor().DragSegment(), nullptr);
    EXPECT_EQ(segment->Pieces().size(), segment->Shadows().size());
    EXPECT_GT(Pieces(), 0);
    for (CBaseTrack *piece : Items(Graph()->GetTracks()))
        EXPECT_EQ(piece->GetOwner(), segment);
    ExpectSettled();
}

TEST_F(ExtTrackEditorTest, StartsOnAFreeEndWithinReachAndSnapsOntoAnotherOnRelease)
{
    // A straight ending at the origin (its free end 1 there, looking back along -x),
    // and another whose end 0 lies at (700, 300) looking along +x.
    CBaseTrack *from = LayStraight(-kStraight, 0);
    CBaseTrack *to = LayStraight(700, 300);
    ASSERT_TRUE(from && to);
    Down(20, 20);  // 28 from the end
    ASSERT_EQ(Segments().size(), 1u);
    CExtTrackSegment *segment = Segments()[0];
    float start[3], startDir[3];
    segment->GetStart(start, startDir);
    ExpectPoint(start, 0, 10, 0);
    ExpectPoint(startDir, 1, 0, 0);
    MoveTo(400, 200);
    MoveTo(680, 320);  // 28 from the other end
    float end[3], endDir[3];
    segment->GetEnd(end, endDir);
    ExpectPoint(end, 700, 10, 300);
    ExpectPoint(endDir, 1, 0, 0);
    Up();
    EXPECT_EQ(from->GetLinkedTrack(1), segment->Pieces().front());
    ASSERT_NE(to->GetLinkedTrack(0), nullptr);
    EXPECT_EQ(to->GetLinkedTrack(0)->GetOwner(), segment);

    // Farther than 35 from any free end: open ground.
    Down(-300, -300);
    ASSERT_EQ(Segments().size(), 2u);
    Segments()[1]->GetStart(start, startDir);
    ExpectPoint(start, -300, 10, -300);
    Up();
    // The snap needs the same level: a piece at the upper level is no target.
    const float high[3] = {-300, 305, -200}, along[3] = {1, 0, 0}, side[3] = {0, 0, -1};
    ASSERT_TRUE(Graph()->CreateTrack(Graph()->FindCatalogTrack("6101"), -1, high, along, side, -1, 0, 0.0));
    Down(-600, 0);
    MoveTo(-300, -180);
    MoveTo(-310, -200);
    Segments()[2]->GetEnd(end, endDir);
    ExpectPoint(end, -310, 10, -200);
    Up();
}

TEST_F(ExtTrackEditorTest, LeftCtrlFreesEveryEventAndRadiusKeysNeedASegment)
{
    m_input.SetKey(SCAN_CTRL, 0x80);
    for (uint32_t type : {INPUT_KEYDOWN, INPUT_KEYUP, INPUT_MOUSEMOVE, INPUT_BUTTONDOWN, INPUT_BUTTONUP})
        EXPECT_EQ(Send(type, type == INPUT_KEYDOWN ? 30 : 1), 0) << type;
    EXPECT_TRUE(Segments().empty());
    m_input.SetKey(SCAN_CTRL, 0);
    // The right Ctrl leaves the events to the editor.
    m_input.SetKey(SCAN_RCTRL, 0x80);
    EXPECT_EQ(Send(INPUT_MOUSEMOVE), 1);
    m_input.SetKey(SCAN_RCTRL, 0);

    Key(30);  // 'A' without an active segment
    EXPECT_TRUE(Segments().empty());
    EXPECT_EQ(Pieces(), 0);
    CExtTrackSegment *segment = Draw(0, 0, 800, 300);
    ASSERT_NE(segment, nullptr);
    for (int i = 0; i < 70; ++i)
        Key(30);
    EXPECT_EQ(segment->GetRadius(), 1000.0f);
    EXPECT_EQ(segment->Pieces().size(), segment->Shadows().size());
    EXPECT_EQ(Pieces(), static_cast<int>(segment->Pieces().size())) << "laid again, not twice";
    for (int i = 0; i < 70; ++i)
        Key(31);
    EXPECT_EQ(segment->GetRadius(), 356.0f);
    // Inactive, the editor takes nothing.
    t_event_notify deactivate = {EDITOR_NOTIFY_DEACTIVATE, 0, nullptr};
    ExtTrackEditorUICallback(&deactivate);
    EXPECT_EQ(Send(INPUT_BUTTONDOWN, 1), 0);
}

TEST_F(ExtTrackEditorTest, EnterKeepsAllTrackAndBackspaceRemovesWhatWasNotStored)
{
    Draw(0, 0, 600, 200);
    Draw(0, -500, 600, -300);
    const int laid = Pieces();
    ASSERT_GT(laid, 0);
    Key(28);
    EXPECT_TRUE(Segments().empty());
    EXPECT_EQ(Pieces(), laid);
    for (CBaseTrack *piece : Items(Graph()->GetTracks()))
        EXPECT_EQ(piece->GetOwner(), nullptr);

    Draw(-900, 500, -300, 600);
    EXPECT_FALSE(Press(2007));  // the third one stored
    const int stored = Pieces();
    Draw(-900, -600, -300, -500);
    ASSERT_GT(Pieces(), stored);
    Key(14);
    EXPECT_TRUE(Segments().empty());
    EXPECT_EQ(Pieces(), stored) << "only the unstored drawing goes";
}

TEST_F(ExtTrackEditorTest, StoringOneSegmentLeavesNoHandleToGrab)
{
    CExtTrackSegment *kept = Draw(0, 0, 700, 250);
    CExtTrackSegment *stored = Draw(0, -600, 700, -350);
    ASSERT_TRUE(kept && stored);
    const int laid = Pieces();
    EXPECT_FALSE(Press(2007));
    ASSERT_EQ(Segments().size(), 1u);
    EXPECT_EQ(Segments()[0], kept);
    EXPECT_EQ(Pieces(), laid);
    // Grabbing where the stored segment's end handle was picks only placed track.
    for (int button : {1, 2}) {
        Down(695, -350, button);
        EXPECT_EQ(Editor().DragSegment(), nullptr);
        MoveTo(650, -300);
        Up(button);
        EXPECT_EQ(Pieces(), laid);
    }
    ExpectSettled();
    // The kept segment's handle still is one.
    Down(700, 250);
    EXPECT_EQ(Editor().DragSegment(), kept);
    EXPECT_EQ(kept->Pieces().size(), 0u) << "unlocked while edited";
    Up();
    EXPECT_EQ(Pieces(), laid);
    // DEL deletes the active segment's track.
    const size_t keptPieces = kept->Pieces().size();
    Key(83);
    EXPECT_TRUE(Segments().empty());
    EXPECT_EQ(Pieces(), laid - static_cast<int>(keptPieces));
}

TEST_F(ExtTrackEditorTest, ANetworkMovesTurnsAndConnectsWhereItLands)
{
    // Two straights in a row from (0, 0), and a lone one where the row will land.
    CBaseTrack *first = LayStraight(0, 0);
    CBaseTrack *second = LayStraight(kStraight, 0);
    CBaseTrack *lone = LayStraight(200 + 2 * kStraight, 100);
    ASSERT_EQ(first->GetLinkedTrack(1), second);
    ASSERT_EQ(second->GetLinkedTrack(1), nullptr);
    // Left drag: the first move picks (40, 0); dropped at (240, 100), the row's far end
    // meets the lone piece's end 0.
    Down(40, 0);
    MoveTo(40, 0);
    EXPECT_TRUE(Editor().IsMoving());
    MoveTo(140, 50);
    MoveTo(240, 100);
    Up();
    EXPECT_FALSE(Editor().IsMoving());
    ExpectPoint(first->GetEnd(0)->position, 200, 10, 100);
    ExpectPoint(second->GetEnd(1)->position, 200 + 2 * kStraight, 10, 100);
    EXPECT_EQ(first->GetLinkedTrack(1), second);
    EXPECT_EQ(second->GetLinkedTrack(1), lone);
    ExpectSettled();

    // Right drag: turned about the picked point by 0.02 per unit of vertical movement.
    Down(240, 100, 2);
    EXPECT_EQ(m_host.cameraLock, 1);
    MoveTo(240, 100);
    MoveTo(240, 75);  // the pointer 25 lower on the screen
    Up(2);
    const float angle = 0.02f * 25;
    // End 0 of the first piece, 40 before the picked point along x, turns about it.
    ExpectPoint(first->GetEnd(0)->position, 240 - 40 * std::cos(angle), 10, 100 - 40 * std::sin(angle), 0.05f);
    EXPECT_EQ(second->GetLinkedTrack(1), lone) << "turned together";
    ExpectSettled();
    section_invariants::ExpectRailwayConsistent(Items(Graph()->GetSections()));
}

TEST_F(ExtTrackEditorTest, NothingMovesWhileATrainStandsOnTheNetwork)
{
    CBaseTrack *first = LayStraight(0, 0);
    LayStraight(kStraight, 0);
    CBaseTrack *third = LayStraight(2 * kStraight, 0);
    t_graph_result result;
    ASSERT_NE(Graph()->CreateTrainAt("53_1", -1, first, &result), nullptr);
    for (int button : {1, 2}) {
        Down(40, 0, button);
        MoveTo(40, 0);
        MoveTo(300, 300);
        EXPECT_FALSE(Editor().IsMoving());
        Up(button);
        ExpectPoint(first->GetEnd(0)->position, 0, 10, 0);
        ExpectPoint(third->GetEnd(1)->position, 3 * kStraight, 10, 0);
        ExpectSettled();
    }
    EXPECT_TRUE(Segments().empty());
}

TEST_F(ExtTrackEditorTest, TheSnakeKeepsTheLastSecondAndPointsAlongThePath)
{
    CExtTrackEditor &editor = Editor();
    const float start[3] = {0, 10, 0}, east[3] = {1, 0, 0};
    editor.InitSnake(start, east, 5000);
    ASSERT_EQ(editor.Snake().size(), 2u);
    EXPECT_EQ(editor.Snake()[0].time, 4000);
    EXPECT_EQ(editor.Snake()[0].point[0], -10);
    float back[3];
    ASSERT_EQ(editor.GetSnake(back), 1);
    ExpectPoint(back, -1, 0, 0, 0.0001f);

    // Within 1 of the oldest sample: not added.
    const float close[3] = {-9.5f, 10, 0.5f};
    editor.AddSnake(close, 5100);
    EXPECT_EQ(editor.Snake().size(), 2u);
    const float a[3] = {0, 10, 20}, b[3] = {0, 10, 40}, c[3] = {0, 10, 60};
    editor.AddSnake(a, 5200);
    EXPECT_EQ(editor.Snake().size(), 3u) << "two stay, however old";
    // At 5900 the sample of 4000 is older than a second; at 6150 the one of 5000.
    editor.AddSnake(b, 5900);
    EXPECT_EQ(editor.Snake().size(), 3u);
    EXPECT_EQ(editor.Snake().front().time, 5000);
    editor.AddSnake(c, 6150);
    ASSERT_EQ(editor.Snake().size(), 3u);
    EXPECT_EQ(editor.Snake().front().time, 5200);
    ASSERT_EQ(editor.GetSnake(back), 1);
    ExpectPoint(back, 0, 0, -1, 0.0001f);
    // Long after: the old samples go down to two, then the new one joins them.
    const float d[3] = {0, 10, 80};
    editor.AddSnake(d, 60000);
    ASSERT_EQ(editor.Snake().size(), 3u);
    EXPECT_EQ(editor.Snake().front().point[2], 40);
    // Within 1 of the oldest kept sample (after dropping) is not added.
    const float e[3] = {0, 10, 60.5f};
    editor.AddSnake(e, 60000);
    ASSERT_EQ(editor.Snake().size(), 2u);
    EXPECT_EQ(editor.Snake().front().point[2], 60);
}

TEST_F(ExtTrackEditorTest, ShiftAimsTheDraggedHandleAlongTheMousePath)
{
    CExtTrackSegment *segment = Draw(0, 0, 600, 0);
    ASSERT_NE(segment, nullptr);
    m_host.shiftDown = true;
    Down(600, 0);
    ASSERT_EQ(Editor().DragSegment(), segment);
    // The mouse runs north-east over half a second.
    for (int i = 1; i <= 5; ++i) {
        s_now += 100;
        MoveTo(600 + 20.0f * i, 20.0f * i);
    }
    Up();
    m_host.shiftDown = false;
    float end[3], direction[3];
    segment->GetEnd(end, direction);
    ExpectPoint(end, 700, 10, 100);
    ExpectPoint(direction, std::sqrt(0.5f), 0, std::sqrt(0.5f), 0.001f);
    // Without Shift only the position follows.
    Down(700, 100);
    MoveTo(650, 300);
    Up();
    segment->GetEnd(end, direction);
    ExpectPoint(end, 650, 10, 300);
    ExpectPoint(direction, std::sqrt(0.5f), 0, std::sqrt(0.5f), 0.001f);
}

TEST_F(ExtTrackEditorTest, ASegmentInAMovedNetworkIsTransformedWithIt)
{
    CBaseTrack *first = LayStraight(0, 0);
    CBaseTrack *second = LayStraight(kStraight, 0);
    CExtTrackSegment *segment = Draw(2 * kStraight + 20, 10, 700, 300);
    ASSERT_NE(segment, nullptr);
    ASSERT_EQ(second->GetLinkedTrack(1), segment->Pieces().front());
    float start[3], startDir[3], end[3], endDir[3];
    segment->GetStart(start, startDir);
    segment->GetEnd(end, endDir);
    const int laid = Pieces();

    Down(40, 0);
    MoveTo(40, 0);
    MoveTo(140, 100);
    Up();
    ExpectPoint(first->GetEnd(0)->position, 100, 10, 100);
    float movedStart[3], movedEnd[3], direction[3];
    segment->GetStart(movedStart, direction);
    segment->GetEnd(movedEnd, direction);
    ExpectPoint(movedStart, start[0] + 100, 10, start[2] + 100);
    ExpectPoint(movedEnd, end[0] + 100, 10, end[2] + 100);
    EXPECT_EQ(Pieces(), laid) << "laid again where it went, not twice";
    ASSERT_EQ(segment->Pieces().size(), segment->Shadows().size());
    for (CBaseTrack *piece : segment->Pieces())
        EXPECT_EQ(piece->GetOwner(), segment);
    EXPECT_EQ(first->GetOwner(), nullptr);
    EXPECT_EQ(second->GetLinkedTrack(1), segment->Pieces().front()) << "joined where it landed";
    ExpectSettled();
    section_invariants::ExpectRailwayConsistent(Items(Graph()->GetSections()));
}

TEST_F(ExtTrackEditorTest, ARayThatMissesTheGroundDoesNothing)
{
    const float far = 4000;  // beyond the terrain's edge
    Down(far, far);
    EXPECT_TRUE(Segments().empty());
    Up();
    // A moved network keeps its last point while the pointer is off the ground.
    CBaseTrack *piece = LayStraight(0, 0);
    Down(40, 0);
    MoveTo(40, 0);
    MoveTo(140, 0);
    MoveTo(far, far);
    Up();
    ExpectPoint(piece->GetEnd(0)->position, 100, 10, 0);
    ExpectSettled();
    // A level ray grabs no handle.
    CExtTrackSegment *segment = Draw(-600, -600, 0, -400);
    ASSERT_NE(segment, nullptr);
    const float origin[3] = {-700, 10, -600}, level[3] = {1, 0, 0};
    int end = -1;
    EXPECT_EQ(segment->TestSelection(origin, level, &end), 2e21f);
    const float above[3] = {-600, 1000, -600}, down[3] = {0, -1, 0};
    EXPECT_EQ(segment->TestSelection(above, down, &end), 0.0f);
    EXPECT_EQ(end, 0);
}

TEST_F(ExtTrackEditorTest, ToolbarButtonsActAsTheirKeys)
{
    CExtTrackSegment *segment = Draw(0, 0, 700, 300);
    ASSERT_NE(segment, nullptr);
    EXPECT_FALSE(Press(2005));
    EXPECT_EQ(segment->GetRadius(), 366.0f);
    EXPECT_FALSE(Press(2006));
    EXPECT_EQ(segment->GetRadius(), 356.0f);
    EXPECT_FALSE(Press(2003));  // DEL
    EXPECT_TRUE(Segments().empty());
    EXPECT_EQ(Pieces(), 0);
    Draw(0, 0, 700, 300);
    EXPECT_FALSE(Press(2008));  // ENTER
    EXPECT_TRUE(Segments().empty());
    const int stored = Pieces();
    EXPECT_GT(stored, 0);
    Draw(0, -600, 700, -300);
    Draw(-800, 600, -200, 700);
    EXPECT_FALSE(Press(2004));  // BACKSPACE
    EXPECT_TRUE(Segments().empty());
    EXPECT_EQ(Pieces(), stored);

    t_event_notify notify = {NOTIFY_CLICK, 2005, nullptr};
    EXPECT_EQ(Editor().UICallback(&notify), 1);
    for (int code : {int{EDITOR_NOTIFY_ACTIVATE}, int{EDITOR_NOTIFY_DEACTIVATE}, int{NOTIFY_CLOSE}}) {
        t_event_notify shell = {code, 0, nullptr};
        EXPECT_EQ(Editor().UICallback(&shell), 0) << code;
    }
}
