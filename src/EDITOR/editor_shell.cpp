/*
 * Runs the scene editor's root toolbar. BuildEditorShell makes the root, one hidden panel for each
 * table row that has a builder, and the reset dialog, then installs the shell as the command
 * receiver. A click on the root first goes through RootButton, which either activates a panel or
 * handles load, save and reset; only then does the notification reach the panel of the current
 * state. All of this state lives in one t_shell: the table, the built panels by row, the row
 * activated last, and the state that routes input. Activation and leaving a panel end the
 * main-loop step through the host, so code after them never runs.
 */
#include "EDITOR/editor_shell.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_scene_files.h"
#include "EDITOR/panel_shared.h"
#include "EDITOR/terrain_editor.h"

#include "COMMON/reporters.h"
#include "MAIN/text_menu.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/scene.h"
#include "UI/editor_command.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <vector>

namespace {

// These ids share the root's button id space with the panel buttons, so none of them may equal a
// table row's buttonId, or RowOfButton would take it for a panel.
enum {
    ROOT_LOAD = 10,
    ROOT_SAVE = 11,
    ROOT_RESET = 12,
};

// The root toolbar's buttons in their order: id, icon (application texture), help.
struct t_root_button {
    int id;
    int icon;
    const char *help;
};
// Icons are application texture numbers, and this order is the order of the buttons on the root
// toolbar.
const t_root_button kRootButtons[] = {
    {ROOT_LOAD, 29, "Load scene"},
    {ROOT_SAVE, 30, "Save scene"},
    {2, 12, "Terrain editor"},
    {3, 13, "Track editor"},
    {2001, 277, "Activate extended track editor (experimental feature)"},
    {4, 14, "Object editor"},
    {5, 15, "Train editor"},
    {6, 16, "Simulation"},
    {7, 17, "Campaign editor"},
    {9, 19, "Game items editor"},
    {ROOT_RESET, 33, "Reset entire scene ?"},
};

// The shell's whole state. DestroyEditorUI puts it back to these defaults, which also lets the
// shell be built again.
struct t_shell {
    CUIToolbar *root = nullptr;
    CTextMenu *resetDialog = nullptr;
    const t_editor_panel *table = nullptr;
    std::vector<CUIToolbar *> panels;  // by table row; null without a builder
    int current = -1;                  // row of the panel activated last
    int state = EDITOR_STATE_NONE;
};
t_shell s_shell;

void ReceiveCommand(t_event_notify *notify)
{
    EditorShellCommand(notify);
}

// Only rows that were built are searched, and the first row carrying the id wins; -1 means the id
// belongs to no panel.
int RowOfButton(int id)
{
    for (size_t row = 0; row < s_shell.panels.size(); ++row)
        if (s_shell.table[row].buttonId == id)
            return static_cast<int>(row);
    return -1;
}

// Gives null for the root and none states, which no row carries, so notifications and input then
// reach no panel.
const t_editor_panel *PanelOfState(int state)
{
    for (size_t row = 0; row < s_shell.panels.size(); ++row)
        if (s_shell.table[row].state == state)
            return &s_shell.table[row];
    return nullptr;
}

void Notify(t_ui_callback callback, int code, int id)
{
    // A row without a notify function is simply not told about activation changes.
    if (!callback)
        return;
    t_event_notify notify = {code, id, nullptr};
    callback(&notify);
}

// A combo whose list is open holds the UI lock, which hiding its toolbar would leave
// raised.
void CloseOpenLists(CUIToolbar *panel)
{
    for (t_list_node<CUIBase *> *node = FirstNode(panel->GetButtons()); node; node = node->next) {
        if (node->item->GetType() != UI_TYPE_COMBO)
            continue;
        auto *combo = static_cast<CUIComboButton *>(node->item);
        if (combo->IsListOpen())
            combo->CloseList();
    }
}

// Precondition: the row's panel was built. The previous panel is told it is deactivated before its
// open lists are closed and it is hidden. The new panel is then notified with its activation id,
// shown and made the active toolbar, and the state is taken from its row. The step always ends
// through the main-loop restart.
[[noreturn]] void Activate(int row)
{
    IEditorHost &host = EditorHost();
    if (s_shell.current >= 0) {
        Notify(s_shell.table[s_shell.current].notify, EDITOR_NOTIFY_DEACTIVATE, 0);
        CUIToolbar *previous = s_shell.panels[s_shell.current];
        CloseOpenLists(previous);
        previous->SetActive(0);
    }
    const t_editor_panel &panel = s_shell.table[row];
    s_shell.current = row;
    Notify(panel.notify, EDITOR_NOTIFY_ACTIVATE, panel.activationId);
    s_shell.panels[row]->SetActive(1);
    host.SetActiveToolbar(s_shell.panels[row]);
    s_shell.state = panel.state;
    if (panel.restartsSimulation)
        host.RestartSimulationSchedule();
    host.RestartMainLoop();
}

// The root's own buttons; false when the command ends there, before the panel hears it.
bool RootButton(int id)
{
    const int row = RowOfButton(id);
    // Activation leaves by the main-loop restart, so the switch below only runs for ids without a
    // built panel, such as load, save and reset.
    if (row >= 0 && s_shell.panels[row])
        Activate(row);
    switch (id) {
    case ROOT_LOAD:
        return LoadUserScene();
    case ROOT_SAVE:
        return SaveUserScene();
    case ROOT_RESET:
        // The dialog answers later through ResetSceneAnswer; meanwhile the click still goes on to
        // the panel of the current state.
        EditorHost().ShowModal(s_shell.resetDialog);
        return true;
    default:
        return true;
    }
}

// At the root, or before any panel is active, quitting asks the user and returns the answer,
// quitting on "Yes". From a panel it goes back to the root toolbar and ends the step instead, so
// the program only quits from the root.
int QuitCommand()
{
    IEditorHost &host = EditorHost();
    if (s_shell.state == EDITOR_STATE_ROOT || s_shell.state == EDITOR_STATE_NONE) {
        const int answer = host.AskYesNo("Quit editor ?");
        if (answer)
            host.Quit();
        return answer;
    }
    // The panel has hidden itself and heard the quit.
    s_shell.state = EDITOR_STATE_ROOT;
    host.SetActiveToolbar(s_shell.root);
    host.RestartMainLoop();
}

}  // namespace

void RemoveUserModels(CScene *scene)
{
    // Collected first: removing a model changes the list being walked.
    std::vector<CSceneModel *> placed;
    // Only models whose flag word has the user-placed bit are collected; the scenery the scene
    // loaded with keeps its models.
    for (t_list_node<CSceneModel *> *node = FirstNode(scene->GetSceneryModels()); node; node = node->next)
        if (node->item->GetFlags() & kModelFlagUserPlaced)
            placed.push_back(node->item);
    for (CSceneModel *model : placed)
        scene->RemoveModel(model, 1);
}

int BuildEditorUI()
{
    return BuildEditorShell(kEditorPanels, kEditorPanelCount);
}

int BuildEditorShell(const t_editor_panel *panels, int count)
{
    // The shell is built once; a second build without DestroyEditorUI in between fails the
    // assertion.
    ASSERT(!s_shell.root);
    CUIToolbar *root = new CUIToolbar(kToolbarStyle, 0, nullptr, "Select sub-editor");
    root->SetText("Select sub-editor");
    root->SetId(0);
    root->SetCallback(EditorCommand);
    root->SetHelpText("Exit from editor");
    root->SetClosable(1);
    root->SetRect(0.0f, 0.0f, kButtonSize, kButtonSize);
    root->SetButtonSize(kButtonSize, kButtonSize);
    root->SetTitle("Select operation mode");
    for (const t_root_button &button : kRootButtons)
        root->AddButton(button.id, AppTexture(button.icon), AppTexture(kFrameTexture), button.help);
    root->SetActive(1);
    s_shell.root = root;

    s_shell.table = panels;
    // One slot per table row keeps the panel indices aligned with the table. Rows without a
    // builder stay null, and RootButton never activates them.
    s_shell.panels.assign(static_cast<size_t>(count), nullptr);
    for (int row = 0; row < count; ++row) {
        if (!panels[row].create)
            continue;
        CUIToolbar *panel = panels[row].create();
        panel->SetHelpText("Return to parent toolbar");
        s_shell.panels[static_cast<size_t>(row)] = panel;
    }

    s_shell.resetDialog = new CTextMenu(ResetSceneAnswer);
    s_shell.resetDialog->SetItems("Reset entire scene ?", "Yes", "No", nullptr);
    // The receiver is installed last, so commands reach the shell only once the root, the panels
    // and the dialog all exist.
    SetEditorCommand(ReceiveCommand);
    return 1;
}

void DestroyEditorUI()
{
    // The receiver is uninstalled first, so no command reaches the shell while it is being torn
    // down.
    SetEditorCommand(nullptr);
    // Only rows whose panel was built have their destroy function called.
    for (size_t row = 0; row < s_shell.panels.size(); ++row)
        if (s_shell.panels[row] && s_shell.table[row].destroy)
            s_shell.table[row].destroy();
    delete s_shell.root;
    delete s_shell.resetDialog;
    s_shell = t_shell();
}

CUIToolbar *GetEditorToolbar()
{
    return s_shell.root;
}

int GetEditorState()
{
    return s_shell.state;
}

int EditorShellCommand(t_event_notify *notify)
{
    // A click that RootButton ends, such as a load or save that stopped, returns at once and never
    // reaches the panel. An activating click never comes back here at all.
    if (notify->code == NOTIFY_CLICK && !RootButton(notify->id))
        return s_shell.state;
    if (const t_editor_panel *panel = PanelOfState(s_shell.state))
        if (panel->notify)
            panel->notify(notify);
    // The panel hears the close before QuitCommand runs, so a panel has already hidden itself by
    // the time the shell moves back to the root.
    if (notify->code == NOTIFY_CLOSE)
        return QuitCommand();
    return s_shell.state;
}

void EditorInputRouter(t_input_event *event)
{
    if (const t_editor_panel *panel = PanelOfState(s_shell.state))
        if (panel->input)
            panel->input(event);
}

int ResetSceneAnswer(int answer)
{
    IEditorHost &host = EditorHost();
    CScene *scene = host.GetScene();
    // Only answer 0 with a current scene resets anything; "No" and a missing scene change nothing.
    if (answer == 0 && scene) {
        MakeFlatTerrain(scene->GetTerrain());
        CRailwayGraph *graph = scene->GetRailwayGraph();
        ASSERT(graph);
        graph->Clear();
        // The track geometry is rebuilt after the graph is cleared, so it matches the now empty
        // railway.
        scene->BuildTrackGeometry(0);
        RemoveUserModels(scene);
    }
    // Every answer closes the dialog.
    host.ShowModal(nullptr);
    return 0;
}
