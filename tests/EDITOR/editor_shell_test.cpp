// The editor's shell: its root toolbar, panel activation, quit, input routing and the
// reset of the scene.

#include "editor_fixture.h"

#include "INPUT/input_event.h"
#include "MAIN/text_menu.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "UI/editor_command.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <vector>

namespace {

// One notification a recording panel received; operator== lets whole sequences be compared with
// EXPECT_EQ.
struct t_seen {
    int panel;
    int code;
    int id;
    bool operator==(const t_seen &other) const
    {
        return panel == other.panel && code == other.code && id == other.id;
    }
};
// Shared by all tests and cleared in SetUp; s_built is indexed by the panel's template argument
// and refilled each time the shell builds.
std::vector<t_seen> s_seen;
std::vector<int> s_inputs;
CUIToolbar *s_built[8];

// Each recording panel has a combo (id 160) whose list can be opened.
template <int Panel>
CUIToolbar *BuildPanel()
{
    // Each panel is a child of the root toolbar and starts inactive; only activation through the
    // shell turns it on.
    auto *panel = new CUIToolbar(5, 0, GetEditorToolbar(), "panel");
    auto *combo = new CUIComboButton(5, panel, nullptr);
    combo->SetId(160);
    combo->AddItem(600, nullptr, "item");
    panel->AddWidget(combo);
    panel->SetActive(0);
    // Rebuilding the shell overwrites this slot, so s_built always points at the latest panels.
    s_built[Panel] = panel;
    return panel;
}
template <int Panel>
void PanelNotify(t_event_notify *notify)
{
    // The template argument marks which row of the table received the notification.
    s_seen.push_back({Panel, notify->code, notify->id});
}
template <int Panel>
void PanelInput(const t_input_event *)
{
    s_inputs.push_back(Panel);
}

// The shell's table with recording panels; the game items panel takes no input.
const t_editor_panel kRecordingPanels[] = {
    {2, 2, 1, BuildPanel<0>, PanelNotify<0>, PanelInput<0>, nullptr, false},
    {3, 3, 0, BuildPanel<1>, PanelNotify<1>, PanelInput<1>, nullptr, false},
    {4, 4, 2, BuildPanel<2>, PanelNotify<2>, PanelInput<2>, nullptr, false},
    {5, 5, 5, BuildPanel<3>, PanelNotify<3>, PanelInput<3>, nullptr, false},
    {6, 6, 4, BuildPanel<4>, PanelNotify<4>, PanelInput<4>, nullptr, true},
    {7, 7, 23, BuildPanel<5>, PanelNotify<5>, PanelInput<5>, nullptr, false},
    {9, 9, 7, BuildPanel<6>, PanelNotify<6>, nullptr, nullptr, false},
    {2001, 13, 9, BuildPanel<7>, PanelNotify<7>, PanelInput<7>, nullptr, false},
};

class EditorShell : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        s_seen.clear();
        s_inputs.clear();
        // The recording table keeps the real table's button ids, activation ids, states and flags,
        // which the next test checks, so only the build, notify and input hooks differ.
        ASSERT_EQ(BuildEditorShell(kRecordingPanels, 8), 1);
    }

    // Opens the list of the panel's combo with a press and release on it.
    void OpenList(CUIToolbar *panel)
    {
        // Relies on id 160 being the combo made in BuildPanel.
        auto *combo = static_cast<CUIComboButton *>(panel->FindButton(160));
        float x, y, width, height;
        combo->GetRect(&x, &y, &width, &height);
        // Cursor and event both point 5 inside the combo's top-left corner, so hit testing finds
        // the combo.
        g_AppCursorPos = {x + 5, y + 5};
        t_ui_button_event press = {1, UI_BUTTON_LEFT, static_cast<int>(x) + 5, static_cast<int>(y) + 5};
        // The press may end in t_test_restart; it is caught so the release is still sent.
        try {
            panel->OnEvent(UI_EVENT_BUTTON, &press);
        } catch (const t_test_restart &) {
        }
        // The release completes the click that opens the list.
        press.pressed = 0;
        panel->OnEvent(UI_EVENT_BUTTON, &press);
        ASSERT_TRUE(combo->IsListOpen());
    }
};

TEST(EditorPanelTable, HoldsTheEightSubEditorsInBuildOrder)
{
    // button, activation id, state; the simulation alone restarts its schedule.
    const int expected[8][3] = {{2, 2, 1}, {3, 3, 0}, {4, 4, 2}, {5, 5, 5},
                                {6, 6, 4}, {7, 7, 23}, {9, 9, 7}, {2001, 13, 9}};
    // Checks the shell's real table, not the recording one.
    ASSERT_EQ(kEditorPanelCount, 8);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(kEditorPanels[row].buttonId, expected[row][0]) << row;
        EXPECT_EQ(kEditorPanels[row].activationId, expected[row][1]) << row;
        EXPECT_EQ(kEditorPanels[row].state, expected[row][2]) << row;
        // Only row 4, button 6, restarts the simulation.
        EXPECT_EQ(kEditorPanels[row].restartsSimulation, row == 4) << row;
    }
}

TEST_F(EditorShell, TheRootToolbarHasElevenButtonsAndReceivesThroughEditorCommand)
{
    CUIToolbar *root = GetEditorToolbar();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsActive());
    std::vector<int> ids;
    // Walks the root's buttons in the order they were added.
    for (t_list_node<CUIBase *> *node = FirstNode(root->GetButtons()); node; node = node->next)
        ids.push_back(node->item->GetId());
    // Button 2001 comes right after 3 here, not last as in the panel table.
    EXPECT_EQ(ids, std::vector<int>({10, 11, 2, 3, 2001, 4, 5, 6, 7, 9, 12}));
    EXPECT_EQ(root->GetCallback(), &EditorCommand);
    for (CUIToolbar *panel : s_built) {
        EXPECT_EQ(panel->GetParent(), root);
        EXPECT_FALSE(panel->IsActive());
    }
    // State -1 means no panel has been activated yet.
    EXPECT_EQ(GetEditorState(), -1);
    // A widget's notification reaches the shell through the widgets' default receiver.
    t_event_notify notify = {NOTIFY_CLICK, 3, nullptr};
    // Activating through EditorCommand ends in a restart, which throws; the state is already set
    // to button 3's state, 0.
    EXPECT_THROW(EditorCommand(&notify), t_test_restart);
    EXPECT_EQ(GetEditorState(), 0);
}

TEST_F(EditorShell, EachSubEditorButtonActivatesItsPanelFromTheRootAndFromAnother)
{
    const int buttons[8] = {2, 3, 4, 5, 6, 7, 9, 2001};
    const int activation[8] = {2, 3, 4, 5, 6, 7, 9, 13};
    const int states[8] = {1, 0, 2, 5, 4, 23, 7, 9};
    // From -1 means pressing from the root with no panel active.
    for (int from = -1; from < 8; ++from) {
        for (int to = 0; to < 8; ++to) {
            // Each pair starts from a freshly built shell, so no earlier activation carries over.
            DestroyEditorUI();
            ASSERT_EQ(BuildEditorShell(kRecordingPanels, 8), 1);
            if (from >= 0) {
                ASSERT_TRUE(Press(buttons[from]));
            }
            s_seen.clear();
            m_host.restarts = m_host.simulationRestarts = 0;
            EXPECT_TRUE(Press(buttons[to])) << from << " -> " << to;
            std::vector<t_seen> expected;
            if (from >= 0)
                expected.push_back({from, 5, 0});
            expected.push_back({to, 4, activation[to]});
            EXPECT_EQ(s_seen, expected) << from << " -> " << to;
            // Skipped when from equals to, since that panel must end active.
            if (from >= 0 && from != to) {
                EXPECT_FALSE(s_built[from]->IsActive()) << from << " -> " << to;
            }
            EXPECT_TRUE(s_built[to]->IsActive()) << from << " -> " << to;
            EXPECT_EQ(m_host.activeToolbar, s_built[to]);
            EXPECT_EQ(GetEditorState(), states[to]);
            // Exactly one restart per activation; only button 6 also restarts the simulation.
            EXPECT_EQ(m_host.restarts, 1);
            EXPECT_EQ(m_host.simulationRestarts, buttons[to] == 6 ? 1 : 0) << from << " -> " << to;
        }
    }
}

TEST_F(EditorShell, LeavingAPanelWithItsListOpenLowersTheUILock)
{
    ASSERT_TRUE(Press(3));
    const int before = m_host.uiLock;
    OpenList(s_built[1]);
    EXPECT_GT(m_host.uiLock, before);
    // Switching panels closes the open list and brings the lock back to its earlier value.
    ASSERT_TRUE(Press(2));
    EXPECT_EQ(m_host.uiLock, before);
    EXPECT_FALSE(static_cast<CUIComboButton *>(s_built[1]->FindButton(160))->IsListOpen());
}

TEST_F(EditorShell, QuitFromAPanelReturnsToTheRootAndAtTheRootAsks)
{
    ASSERT_TRUE(Press(4));
    s_seen.clear();
    m_host.restarts = 0;
    // Closing from a panel returns to the root with state 8, asking nothing.
    EXPECT_TRUE(Command(NOTIFY_CLOSE, 4));
    EXPECT_EQ(s_seen, std::vector<t_seen>({{2, NOTIFY_CLOSE, 4}}));  // the panel hears it first
    EXPECT_EQ(GetEditorState(), 8);
    EXPECT_EQ(m_host.activeToolbar, GetEditorToolbar());
    EXPECT_EQ(m_host.restarts, 1);
    EXPECT_TRUE(m_host.questions.empty());

    m_host.answers = {0};
    // At the root, close asks first; answer 0 keeps the editor open and m_lastResult records the
    // answer.
    EXPECT_FALSE(Command(NOTIFY_CLOSE, 0));
    EXPECT_EQ(m_host.questions, std::vector<std::string>({"Quit editor ?"}));
    EXPECT_FALSE(m_host.quit);
    EXPECT_EQ(m_lastResult, 0);
    m_host.answers = {1};
    EXPECT_FALSE(Command(NOTIFY_CLOSE, 0));
    EXPECT_TRUE(m_host.quit);
    EXPECT_EQ(m_lastResult, 1);
}

TEST_F(EditorShell, QuitBeforeAnyPanelAsksToo)
{
    m_host.answers = {1};
    EXPECT_FALSE(Command(NOTIFY_CLOSE, 0));
    EXPECT_EQ(m_host.questions, std::vector<std::string>({"Quit editor ?"}));
    EXPECT_TRUE(m_host.quit);
}

TEST_F(EditorShell, InputGoesToThePanelOfTheStateAndNotificationsToo)
{
    t_input_event event = {};
    // Before any panel is active, input goes nowhere.
    EditorInputRouter(&event);
    EXPECT_TRUE(s_inputs.empty());  // no panel yet
    const int buttons[8] = {2, 3, 4, 5, 6, 7, 9, 2001};
    for (int panel = 0; panel < 8; ++panel) {
        ASSERT_TRUE(Press(buttons[panel]));
        s_inputs.clear();
        s_seen.clear();
        EditorInputRouter(&event);
        // Row 6, button 9, has no input hook, so it receives nothing.
        EXPECT_EQ(s_inputs, panel == 6 ? std::vector<int>() : std::vector<int>({panel}));
        // 780 is no root button, so the click only reaches the active panel's notify hook and
        // Press returns false.
        EXPECT_FALSE(Press(780));
        EXPECT_EQ(s_seen, std::vector<t_seen>({{panel, NOTIFY_CLICK, 780}}));
    }
    // Closing from a panel returns to the root.
    Command(NOTIFY_CLOSE, 0);
    s_inputs.clear();
    EditorInputRouter(&event);
    EXPECT_TRUE(s_inputs.empty());  // the root takes none
}

// A scene with a bump in the terrain, a piece of track and two models, one of them
// placed by the user (flag 0x200).
class EditorReset : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        CScene *scene = m_host.scene;
        // Raises one terrain vertex to 300, so a reset can be seen to flatten the ground.
        scene->GetTerrain()->GetVertices()[1000].y = 300.0f;
        // An identity rotation whose last column lifts the track 10 up.
        const float matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 10}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        ASSERT_NE(scene->GetRailwayGraph()->CreateTrackAt("6101", matrix, -1, 1), nullptr);
        m_placed = scene->AddModel("DATA\\MODELS\\OBJECTS\\TREES\\strom2_min.x", 1, 1, 0);
        m_scenery = scene->AddModel("DATA\\MODELS\\OBJECTS\\TREES\\strom4_min.x", 1, 1, 0);
        ASSERT_NE(m_placed, nullptr);
        ASSERT_NE(m_scenery, nullptr);
        // Sets flag 0x200 on the first model only, through an all-ones mask.
        scene->SetObjectFlags(m_placed, 0x200, 0xFFFFFFFF);
        // The reset button opens a two-choice modal instead of acting at once.
        ASSERT_FALSE(Press(12));
        ASSERT_NE(m_host.modal, nullptr);
        EXPECT_EQ(std::string(m_host.modal->GetTitle()), "Reset entire scene ?");
        EXPECT_EQ(m_host.modal->GetCount(), 2);
    }
    std::vector<CSceneModel *> Models()
    {
        std::vector<CSceneModel *> models;
        // Only the scene's scenery model list is read.
        for (t_list_node<CSceneModel *> *node = FirstNode(m_host.scene->GetSceneryModels()); node; node = node->next)
            models.push_back(node->item);
        return models;
    }

    CSceneModel *m_placed = nullptr;
    CSceneModel *m_scenery = nullptr;
};

TEST_F(EditorReset, YesLeavesFlatGroundNoRailwayAndOnlyTheSceneryModels)
{
    // Choice 0 is yes.
    ResetSceneAnswer(0);
    EXPECT_EQ(m_host.modal, nullptr);
    CGridBlock *terrain = m_host.scene->GetTerrain();
    // The terrain is a 257 by 257 grid; after the reset every vertex is at height 5 and the
    // spacing is 40.
    const int count = 257 * 257;
    int notFlat = 0;
    for (int i = 0; i < count; ++i)
        notFlat += terrain->GetVertices()[i].y != 5.0f;
    EXPECT_EQ(notFlat, 0);
    EXPECT_EQ(terrain->GetVertices()[1].x - terrain->GetVertices()[0].x, 40.0f);
    EXPECT_EQ(m_host.scene->GetRailwayGraph()->GetTracks()->num(), 0);
    // Only the model without flag 0x200 survives.
    EXPECT_EQ(Models(), std::vector<CSceneModel *>({m_scenery}));
}

TEST_F(EditorReset, NoChangesNothing)
{
    // Choice 1 is no; the bump, the track and both models stay.
    ResetSceneAnswer(1);
    EXPECT_EQ(m_host.modal, nullptr);
    EXPECT_EQ(m_host.scene->GetTerrain()->GetVertices()[1000].y, 300.0f);
    EXPECT_EQ(m_host.scene->GetRailwayGraph()->GetTracks()->num(), 1);
    EXPECT_EQ(Models().size(), 2u);
}

}  // namespace
