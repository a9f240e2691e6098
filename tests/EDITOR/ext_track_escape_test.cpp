// Quit, deactivation and Escape in the middle of an extended track gesture end it as
// releasing the button would, and the editor can be activated again.

#include "ext_track_fixture.h"

#include <functional>

namespace {

// A gesture pairs a trace name with a lambda that presses and moves the pointer. The flag marks a
// right-button gesture, for which the test expects the camera to stay locked while the gesture
// runs.
struct t_ext_gesture {
    const char *name;
    std::function<void()> start;
    bool rightButton;
};

// An ending pairs a trace name with the action that interrupts a gesture midway. After each ending
// the editor must be inactive and settled.
struct t_ext_ending {
    const char *name;
    std::function<void()> end;
};

// Two pieces of the same entry on the same end 0 pose: laid twice.
int Duplicates(const std::vector<CBaseTrack *> &pieces)
{
    // Counts pairs, not pieces, so three coincident pieces give three; the test requires zero.
    int duplicates = 0;
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            // Only end 0 is compared: the same catalogue entry with end 0 within 0.01 in position
            // and 0.001 in direction is one track laid twice.
            const t_track_end *a = pieces[i]->GetEnd(0), *b = pieces[j]->GetEnd(0);
            bool same = pieces[i]->GetCatalogTrack() == pieces[j]->GetCatalogTrack();
            for (int k = 0; k < 3; ++k)
                same = same && std::fabs(a->position[k] - b->position[k]) < 0.01f &&
                       std::fabs(a->direction[k] - b->direction[k]) < 0.001f;
            duplicates += same;
        }
    return duplicates;
}

}  // namespace

TEST_F(ExtTrackEditorTest, EveryEndingOfAGestureFinishesItAsAReleaseWould)
{
    // The handle drags grab (600, 0), the end of the segment drawn below. The network moves pick
    // (-460, -500), 40 along the first of the two linked straights. The new segment starts on open
    // ground away from both.
    const t_ext_gesture gestures[] = {
        {"left handle drag", [this] { Down(600, 0); MoveTo(650, 100); }, false},
        {"right handle drag", [this] { Down(600, 0, 2); MoveTo(600, 0); MoveTo(600, -20); }, true},
        {"left network move", [this] { Down(-460, -500); MoveTo(-460, -500); MoveTo(-300, -400); }, false},
        {"right network move", [this] { Down(-460, -500, 2); MoveTo(-460, -500); MoveTo(-460, -530); }, true},
        {"new segment", [this] { Down(-600, 600); MoveTo(-200, 700); }, false},
    };
    // The third ending checks that Escape leaves the gesture in a state the toolbar's quit still
    // finishes.
    const t_ext_ending endings[] = {
        {"quit", [this] { EXPECT_TRUE(Command(NOTIFY_CLOSE, 2000)); }},
        {"deactivation",
         [] {
             t_event_notify notify = {EDITOR_NOTIFY_DEACTIVATE, 0, nullptr};
             ExtTrackEditorUICallback(&notify);
         }},
        {"Escape, then the toolbar's quit",
         [this] {
             Key(1);
             EXPECT_TRUE(Command(NOTIFY_CLOSE, 2000));
         }},
    };
    // Starting inactive lets each of the 15 gesture and ending rounds activate anew with
    // Press(2001).
    t_event_notify deactivate = {EDITOR_NOTIFY_DEACTIVATE, 0, nullptr};
    ExtTrackEditorUICallback(&deactivate);
    for (const t_ext_gesture &gesture : gestures) {
        for (const t_ext_ending &ending : endings) {
            SCOPED_TRACE(std::string(gesture.name) + " ended by " + ending.name);
            // Clearing the graph drops the last round's track, so the count covers only this
            // round's drawing and straights.
            Graph()->Clear();
            ASSERT_TRUE(Press(2001));
            ASSERT_TRUE(Editor().IsActive());
            ASSERT_EQ(m_host.callbacks.size(), 1u);
            ASSERT_NE(Draw(0, 0, 600, 0), nullptr);
            LayStraight(-500, -500);
            // 87 is the sample straight's laid length, so this piece's end 0 meets the first one's
            // free end and the two link.
            LayStraight(-500 + 87, -500);
            const int before = Pieces();

            gesture.start();
            EXPECT_TRUE(Editor().DragSegment() || Editor().IsMoving()) << "a gesture under way";
            EXPECT_EQ(m_host.cameraLock, gesture.rightButton ? 1 : 0);
            ending.end();

            EXPECT_FALSE(Editor().IsActive());
            EXPECT_TRUE(Segments().empty());
            EXPECT_EQ(m_host.cameraLock, 0);
            EXPECT_TRUE(m_host.callbacks.empty()) << "no frame callback left";
            for (CBaseTrack *piece : Items(Graph()->GetTracks()))
                EXPECT_EQ(piece->GetOwner(), nullptr);
            // A lower bound only: at most one piece may be lost, and a finished new segment may
            // add pieces.
            EXPECT_GE(Pieces(), before - 1) << "the drawn track kept";
            EXPECT_EQ(Duplicates(Items(Graph()->GetTracks())), 0);
            section_invariants::ExpectRailwayConsistent(Items(Graph()->GetSections()));

            // A second activation works.
            ASSERT_TRUE(Press(2001));
            EXPECT_TRUE(Editor().IsActive());
            CExtTrackSegment *again = Draw(-800, 800, -200, 900);
            ASSERT_NE(again, nullptr);
            EXPECT_FALSE(again->Pieces().empty());
            // Deactivating here leaves no frame callback, so the next round's activation finds
            // exactly one again.
            ExtTrackEditorUICallback(&deactivate);
            EXPECT_TRUE(m_host.callbacks.empty());
        }
    }
}
