// Escape, deactivation and quit in the middle of a track gesture end it as releasing
// the button would: the camera unlocked, the overlay gone, a colliding piece undone.

#include "track_fixture.h"

#include <functional>

namespace {

// Two pieces of the same item, the second 300 further along z than the first, are laid before each
// test, and the second's matrix is stored so that an undone gesture can be checked against it.
class TrackEscape : public TrackEditorTest {
protected:
    void SetUp() override
    {
        TrackEditorTest::SetUp();
        Place(160, 600, 0, 0);
        m_second = Place(160, 600, 0, 300);
        m_second->GetMatrix(m_secondMatrix);
    }

    // This compares the newest piece, not m_second, with the stored matrix, element by element
    // within 0.001, so a piece rebuilt under a higher id is still the one checked.
    void ExpectSecondWhereItWas()
    {
        ASSERT_EQ(Pieces(), 2);
        float matrix[4][4];
        NewestPiece()->GetMatrix(matrix);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(matrix[r][c], m_secondMatrix[r][c], 0.001f);
    }

    CBaseTrack *m_second = nullptr;
    float m_secondMatrix[4][4] = {};
};

// Each start must leave the editor in mode with the camera locked; a special gesture's extra piece
// stays after the ending, so the count rises by one instead.
struct t_gesture {
    const char *name;
    // Starts the gesture with the piece where it collides, or (special) anywhere.
    std::function<void()> start;
    int mode;
    bool movesTheSecond;  // else it makes a new piece that collides (or, special, not)
    bool special;
};

struct t_ending {
    const char *name;
    std::function<void()> end;
};

TEST_F(TrackEscape, EveryEndingOfAGestureFinishesItAsAReleaseWould)
{
    // The move grabs the second piece at (40, 300) and drags it to (80, 5), across the first piece
    // at the origin, so the ending must undo a colliding position.
    const t_gesture gestures[] = {
        {"move", [this] { Down(40, 300); MoveTo(80, 5); }, TRACK_MODE_MOVING, true, false},
        {"turn a new piece", [this] { Choose(160, 600); Down(-40, 0); }, TRACK_MODE_TURNING,
         false, false},
        {"stretch a bridge", [this] { Choose(163, 750); Down(-300, -200); MoveTo(-300, -60); },
         TRACK_MODE_TURNING, false, true},
    };
    // The deactivation calls the panel callback directly, so it needs no capture of the fixture.
    const t_ending endings[] = {
        {"Escape, then the toolbar's quit",
         [this] {
             Input(INPUT_KEYDOWN, 1);
             Input(INPUT_KEYUP, 1);
             EXPECT_TRUE(Command(NOTIFY_CLOSE, 3));
         }},
        {"deactivation",
         [] {
             t_event_notify notify = {5, 0, nullptr};
             TrackEditorUICallback(&notify);
         }},
        {"quit", [this] { EXPECT_TRUE(Command(NOTIFY_CLOSE, 3)); }},
    };
    for (const t_gesture &gesture : gestures) {
        for (const t_ending &ending : endings) {
            SCOPED_TRACE(std::string(gesture.name) + " ended by " + ending.name);
            // The panel is pressed again on each pass because a quit or a deactivation can leave
            // it inactive.
            ASSERT_TRUE(Press(3));
            const int before = Pieces();
            gesture.start();
            ASSERT_EQ(GetTrackEditorMode(), gesture.mode);
            ASSERT_EQ(m_host.cameraLock, 1);
            ending.end();
            EXPECT_EQ(GetTrackEditorMode(), TRACK_MODE_INACTIVE);
            ExpectSettled();
            if (gesture.special)
                EXPECT_EQ(Pieces(), before + 1);
            else
                ExpectSecondWhereItWas();
            // A pick-up works again.
            ASSERT_TRUE(Press(3));
            // Grabbing the second piece again at its place proves the ending left no gesture half
            // open.
            Down(40, 300);
            EXPECT_EQ(GetTrackEditorMode(), TRACK_MODE_MOVING);
            Up();
            ExpectSettled();
            // After a special gesture the piece count must return to its value before the gesture.
            if (gesture.special) {
                Input(INPUT_KEYUP, 83);
                Down(-300, -130);
                Input(INPUT_KEYUP, 83);
                EXPECT_EQ(Pieces(), before);
            }
            // The stored piece and matrix are renewed because the pick-up and release can leave a
            // new newest piece for the next pass.
            m_second = NewestPiece();
            m_second->GetMatrix(m_secondMatrix);
        }
    }
}

}  // namespace
