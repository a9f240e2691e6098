// The campaign editor's toolbar, its notifications, its clicks and keys, and its
// clear-all dialog.

#include "EDITOR/campaign_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_picking.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/panel_delete_switch.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "MAIN/text_menu.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/scene.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

namespace {

const char *const kHelpIdle = "Each rail can have a game function assigned (or removed) by left clicking.";
const char *const kHelpDelete = "Game entity deletion.";
const char *const kHelpClearAll = "Deletion of all game entities.";

constexpr int kPanelId = 7;
constexpr int kButtonSize = 50;
constexpr int kFrameTexture = 21;
constexpr int kDeleteButton = 1430;
constexpr int kClearAllButton = 1431;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// The game functions a click gives, numbered as the items of the operation list.
enum {
    FUNCTION_NONE = 0,
    FUNCTION_BRIDGE_LIFETIME = 1,
    FUNCTION_HIDE_RAILWAY = 2,
    FUNCTION_TELEPORT = 3,
    FUNCTION_DESTINATION = 4,
    FUNCTION_OBSTACLE = 5,
};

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

struct t_list {
    int id;
    const char *text;
    int icon;
    int width, height;
    const t_list_item *items;
    int itemCount;
    int selected;  // -1: none
};

const t_list_item kOperations[] = {
    {1401, 132, "Bridge lifetime", "Set bridge lifetime (you must select the lifetime as well)."},
    {1402, 133, "Hide railway", "Make the railway invisible."},
    {1403, 134, "Teleport colour", "Teleporter assignment (you must select the teleporters colour as well)."},
    {1404, 135, "Destination gate", "Destination gate."},
    {1405, 136, "Obstacles on railway", "Obstacles on railway."},
};
const t_list_item kLifetimes[] = {
    {1410, 137, nullptr, nullptr}, {1411, 138, nullptr, nullptr}, {1412, 139, nullptr, nullptr},
    {1413, 140, nullptr, nullptr}, {1414, 141, nullptr, nullptr}, {1415, 142, nullptr, nullptr},
};
const t_list_item kColours[] = {
    {1420, 143, nullptr, nullptr}, {1421, 144, nullptr, nullptr}, {1422, 145, nullptr, nullptr},
    {1423, 146, nullptr, nullptr}, {1424, 147, nullptr, nullptr}, {1425, 148, nullptr, nullptr},
    {1426, 149, nullptr, nullptr}, {1427, 150, nullptr, nullptr}, {1428, 151, nullptr, nullptr},
};

template <int N>
constexpr int Count(const t_list_item (&)[N])
{
    return N;
}

const t_list kLists[] = {
    {kOperationList, "Select operation", 132, 635, 250, kOperations, Count(kOperations), -1},
    {kLifetimeList, "Bridge lifetime", 137, 835, 110, kLifetimes, Count(kLifetimes), kFirstLifetime},
    {kColourList, "Teleport colour", 143, 835, 110, kColours, Count(kColours), kFirstColour},
};

const t_delete_switch kDeleteSwitch = {kDeleteButton, kClearAllButton, CAMPAIGN_MODE_ASSIGNING, CAMPAIGN_MODE_DELETE,
                                       CAMPAIGN_MODE_CLEAR_ALL, kHelpIdle, kHelpDelete, kHelpClearAll};

struct t_campaign_panel : t_deleting_panel {
    t_campaign_panel() { mode = CAMPAIGN_MODE_INACTIVE; }
    int function = FUNCTION_NONE;
};
t_campaign_panel g_CampaignPanel;

t_bitmap *Texture(int index)
{
    return g_AppServices->GetAppTexture(index);
}

void ShowHelp(const char *text)
{
    EditorHost().ShowMessage(0, text);
}

CScene *Scene()
{
    return EditorHost().GetScene();
}

// The selected item of a list, as an offset from its first item; -1 without one.
int SelectedIndex(int listId, int firstItem)
{
    auto *combo = static_cast<CUIComboButton *>(g_CampaignPanel.toolbar->FindChild(listId));
    ASSERT(combo);
    const int selected = combo->GetSelected();
    return selected < 0 ? -1 : selected - firstItem;
}

void BuildList(CUIToolbar *toolbar, const t_list &list)
{
    auto *combo = new CUIComboButton(5, toolbar, Texture(list.icon));
    combo->SetText(list.text);
    combo->SetId(list.id);
    combo->SetSize(kButtonSize, kButtonSize);
    combo->SetListSize(list.width, list.height);
    for (int i = 0; i < list.itemCount; ++i)
        combo->AddItem(list.items[i].id, Texture(list.items[i].icon), list.items[i].text);
    if (list.selected >= 0)
        combo->SelectItem(list.selected);
    combo->SetHighlightAll(Texture(kFrameTexture));
    toolbar->AddWidget(combo);
}

void Deactivate()
{
    LeaveDeleteModeIfOn(g_CampaignPanel, kDeleteSwitch);
    g_CampaignPanel.mode = CAMPAIGN_MODE_INACTIVE;
}

void ChooseFunction(int itemId)
{
    // A function chosen while deleting starts assigning with the Delete button up.
    LeaveDeleteModeIfOn(g_CampaignPanel, kDeleteSwitch);
    g_CampaignPanel.mode = CAMPAIGN_MODE_ASSIGNING;
    g_CampaignPanel.function = itemId - kOperationList;
    ShowHelp(kOperations[itemId - kOperations[0].id].help);
}


CBaseTrack *PickAtPointer()
{
    int x, y;
    EditorHost().GetPointer(&x, &y);
    return PickTrackUnder(x, y);
}

// Only the chosen function's argument leaves its "none" value.
void AssignFunction(CBaseTrack *piece)
{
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
    if (mode == CAMPAIGN_MODE_DELETE && (button & kRightButton) && !(button & kLeftButton)) {
        LeaveDeleteMode(g_CampaignPanel, kDeleteSwitch);
        return;
    }
    if ((mode != CAMPAIGN_MODE_ASSIGNING && mode != CAMPAIGN_MODE_DELETE) || !(button & kLeftButton))
        return;
    CScene *scene = Scene();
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

void ButtonDown(const t_input_event &event)
{
    IEditorHost &host = EditorHost();
    if (!host.IsPointerOverToolbar() && !host.IsCtrlDown())
        ClickAt(event.button);
}

}  // namespace

CUIToolbar *CreateCampaignEditor()
{
    auto *toolbar = new CUIToolbar(5, 0, GetEditorToolbar(), "Edit campaigns");
    toolbar->SetId(kPanelId);
    toolbar->SetRect(0.0f, 0.0f, 75.0f, 104.0f);
    toolbar->SetButtonSize(kButtonSize, kButtonSize);
    toolbar->SetTitle("Edit campaigns");
    for (const t_list &list : kLists)
        BuildList(toolbar, list);
    AddDeleteButtons(toolbar, kDeleteSwitch);
    toolbar->SetActive(0);
    g_CampaignPanel = t_campaign_panel();
    g_CampaignPanel.toolbar = toolbar;
    g_CampaignPanel.clearDialog = NewClearDialog(CampaignEditorResetAnswer, "Reset settings ?");
    return toolbar;
}

void DestroyCampaignEditor()
{
    delete g_CampaignPanel.clearDialog;
    g_CampaignPanel = t_campaign_panel();
}

void CampaignEditorUICallback(t_event_notify *notify)
{
    switch (notify->code) {
    case EDITOR_NOTIFY_ACTIVATE:
        g_CampaignPanel.mode = CAMPAIGN_MODE_ASSIGNING;
        ShowHelp(kHelpIdle);
        return;
    case EDITOR_NOTIFY_DEACTIVATE:
    case NOTIFY_CLOSE:
        Deactivate();
        ShowHelp("");
        return;
    case NOTIFY_CLICK:
        break;
    default:
        return;
    }
    const int id = notify->id;
    if (id >= kOperations[0].id && id < kOperations[0].id + Count(kOperations))
        ChooseFunction(id);
    else if (id == kOperationList || id == kLifetimeList || id == kColourList)
        LeaveDeleteModeIfOn(g_CampaignPanel, kDeleteSwitch);
    else if (id == kDeleteButton)
        ToggleDeleteMode(g_CampaignPanel, kDeleteSwitch);
    else if (id == kClearAllButton)
        AskClearAll(g_CampaignPanel, kDeleteSwitch);
}

void CampaignEditorInputEvent(const t_input_event *event)
{
    static const t_panel_gestures gestures = {ButtonDown, nullptr, nullptr,
                                              [] { ToggleDeleteMode(g_CampaignPanel, kDeleteSwitch); }, Deactivate};
    RoutePanelInput(event, gestures, g_CampaignPanel.mode != CAMPAIGN_MODE_INACTIVE);
}

int CampaignEditorResetAnswer(int answer)
{
    if (answer == 0) {
        CScene *scene = Scene();
        CRailwayGraph *graph = EditorGraph();
        scene->BeginChange();
        for (t_list_node<CBaseTrack *> *node = FirstNode(graph->GetTracks()); node; node = node->next)
            if (node->item->GetMarkerType() != kNoMarker)
                graph->DetachMarker(node->item);
        scene->EndChange();
        scene->BuildTrackGeometry(0);
    }
    CloseClearDialog(g_CampaignPanel, kDeleteSwitch);
    return 0;
}

int GetCampaignEditorMode()
{
    return g_CampaignPanel.mode;
}
