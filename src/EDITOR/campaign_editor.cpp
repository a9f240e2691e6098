// The campaign editor's toolbar, its notifications, its clicks and keys, and its
// clear-all dialog.

#include "EDITOR/campaign_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_picking.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/panel_delete_switch.h"
#include "EDITOR/panel_shared.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "MAIN/text_menu.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/scene.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <iterator>

namespace {

// Message-line texts for the delete switch's three states: assigning, deleting and clearing all.
const char *const kCampaignHelpIdle = "Each rail can have a game function assigned (or removed) by left clicking.";
const char *const kCampaignHelpDelete = "Game entity deletion.";
const char *const kCampaignHelpClearAll = "Deletion of all game entities.";

constexpr int kCampaignPanelId = 7;
constexpr int kCampaignDeleteButton = 1430;
constexpr int kCampaignClearAllButton = 1431;

// The game functions a click gives, numbered as the items of the operation list.
enum {
    // ChooseFunction derives these values as the item id minus kOperationList, e.g. 1403 - 1400 =
    // 3 for teleport. 0 means no function has been chosen.
    FUNCTION_NONE = 0,
    FUNCTION_BRIDGE_LIFETIME = 1,
    FUNCTION_HIDE_RAILWAY = 2,
    FUNCTION_TELEPORT = 3,
    FUNCTION_DESTINATION = 4,
    FUNCTION_OBSTACLE = 5,
};

// Ids of the three combo buttons and of the first lifetime and colour items. SelectedIndex
// subtracts the first-item ids to get offsets from 0.
constexpr int kOperationList = 1400;
constexpr int kLifetimeList = 180;
constexpr int kColourList = 190;
constexpr int kFirstLifetime = 1410;
constexpr int kFirstColour = 1420;

struct t_list_item {
    int id;
    int icon;
    const char *text;  // the item's own text; null for a picture alone
    const char *help;  // the message line when the item is chosen
};

// One combo button: its id, caption, icon texture, the size passed to NewListButton, its items,
// and the item selected at start.
struct t_campaign_list {
    int id;
    const char *text;
    int icon;
    int width, height;
    const t_list_item *items;
    int itemCount;
    int selected;  // -1: none
};

// Ids must run consecutively from 1401 in this order, because the click handler tests that range
// and the help text is indexed by the offset.
const t_list_item kOperations[] = {
    {1401, 132, "Bridge lifetime", "Set bridge lifetime (you must select the lifetime as well)."},
    {1402, 133, "Hide railway", "Make the railway invisible."},
    {1403, 134, "Teleport colour", "Teleporter assignment (you must select the teleporters colour as well)."},
    {1404, 135, "Destination gate", "Destination gate."},
    {1405, 136, "Obstacles on railway", "Obstacles on railway."},
};
// Six lifetime pictures; the chosen one's offset from 1410, from 0 to 5, becomes the lifetime
// stored on a track.
const t_list_item kLifetimes[] = {
    {1410, 137, nullptr, nullptr}, {1411, 138, nullptr, nullptr}, {1412, 139, nullptr, nullptr},
    {1413, 140, nullptr, nullptr}, {1414, 141, nullptr, nullptr}, {1415, 142, nullptr, nullptr},
};
// Nine colour pictures, ids 1420 to 1428; the offset from 0 to 8 becomes the teleport colour.
const t_list_item kColours[] = {
    {1420, 143, nullptr, nullptr}, {1421, 144, nullptr, nullptr}, {1422, 145, nullptr, nullptr},
    {1423, 146, nullptr, nullptr}, {1424, 147, nullptr, nullptr}, {1425, 148, nullptr, nullptr},
    {1426, 149, nullptr, nullptr}, {1427, 150, nullptr, nullptr}, {1428, 151, nullptr, nullptr},
};

// The operation list starts with nothing selected. The lifetime and colour lists start on their
// first item, so SelectedIndex returns 0 for them until the user changes it.
const t_campaign_list kCampaignLists[] = {
    {kOperationList, "Select operation", 132, 635, 250, kOperations, static_cast<int>(std::size(kOperations)), -1},
    {kLifetimeList, "Bridge lifetime", 137, 835, 110, kLifetimes, static_cast<int>(std::size(kLifetimes)),
     kFirstLifetime},
    {kColourList, "Teleport colour", 143, 835, 110, kColours, static_cast<int>(std::size(kColours)), kFirstColour},
};

// The delete button, the clear-all button, the mode to return to, the delete and clear-all modes,
// and the help line for each.
const t_delete_switch kCampaignDeleteSwitch = {kCampaignDeleteButton, kCampaignClearAllButton, CAMPAIGN_MODE_ASSIGNING,
                                               CAMPAIGN_MODE_DELETE, CAMPAIGN_MODE_CLEAR_ALL, kCampaignHelpIdle,
                                               kCampaignHelpDelete, kCampaignHelpClearAll};

struct t_campaign_panel : t_deleting_panel {
    t_campaign_panel() { mode = CAMPAIGN_MODE_INACTIVE; }
    int function = FUNCTION_NONE;
};
// The one panel state that every function here shares; create and destroy both reset it.
t_campaign_panel g_CampaignPanel;

// The selected item of a list, as an offset from its first item; -1 without one.
int SelectedIndex(int listId, int firstItem)
{
    // The combo is found by id among the toolbar's children; with colour item 1423 selected, the
    // result is 3.
    auto *combo = static_cast<CUIComboButton *>(g_CampaignPanel.toolbar->FindChild(listId));
    ASSERT(combo);
    const int selected = combo->GetSelected();
    return selected < 0 ? -1 : selected - firstItem;
}

// The combo is created, filled in table order, and then added with its starting selection.
void BuildCampaignList(CUIToolbar *toolbar, const t_campaign_list &list)
{
    CUIComboButton *combo =
        NewListButton(toolbar, kListButtonLook, list.id, list.text, AppTexture(list.icon), list.width, list.height);
    for (int i = 0; i < list.itemCount; ++i)
        combo->AddItem(list.items[i].id, AppTexture(list.items[i].icon), list.items[i].text);
    AddListButton(toolbar, combo, list.selected);
}

void DeactivateCampaignEditor()
{
    LeaveDeleteModeIfOn(g_CampaignPanel, kCampaignDeleteSwitch);
    g_CampaignPanel.mode = CAMPAIGN_MODE_INACTIVE;
}

void ChooseFunction(int itemId)
{
    // A function chosen while deleting starts assigning with the Delete button up.
    LeaveDeleteModeIfOn(g_CampaignPanel, kCampaignDeleteSwitch);
    g_CampaignPanel.mode = CAMPAIGN_MODE_ASSIGNING;
    g_CampaignPanel.function = itemId - kOperationList;
    // The help text is indexed by the offset from 1401, so item 1404 shows the destination gate
    // help.
    ShowHelp(kOperations[itemId - kOperations[0].id].help);
}

// The track under the pointer's current position, or null.
CBaseTrack *PickAtPointer()
{
    int x, y;
    EditorHost().GetPointer(&x, &y);
    return PickTrackUnder(x, y);
}

// Only the chosen function's argument leaves its "none" value.
void AssignFunction(CBaseTrack *piece)
{
    // With FUNCTION_TELEPORT and colour 1425, SetTrackMarker gets lifetime -1, hidden 0, colour 5,
    // destination 0 and obstacle 0.
    const int function = g_CampaignPanel.function;
    const int lifetime = function == FUNCTION_BRIDGE_LIFETIME ? SelectedIndex(kLifetimeList, kFirstLifetime) : -1;
    const int hidden = function == FUNCTION_HIDE_RAILWAY ? 1 : 0;
    const int colour = function == FUNCTION_TELEPORT ? SelectedIndex(kColourList, kFirstColour) : -1;
    const int destination = function == FUNCTION_DESTINATION ? 1 : 0;
    const int obstacle = function == FUNCTION_OBSTACLE ? 1 : 0;
    EditorGraph()->SetTrackMarker(piece, lifetime, hidden, colour, destination, obstacle);
}

void ClickAt(int button)
{
    const int mode = g_CampaignPanel.mode;
    // In delete mode, a right click without the left button only leaves delete mode and picks
    // nothing.
    if (mode == CAMPAIGN_MODE_DELETE && (button & kRightButton) && !(button & kLeftButton)) {
        LeaveDeleteMode(g_CampaignPanel, kCampaignDeleteSwitch);
        return;
    }
    // Only left clicks in assigning or delete mode change a track; clear-all and inactive modes
    // ignore them.
    if ((mode != CAMPAIGN_MODE_ASSIGNING && mode != CAMPAIGN_MODE_DELETE) || !(button & kLeftButton))
        return;
    CScene *scene = EditorScene();
    // The change is bracketed even when nothing is picked, but the track geometry is rebuilt only
    // after a track has changed.
    scene->BeginChange();
    if (CBaseTrack *piece = PickAtPointer()) {
        if (mode == CAMPAIGN_MODE_ASSIGNING)
            AssignFunction(piece);
        else
            EditorGraph()->DetachMarker(piece);
        scene->BuildTrackGeometry(0);
    }
    scene->EndChange();
}

void CampaignButtonDown(const t_input_event &event)
{
    IEditorHost &host = EditorHost();
    // Clicks over the toolbar or with Ctrl held are ignored here.
    if (!host.IsPointerOverToolbar() && !host.IsCtrlDown())
        ClickAt(event.button);
}

}  // namespace

// The lists are built first, then the delete buttons, and the toolbar starts inactive.
CUIToolbar *CreateCampaignEditor()
{
    CUIToolbar *toolbar = NewPanelToolbar("Edit campaigns", kCampaignPanelId, 75.0f);
    for (const t_campaign_list &list : kCampaignLists)
        BuildCampaignList(toolbar, list);
    AddDeleteButtons(toolbar, kCampaignDeleteSwitch);
    toolbar->SetActive(0);
    // State from any earlier panel is reset before the toolbar and dialog are stored. The dialog's
    // answers go to CampaignEditorResetAnswer.
    g_CampaignPanel = t_campaign_panel();
    g_CampaignPanel.toolbar = toolbar;
    g_CampaignPanel.clearDialog = NewClearDialog(CampaignEditorResetAnswer, "Reset settings ?");
    return toolbar;
}

void DestroyCampaignEditor()
{
    // Only the dialog is deleted here, not the toolbar. The state then returns to inactive with no
    // function chosen.
    delete g_CampaignPanel.clearDialog;
    g_CampaignPanel = t_campaign_panel();
}

void CampaignEditorUICallback(t_event_notify *notify)
{
    // Activation enters assigning mode and keeps the last chosen function, which is none after
    // create.
    switch (notify->code) {
    case EDITOR_NOTIFY_ACTIVATE:
        g_CampaignPanel.mode = CAMPAIGN_MODE_ASSIGNING;
        ShowHelp(kCampaignHelpIdle);
        return;
    case EDITOR_NOTIFY_DEACTIVATE:
    // Deactivate and close both leave delete mode, go inactive and clear the help line.
    case NOTIFY_CLOSE:
        DeactivateCampaignEditor();
        ShowHelp("");
        return;
    case NOTIFY_CLICK:
        break;
    default:
        return;
    }
    // Operation items choose a function, and clicking a list button itself only leaves delete
    // mode. Other ids, such as lifetime and colour items, change nothing here; their selection is
    // read at the next assignment.
    const int id = notify->id;
    if (id >= kOperations[0].id && id < kOperations[0].id + static_cast<int>(std::size(kOperations)))
        ChooseFunction(id);
    else if (id == kOperationList || id == kLifetimeList || id == kColourList)
        LeaveDeleteModeIfOn(g_CampaignPanel, kCampaignDeleteSwitch);
    else if (id == kCampaignDeleteButton)
        ToggleDeleteMode(g_CampaignPanel, kCampaignDeleteSwitch);
    else if (id == kCampaignClearAllButton)
        AskClearAll(g_CampaignPanel, kCampaignDeleteSwitch);
}

void CampaignEditorInputEvent(const t_input_event *event)
{
    // A button press goes to CampaignButtonDown, the fourth entry toggles delete mode, and the
    // fifth deactivates. Input is routed as active only while the panel is not inactive.
    static const t_panel_gestures gestures = {CampaignButtonDown, nullptr, nullptr,
                                              [] { ToggleDeleteMode(g_CampaignPanel, kCampaignDeleteSwitch); },
                                              DeactivateCampaignEditor};
    RoutePanelInput(event, gestures, g_CampaignPanel.mode != CAMPAIGN_MODE_INACTIVE);
}

int CampaignEditorResetAnswer(int answer)
{
    // Answer 0 removes the marker from every marked track and rebuilds the geometry once
    // afterwards; every answer closes the dialog.
    if (answer == 0) {
        CScene *scene = EditorScene();
        CRailwayGraph *graph = EditorGraph();
        scene->BeginChange();
        for (t_list_node<CBaseTrack *> *node = FirstNode(graph->GetTracks()); node; node = node->next)
            if (node->item->GetMarkerType() != kNoMarker)
                graph->DetachMarker(node->item);
        scene->EndChange();
        scene->BuildTrackGeometry(0);
    }
    CloseClearDialog(g_CampaignPanel, kCampaignDeleteSwitch);
    return 0;
}

int GetCampaignEditorMode()
{
    return g_CampaignPanel.mode;
}
