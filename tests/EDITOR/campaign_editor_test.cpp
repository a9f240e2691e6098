// The campaign editor panel: the game function a click gives a piece, its removal one
// piece at a time or all at once, and the panel's modes.

#include "editor_fixture.h"

#include "EDITOR/campaign_editor.h"
#include "EDITOR/editor_panels.h"

#include "INPUT/input_event.h"
#include "MAIN/text_menu.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toggle_button.h"
#include "UI/ui_toolbar.h"

#include <cmath>
#include <map>

namespace {

const t_editor_panel kCampaignOnly[] = {
    {7, 7, EDITOR_STATE_CAMPAIGN, CreateCampaignEditor, CampaignEditorUICallback, CampaignEditorInputEvent,
     DestroyCampaignEditor, false},
};

const char kIdleHelp[] = "Each rail can have a game function assigned (or removed) by left clicking.";

// The campaign panel alone in the shell, active, over flat ground at height 5. The
// host's rays fall straight down: the pointer (px, py) lies over the ground point
// (px - 512, 384 - py).
class CampaignEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(m_host.scene->GetTerrain()->CreateFlat(40.0f, 65, 0, 5.0f), 1);
        ASSERT_EQ(BuildEditorShell(kCampaignOnly, 1), 1);
        ASSERT_TRUE(Press(7));
        ASSERT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_ASSIGNING);
    }

    // The root toolbar's button 7 shares the panel's id: the panel's widgets are found
    // from the root.
    CUIToolbar *Panel() { return GetEditorToolbar(); }
    // The id must belong to a combo button; FindChild returning nullptr for an unknown id gives a
    // null list, which the toolbar test checks before using it.
    CUIComboButton *List(int id) { return static_cast<CUIComboButton *>(Panel()->FindChild(id)); }
    // The toggle button 1430 reads 1 while delete mode is on and 0 otherwise, as the mode tests
    // check against GetCampaignEditorMode.
    int DeleteButtonState() { return static_cast<CUIToggleButton *>(Panel()->FindChild(1430))->GetState(); }
    std::string Message() const { return m_host.messages.empty() ? "" : m_host.messages.back(); }

    // A piece of the catalogue entry with end 0 at (x, 10, z), along x, unlinked.
    CBaseTrack *Lay(const char *name, float x, float z)
    {
        // The translation sits in the last column, so the piece stands at height 10, above the
        // flat ground at 5.
        const float matrix[4][4] = {{1, 0, 0, x}, {0, 1, 0, 10}, {0, 0, 1, z}, {0, 0, 0, 1}};
        CBaseTrack *piece = Graph()->CreateTrackAt(name, matrix, -1, 0);
        EXPECT_NE(piece, nullptr) << name;
        return piece;
    }
    // The operation chosen in its list, then the lifetime and colour selected.
    void Choose(int operation, int lifetime, int colour)
    {
        // Each press returns false: choosing never restarts the loop. Pressing a list also leaves
        // delete mode, so Choose always ends in assigning mode.
        EXPECT_FALSE(Press(1400));
        EXPECT_FALSE(Press(operation));
        // Lifetime and colour are always selected, even for operations that ignore them, so each
        // case states the whole panel state the marker depends on.
        EXPECT_FALSE(Press(180));
        List(180)->SelectItem(lifetime);
        EXPECT_FALSE(Press(190));
        List(190)->SelectItem(colour);
    }
    // A press of the button over the middle of the piece.
    void ClickOn(CBaseTrack *piece, int button = 1)
    {
        float boxMin[3], boxMax[3];
        piece->GetBounds(boxMin, boxMax);
        // The box's centre in x and z becomes the pointer, e.g. a centre x of 43.5 rounds to 44
        // and gives pointerX 556, and a centre z of 0 gives pointerY 384.
        m_host.pointerX = static_cast<int>(std::lround((boxMin[0] + boxMax[0]) / 2)) + 512;
        m_host.pointerY = 384 - static_cast<int>(std::lround((boxMin[2] + boxMax[2]) / 2));
        // A full press and release; the toolbar and Ctrl tests show the panel acts on button 1
        // only.
        Input(INPUT_BUTTONDOWN, button);
        Input(INPUT_BUTTONUP, button);
    }
    // Counts entries rather than testing presence, because a marker clicked off stays in the
    // marker list, and a duplicate entry would show as 2.
    int ListedTimes(CBaseTrack *piece)
    {
        int times = 0;
        for (t_list_node<CBaseTrack *> *node = FirstNode(Graph()->GetMarkers()); node; node = node->next)
            times += node->item == piece;
        return times;
    }
};

// At start the operation list has nothing selected (-1), lifetime shows 1410 and colour 1420,
// neither of which gives a marker on its own, and the delete button is off.
TEST_F(CampaignEditorTest, TheToolbarHasItsListsAndButtonsHidden)
{
    CUIToolbar *panel = Panel();
    struct {
        int id;
        int selected;
    } lists[] = {{1400, -1}, {180, 1410}, {190, 1420}};
    for (const auto &list : lists) {
        ASSERT_NE(List(list.id), nullptr) << list.id;
        EXPECT_EQ(List(list.id)->GetSelected(), list.selected) << list.id;
    }
    EXPECT_NE(panel->FindChild(1430), nullptr);
    EXPECT_NE(panel->FindChild(1431), nullptr);
    EXPECT_EQ(DeleteButtonState(), 0);
    EXPECT_EQ(Message(), kIdleHelp);
}

// Each operation in the list is named: the pointer over an item tells its text.
TEST_F(CampaignEditorTest, TheOperationsListNamesItsItems)
{
    CUIComboButton *list = List(1400);
    float x, y, w, h;
    list->GetRect(&x, &y, &w, &h);
    // A press then a release at the list button's centre opens its list; the same event struct is
    // reused with pressed cleared.
    t_ui_button_event button = {1, UI_BUTTON_LEFT, static_cast<int32_t>(x + w / 2), static_cast<int32_t>(y + h / 2)};
    list->OnEvent(UI_EVENT_BUTTON, &button);
    button.pressed = 0;
    list->OnEvent(UI_EVENT_BUTTON, &button);
    ASSERT_TRUE(list->IsListOpen());

    const struct {
        int id;
        const char *text;
    } items[] = {
        {1401, "Bridge lifetime"},  {1402, "Hide railway"},         {1403, "Teleport colour"},
        {1404, "Destination gate"}, {1405, "Obstacles on railway"},
    };
    for (const auto &item : items) {
        CUIBase *widget = list->FindChild(item.id);
        ASSERT_NE(widget, nullptr) << item.id;
        widget->GetRect(&x, &y, &w, &h);
        t_ui_pointer_event pointer = {0, 0};
        // The pointer is first moved to (0, 0), off every item, so each later move is a fresh
        // entry onto an item and yields exactly one status message.
        list->OnEvent(UI_EVENT_POINTER, &pointer);
        m_host.statusMessages.clear();
        pointer = {static_cast<int32_t>(x + w / 2), static_cast<int32_t>(y + h / 2)};
        list->OnEvent(UI_EVENT_POINTER, &pointer);
        ASSERT_EQ(m_host.statusMessages.size(), 1u) << item.id;
        EXPECT_EQ(m_host.statusMessages[0], item.text) << item.id;
    }
    list->CloseList();
}

// Type -1 means no marker. Worked numbers from the table: teleport colour item 1424 gives 5 and
// 1428 gives 9 (item minus 1419), lifetime 1411 gives 0 and 1415 gives 4 (item minus 1411), while
// 1410, 1420 and the mismatched piece kinds give none.
TEST_F(CampaignEditorTest, TheChosenFunctionAndListsGiveTheMarker)
{
    struct t_case {
        const char *what;
        const char *piece;
        int operation;  // 0: none chosen yet
        int lifetime, colour;
        int32_t type;
        const char *help;
    } cases[] = {
        {"no function", "6101", 0, 1415, 1424, -1, kIdleHelp},
        {"teleport colour 4", "6101", 1403, 1411, 1424, 5,
         "Teleporter assignment (you must select the teleporters colour as well)."},
        {"teleport colour 8", "6101", 1403, 1411, 1428, 9, nullptr},
        {"teleport item 1420", "6101", 1403, 1411, 1420, -1, nullptr},
        {"teleport on a bridge, a lifetime selected", "bridge", 1403, 1411, 1424, -1, nullptr},
        {"lifetime 1410", "bridge", 1401, 1410, 1424, -1,
         "Set bridge lifetime (you must select the lifetime as well)."},
        {"lifetime 1411", "bridge", 1401, 1411, 1424, 0, nullptr},
        {"lifetime 1415", "bridge", 1401, 1415, 1424, 4, nullptr},
        {"lifetime on a straight, a colour selected", "6101", 1401, 1411, 1424, -1, nullptr},
        {"hidden straight", "6101", 1402, 1411, 1424, 10, "Make the railway invisible."},
        {"hidden point", "6170", 1402, 1411, 1424, 5, nullptr},
        {"hidden tunnel", "tunnel", 1402, 1411, 1424, 5, nullptr},
        {"hidden bridge", "bridge", 1402, 1411, 1424, -1, nullptr},
        {"destination gate", "6101", 1404, 1411, 1424, 0, "Destination gate."},
        {"obstacle", "6101", 1405, 1411, 1424, 11, "Obstacles on railway."},
    };
    // Pieces are laid 100 apart in z, from -700 to 700, so a click on one piece never lands on
    // another.
    float z = -700.0f;
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.what);
        CBaseTrack *piece = Lay(c.piece, -100.0f, z);
        ASSERT_NE(piece, nullptr);
        z += 100.0f;
        // Choices persist between cases, so only the first case can test the panel with no
        // operation chosen.
        if (c.operation) {
            Choose(c.operation, c.lifetime, c.colour);
            // Only cases that give help text check the message line; the others check just the
            // marker.
            if (c.help) {
                EXPECT_EQ(Message(), c.help);
            }
        }
        EXPECT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_ASSIGNING);
        ClickOn(piece);
        EXPECT_EQ(piece->GetMarkerType(), c.type);
        // Clicking with the same settings toggles the marker, so the sequence on, off, on shows
        // the click both adds and removes.
        ClickOn(piece);
        EXPECT_EQ(piece->GetMarkerType(), -1) << "a second identical click takes it off";
        ClickOn(piece);
        EXPECT_EQ(piece->GetMarkerType(), c.type) << "and a third gives it again";
    }
    // Each case lays exactly one piece, and no click adds or removes a piece.
    EXPECT_EQ(Pieces(), static_cast<int>(sizeof cases / sizeof cases[0]));
}

TEST_F(CampaignEditorTest, AClickOffTheRailwayOverTheToolbarOrWithCtrlChangesNothing)
{
    CBaseTrack *piece = Lay("6101", 0.0f, 0.0f);
    Choose(1404, 1410, 1420);
    // The press over the toolbar, the press with Ctrl held and the right-button press all leave
    // the piece without a marker.
    m_host.overToolbar = true;
    ClickOn(piece);
    m_host.overToolbar = false;
    m_host.ctrlDown = true;
    ClickOn(piece);
    m_host.ctrlDown = false;
    ClickOn(piece, 2);
    EXPECT_EQ(piece->GetMarkerType(), -1);
    // The pointer over ground x 600, where no piece lies, and a button press there give nothing
    // either; the final plain click gives the destination gate's type 0.
    m_host.pointerX = 512 + 600;
    Input(INPUT_BUTTONDOWN, 1);
    EXPECT_EQ(piece->GetMarkerType(), -1);
    ClickOn(piece);
    EXPECT_EQ(piece->GetMarkerType(), 0);
}

TEST_F(CampaignEditorTest, DeleteModeTakesOneMarkerOff)
{
    CBaseTrack *hidden = Lay("6101", 0.0f, 0.0f);
    CBaseTrack *kept = Lay("6101", 0.0f, 100.0f);
    Choose(1402, 1410, 1420);
    ClickOn(hidden);
    ClickOn(kept);
    ASSERT_EQ(hidden->GetMarkerType(), 10);
    ASSERT_EQ(ListedTimes(hidden), 1);

    // A key-up of scan code 83 switches to delete mode, turns the delete button on and shows the
    // deletion message.
    Input(INPUT_KEYUP, 83);
    EXPECT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_DELETE);
    EXPECT_EQ(DeleteButtonState(), 1);
    EXPECT_EQ(Message(), "Game entity deletion.");
    ClickOn(hidden);
    EXPECT_EQ(hidden->GetMarkerType(), -1);
    EXPECT_EQ(kept->GetMarkerType(), 10);
    // In delete mode a click only removes, so a piece already without a marker stays at -1 instead
    // of toggling back.
    ClickOn(hidden);
    EXPECT_EQ(hidden->GetMarkerType(), -1) << "delete mode gives no marker";
    EXPECT_EQ(Pieces(), 2);

    // A right click leaves delete mode without touching the marker under it.
    ClickOn(kept, 2);
    EXPECT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_ASSIGNING);
    EXPECT_EQ(DeleteButtonState(), 0);
    EXPECT_EQ(Message(), kIdleHelp);
    EXPECT_EQ(kept->GetMarkerType(), 10);
}

TEST_F(CampaignEditorTest, ResetSettingsYesTakesEveryMarkerOffAndKeepsThePieces)
{
    CBaseTrack *pieces[] = {Lay("6101", 0.0f, -200.0f), Lay("6101", 0.0f, 0.0f), Lay("bridge", 0.0f, 200.0f),
                            Lay("6101", 0.0f, 300.0f)};
    Choose(1402, 1410, 1420);
    ClickOn(pieces[0]);
    ClickOn(pieces[0]);  // off again: type -1, still in the marker list
    ClickOn(pieces[1]);
    // Lifetime 1412 on the bridge gives type 1, and teleport colour 1422 gives type 3 together
    // with a marker item, so the reset must clear types, items and models.
    Choose(1401, 1412, 1420);
    ClickOn(pieces[2]);
    Choose(1403, 1410, 1422);
    ClickOn(pieces[3]);
    ASSERT_EQ(pieces[0]->GetMarkerType(), -1);
    ASSERT_EQ(ListedTimes(pieces[0]), 1);
    ASSERT_EQ(pieces[3]->GetMarkerType(), 3);
    ASSERT_NE(pieces[3]->GetMarkerItem(), nullptr);

    // "No" keeps them.
    EXPECT_FALSE(Press(1431));
    EXPECT_NE(m_host.modal, nullptr);
    EXPECT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_CLEAR_ALL);
    EXPECT_EQ(Message(), "Deletion of all game entities.");
    // Answer 1 is the refusal: the modal closes and the markers stay; answer 0 below clears them.
    CampaignEditorResetAnswer(1);
    EXPECT_EQ(m_host.modal, nullptr);
    EXPECT_EQ(pieces[1]->GetMarkerType(), 10);

    Input(INPUT_KEYUP, 83);
    ASSERT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_DELETE);
    // Asking for the reset from delete mode turns the delete button off and enters clear-all mode.
    EXPECT_FALSE(Press(1431));
    EXPECT_EQ(DeleteButtonState(), 0) << "asking leaves delete mode";
    EXPECT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_CLEAR_ALL);
    CampaignEditorResetAnswer(0);
    EXPECT_EQ(m_host.modal, nullptr);
    EXPECT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_ASSIGNING);
    EXPECT_EQ(Message(), kIdleHelp);
    EXPECT_EQ(Pieces(), 4);
    for (CBaseTrack *piece : pieces) {
        EXPECT_EQ(piece->GetMarkerType(), -1);
        EXPECT_EQ(piece->GetMarkerItem(), nullptr);
        EXPECT_EQ(piece->GetMarkerModel(), nullptr);
    }
}

TEST_F(CampaignEditorTest, ASavedAndReloadedRailwayKeepsTheMarkers)
{
    struct t_mark {
        const char *piece;
        int operation, lifetime, colour;
    } marks[] = {
        {"6101", 1403, 1410, 1424}, {"6101", 1404, 1410, 1420}, {"6101", 1405, 1410, 1420},
        {"6170", 1402, 1410, 1420}, {"bridge", 1401, 1413, 1420}, {"6101", 1402, 1410, 1420},
    };
    // The types are keyed by piece id; a final size of 6 shows every laid piece got its own id.
    std::map<int32_t, int32_t> types;
    float z = -300.0f;
    for (const t_mark &mark : marks) {
        CBaseTrack *piece = Lay(mark.piece, -100.0f, z);
        ASSERT_NE(piece, nullptr);
        z += 100.0f;
        Choose(mark.operation, mark.lifetime, mark.colour);
        ClickOn(piece);
        ASSERT_NE(piece->GetMarkerType(), -1) << mark.piece << " " << mark.operation;
        types[piece->GetId()] = piece->GetMarkerType();
    }
    const std::string path = m_root.PathOf("scene_rgraph.dat");
    ASSERT_EQ(Graph()->Save(path.c_str()), 1);

    // The railway is read into a fresh scene, so the markers can only come from the saved file.
    CScene reloaded;
    ASSERT_EQ(reloaded.GetRailwayGraph()->Load(path.c_str()), 1);
    EXPECT_EQ(reloaded.GetRailwayGraph()->GetTracks()->num(), 6);
    for (const auto &[id, type] : types) {
        CBaseTrack *piece = reloaded.GetRailwayGraph()->FindTrack(id);
        ASSERT_NE(piece, nullptr) << id;
        EXPECT_EQ(piece->GetMarkerType(), type) << id;
    }
    EXPECT_EQ(types.size(), 6u);
}

TEST_F(CampaignEditorTest, EscapeAndLeavingStopTheClicksUntilTheNextActivation)
{
    CBaseTrack *piece = Lay("6101", 0.0f, 0.0f);
    Choose(1405, 1410, 1420);

    Input(INPUT_KEYUP, 83);
    ASSERT_EQ(DeleteButtonState(), 1);
    // A key-down of scan code 1 makes the panel inactive and turns delete mode off.
    Input(INPUT_KEYDOWN, 1);
    EXPECT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_INACTIVE);
    EXPECT_EQ(DeleteButtonState(), 0);
    ClickOn(piece);
    EXPECT_EQ(piece->GetMarkerType(), -1);

    // Reactivation returns to assigning with the earlier obstacle choice, so the click gives 11.
    Command(EDITOR_NOTIFY_ACTIVATE, 7);
    ClickOn(piece);
    EXPECT_EQ(piece->GetMarkerType(), 11) << "the function chosen before stays";

    struct {
        int code;
        const char *what;
    } exits[] = {{EDITOR_NOTIFY_DEACTIVATE, "deactivation"}, {NOTIFY_CLOSE, "quit"}};
    for (const auto &exit : exits) {
        SCOPED_TRACE(exit.what);
        Command(EDITOR_NOTIFY_ACTIVATE, 7);
        Input(INPUT_KEYUP, 83);
        ASSERT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_DELETE);
        t_event_notify notify = {exit.code, 0, nullptr};
        // The exit notifications go straight to the panel's callback, not through the shell.
        CampaignEditorUICallback(&notify);
        EXPECT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_INACTIVE);
        EXPECT_EQ(DeleteButtonState(), 0);
        EXPECT_EQ(Message(), "");
        ClickOn(piece);
        // In assigning mode a click on a piece with marker 11 would take it off, so the unchanged
        // 11 shows the click was ignored while inactive.
        EXPECT_EQ(piece->GetMarkerType(), 11);
    }
}

TEST_F(CampaignEditorTest, TheListsAndTheDeleteButtonLeaveOrToggleDeleteMode)
{
    for (int list : {1400, 180, 190}) {
        SCOPED_TRACE(list);
        EXPECT_FALSE(Press(1430));
        EXPECT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_DELETE);
        EXPECT_EQ(Message(), "Game entity deletion.");
        // Pressing any of the three lists leaves delete mode and restores the idle help.
        EXPECT_FALSE(Press(list));
        EXPECT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_ASSIGNING);
        EXPECT_EQ(DeleteButtonState(), 0);
        EXPECT_EQ(Message(), kIdleHelp);
    }
    // The delete button toggles: a second press returns to assigning mode.
    EXPECT_FALSE(Press(1430));
    EXPECT_FALSE(Press(1430));
    EXPECT_EQ(GetCampaignEditorMode(), CAMPAIGN_MODE_ASSIGNING);
    EXPECT_EQ(DeleteButtonState(), 0);
}

}  // namespace
