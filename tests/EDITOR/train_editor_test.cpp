// The train editor panel: starting and coupling, dragging and turning, deleting, and
// the refusals it tells.

#include "railway_panel_fixture.h"

#include "MAIN/text_menu.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

// The idle help is checked after a drag's release and after leaving delete mode, to show the panel
// went back to idle.
const char *const kHelpIdle = "By clicking on the railway or carriage you insert the selected carriage.  Clicking "
                              "with the RIGHT mouse button + SHIFT rotates the carriage";

// A point on the loop far from the sample train, which stands across pieces 5 to 7.
constexpr float kFreeTrackX = -261.0f, kFreeTrackZ = -261.0f;

// Each test starts with panel 5 pressed and idle, and m_train is the scene's first train, which
// must exist.
class TrainEditorTest : public RailwayPanelTest {
protected:
    void SetUp() override
    {
        RailwayPanelTest::SetUp();
        ASSERT_TRUE(Press(5));
        ASSERT_EQ(GetTrainEditorMode(), TRAIN_MODE_IDLE);
        m_train = TrainAt(0);
        ASSERT_TRUE(m_train);
    }
    // A right-button drag on the train by dy virtual pixels, still held.
    void DragBy(int dy)
    {
        // Only the pointer's y changes and no button event is sent, so the right button must
        // already be down for this to drag.
        m_host.pointerY += dy;
        Input(INPUT_MOUSEMOVE);
    }
    // This reads the first vehicle node without a check, so the train must hold at least one
    // vehicle.
    static std::string FirstVehicleName(CTrain *train)
    {
        return FirstNode(train->GetVehicles())->item->GetCatalogTrain()->GetName();
    }

    CTrain *m_train = nullptr;
};

TEST_F(TrainEditorTest, AClickOnTrackStartsATrainAndAClickOnATrainCouplesToIt)
{
    // Before any carriage is chosen, a click on free track is refused with a message and starts no
    // train.
    PointAt(kFreeTrackX, kFreeTrackZ);
    Click();
    EXPECT_EQ(Message(), "No carriage has been selected");
    EXPECT_EQ(Trains(), 1);

    Choose(170, 852);  // "71"
    PointAt(-400.0f, 300.0f);  // bare ground
    Click();
    EXPECT_EQ(Trains(), 1);

    // One zero step is expected for each start or coupling, so a count of zero steps tells how
    // many placements happened.
    const int zeroSteps = m_host.zeroSteps;
    PointAt(kFreeTrackX, kFreeTrackZ);
    Click();
    ASSERT_EQ(Trains(), 2);
    EXPECT_EQ(m_host.zeroSteps, zeroSteps + 1) << "the vehicles laid at once";
    CTrain *started = TrainAt(1);
    EXPECT_EQ(Vehicles(started), 1);
    EXPECT_EQ(FirstVehicleName(started), "71");
    EXPECT_NE(started->GetId(), m_train->GetId());

    Choose(171, 911);  // "3"
    PointAtVehicle(started);
    Click();
    EXPECT_EQ(Trains(), 2);
    EXPECT_EQ(Vehicles(started), 2);
    EXPECT_EQ(m_host.zeroSteps, zeroSteps + 2);
    // Coupling to the new train must leave the sample train untouched.
    EXPECT_EQ(Vehicles(m_train), 2);
}

TEST_F(TrainEditorTest, ADragMovesTheTrainAlongTheTrackAndBack)
{
    const t_position start = Front(m_train);
    PointAtVehicle(m_train);
    Input(INPUT_BUTTONDOWN, 2);
    EXPECT_EQ(GetTrainEditorMode(), TRAIN_MODE_DRAGGING);
    EXPECT_EQ(m_host.cameraLock, 1);
    DragBy(30);
    const t_position moved = Front(m_train);
    // The front either reached another piece or moved more than 29 along the same piece, because
    // distances on different pieces cannot be compared.
    EXPECT_TRUE(moved.piece != start.piece || std::fabs(moved.distance - start.distance) > 29.0f);
    // Dragging back by the same amount must restore the exact position.
    DragBy(-30);
    ExpectSamePosition(Front(m_train), start);
    Input(INPUT_BUTTONUP, 2);
    EXPECT_EQ(GetTrainEditorMode(), TRAIN_MODE_IDLE);
    EXPECT_EQ(m_host.cameraLock, 0);
    EXPECT_EQ(Message(), kHelpIdle);

    // A right press off any train starts no drag.
    PointAt(-400.0f, 300.0f);
    Input(INPUT_BUTTONDOWN, 2);
    EXPECT_EQ(GetTrainEditorMode(), TRAIN_MODE_IDLE);
    EXPECT_EQ(m_host.cameraLock, 0);
}

TEST_F(TrainEditorTest, ShiftWithTheRightButtonTurnsTheTrainRound)
{
    // Turning the train round puts its front where the rear stood, facing the other way.
    const t_position rear = Rear(m_train);
    PointAtVehicle(m_train);
    SetShift(true);
    const int zeroSteps = m_host.zeroSteps;
    Click(2);
    EXPECT_EQ(m_host.zeroSteps, zeroSteps + 1);
    const t_position front = Front(m_train);
    EXPECT_EQ(front.piece, rear.piece);
    EXPECT_NEAR(front.distance, rear.distance, 0.01f);
    EXPECT_EQ(front.direction, -rear.direction);
    EXPECT_EQ(GetTrainEditorMode(), TRAIN_MODE_IDLE);
    EXPECT_EQ(m_host.cameraLock, 0);
}

TEST_F(TrainEditorTest, DeletingTheLastVehicleDeletesTheTrainAndResetClearsAll)
{
    Choose(170, 850);
    PointAt(kFreeTrackX, kFreeTrackZ);
    Click();
    ASSERT_EQ(Trains(), 2);

    // Press returns false here, yet the mode still changes to delete.
    EXPECT_FALSE(Press(950));
    EXPECT_EQ(GetTrainEditorMode(), TRAIN_MODE_DELETE);
    EXPECT_EQ(Message(), "Click on a carriage to delete it");
    PointAtVehicle(TrainAt(1));
    Click();
    EXPECT_EQ(Trains(), 1);
    // Deleting the second vehicle of the sample train removes only that vehicle, and the train
    // remains.
    PointAtVehicle(m_train, 1);
    Click();
    ASSERT_EQ(Trains(), 1);
    EXPECT_EQ(Vehicles(m_train), 1);
    Click(2);  // the right button leaves delete mode
    EXPECT_EQ(GetTrainEditorMode(), TRAIN_MODE_IDLE);
    EXPECT_EQ(Message(), kHelpIdle);

    EXPECT_FALSE(Press(951));
    EXPECT_EQ(GetTrainEditorMode(), TRAIN_MODE_CLEAR_ALL);
    EXPECT_EQ(Message(), "Delete all the trains");
    ASSERT_TRUE(m_host.modal);
    // An answer of 1 keeps every train and an answer of 0 deletes them all; the modal closes
    // either way.
    TrainEditorResetAnswer(1);
    EXPECT_EQ(Trains(), 1);
    EXPECT_FALSE(m_host.modal);
    EXPECT_FALSE(Press(951));
    TrainEditorResetAnswer(0);
    EXPECT_EQ(Trains(), 0);
    EXPECT_FALSE(m_host.modal);
    EXPECT_EQ(GetTrainEditorMode(), TRAIN_MODE_IDLE);
}

TEST_F(TrainEditorTest, ARefusalIsToldAndChangesNothing)
{
    struct t_case {
        const char *name;
        std::function<void()> act;
        const char *message;
    };
    const t_case cases[] = {
        {"turn off any train",
         [this] {
             PointAt(-400.0f, 300.0f);
             SetShift(true);
             Click(2);
             SetShift(false);
         },
         "You are not pointing to a train"},
        {"drag past every free length of track",
         [this] {
             PointAtVehicle(m_train);
             Input(INPUT_BUTTONDOWN, 2);
             // A 5000-pixel drag goes past any free length of track, so the move is refused and
             // the train stays put.
             DragBy(5000);
             Input(INPUT_BUTTONUP, 2);
             EXPECT_EQ(m_host.cameraLock, 0);
             // The help shown after the release is dropped so that Message() returns the refusal.
             m_host.messages.pop_back();  // the help after the release
         },
         "Train cannot be moved"},
        {"couple until the train no longer fits",
         [this] {
             Choose(171, 900);
             // The loop stops at 64 couplings or at the refusal; the refused click must not change
             // the vehicle count.
             for (int i = 0; i < 64 && Message() != "Cannot insert another carriage"; ++i) {
                 const int before = Vehicles(m_train);
                 PointAtVehicle(m_train);
                 Click();
                 if (Message() == "Cannot insert another carriage") {
                     EXPECT_EQ(Vehicles(m_train), before);
                 }
             }
         },
         "Cannot insert another carriage"},
    };
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.name);
        const t_position start = Front(m_train);
        const int vehicles = Vehicles(m_train);
        c.act();
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(Trains(), 1);
        // The coupling case adds vehicles before it is refused, so it is not compared with the
        // start.
        if (std::string(c.message) != "Cannot insert another carriage") {
            ExpectSamePosition(Front(m_train), start);
            EXPECT_EQ(Vehicles(m_train), vehicles);
        }
    }
}

TEST_F(TrainEditorTest, EveryEndingOfADragUnlocksTheCamera)
{
    struct t_ending {
        const char *name;
        std::function<void()> end;
    };
    // Each ending must release the camera and leave the drag; the loop then proves that a new drag
    // still works.
    const t_ending endings[] = {
        {"Escape, then the toolbar's quit",
         [this] {
             Input(INPUT_KEYDOWN, 1);
             Input(INPUT_KEYUP, 1);
             EXPECT_TRUE(Command(NOTIFY_CLOSE, 5));
         }},
        {"deactivation",
         [] {
             t_event_notify notify = {5, 0, nullptr};
             TrainEditorUICallback(&notify);
         }},
        {"quit", [this] { EXPECT_TRUE(Command(NOTIFY_CLOSE, 5)); }},
        {"the Delete key", [this] { Input(INPUT_KEYUP, 83); }},
    };
    for (const t_ending &ending : endings) {
        SCOPED_TRACE(ending.name);
        // The panel is pressed again on each pass because some endings leave it inactive.
        ASSERT_TRUE(Press(5));
        PointAtVehicle(m_train);
        Input(INPUT_BUTTONDOWN, 2);
        ASSERT_EQ(GetTrainEditorMode(), TRAIN_MODE_DRAGGING);
        ASSERT_EQ(m_host.cameraLock, 1);
        ending.end();
        // The check is "not dragging" rather than "idle" because a quit or a deactivation can
        // leave another mode.
        EXPECT_NE(GetTrainEditorMode(), TRAIN_MODE_DRAGGING);
        EXPECT_EQ(m_host.cameraLock, 0);
        // A drag works again.
        ASSERT_TRUE(Press(5));
        const t_position start = Front(m_train);
        PointAtVehicle(m_train);
        Input(INPUT_BUTTONDOWN, 2);
        EXPECT_EQ(GetTrainEditorMode(), TRAIN_MODE_DRAGGING);
        // A short drag out and back must return the train to where it started.
        DragBy(10);
        DragBy(-10);
        Input(INPUT_BUTTONUP, 2);
        ExpectSamePosition(Front(m_train), start);
        EXPECT_EQ(m_host.cameraLock, 0);
    }
}

}  // namespace
