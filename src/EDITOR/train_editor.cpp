// The train editor's toolbar, its catalogue of vehicles, its gestures and its
// clear-all dialog.

#include "EDITOR/train_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_picking.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/panel_delete_switch.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "MAIN/app_input.h"
#include "MAIN/text_menu.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/scene.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <cmath>

namespace {

// A list button of the panel: its items take consecutive ids and icons from the first,
// each naming a train catalogue entry.
struct t_vehicle_category {
    int comboId;
    const char *title;
    int listWidth, listHeight;
    int firstItem;
    int firstIcon;  // also the list button's own icon
    const char *const *names;
    int count;
};

const char *const kLocomotives[] = {"53_1", "59", "71", "73", "74", "76", "78",
                                    "79",   "80", "81", "82", "84", "88"};
const char *const kWagons[] = {"12", "13", "15",  "17",  "18",  "19",  "20", "23", "25", "26", "27", "3",
                               "3_1", "3_2", "3_3", "34", "35", "37", "39", "41", "5",  "50", "52", "53_2",
                               "53_3", "6", "60", "61", "62", "63", "7", "8", "9", "91", "92"};

const t_vehicle_category kCategories[] = {
    {170, "Locomotives", 495, 110, 850, 82, kLocomotives, static_cast<int>(std::size(kLocomotives))},
    {171, "Wagons", 635, 250, 900, 95, kWagons, static_cast<int>(std::size(kWagons))},
};

const char *const kHelpIdle = "By clicking on the railway or carriage you insert the selected carriage.  Clicking "
                              "with the RIGHT mouse button + SHIFT rotates the carriage";
const char *const kHelpDelete = "Click on a carriage to delete it";
const char *const kHelpClearAll = "Delete all the trains";
const char *const kHelpDrag =
    "By holding RIGHT mouse button and dragging it, you can move the train forwards and backwards";
const char *const kErrorNoSelection = "No carriage has been selected";
const char *const kErrorInsert = "Cannot insert carriage";
const char *const kErrorCouple = "Cannot insert another carriage";
const char *const kErrorMove = "Train cannot be moved";
const char *const kErrorTurn = "Train cannot be rotated";
const char *const kErrorNoTrain = "You are not pointing to a train";

constexpr int kPanelId = 5;
constexpr int kButtonSize = 50;
constexpr int kFrameTexture = 21;
constexpr int kDeleteButton = 950;
constexpr int kClearAllButton = 951;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

const t_delete_switch kDeleteSwitch = {kDeleteButton, kClearAllButton, TRAIN_MODE_IDLE, TRAIN_MODE_DELETE,
                                       TRAIN_MODE_CLEAR_ALL, kHelpIdle, kHelpDelete, kHelpClearAll};

struct t_train_panel : t_deleting_panel {
    t_train_panel() { mode = TRAIN_MODE_INACTIVE; }
    const t_vehicle_category *category = nullptr;  // the list button pressed last since activation
    CTrain *dragged = nullptr;
    int lastY = 0;  // the pointer at the last drag step
};
t_train_panel s_panel;

t_bitmap *Texture(int index)
{
    return g_AppServices->GetAppTexture(index);
}

CScene *Scene()
{
    return EditorHost().GetScene();
}

void ShowHelp(const char *text)
{
    EditorHost().ShowMessage(0, text);
}

void ZeroStep()
{
    EditorHost().SceneZeroStep();
}

// Releasing the button, and anything that leaves a drag early (Escape, deactivation,
// the panel's buttons), ends it the same way, so that the camera lock comes down.
void FinishDrag()
{
    if (s_panel.mode != TRAIN_MODE_DRAGGING)
        return;
    s_panel.mode = TRAIN_MODE_IDLE;
    s_panel.dragged = nullptr;
    EditorHost().LockCamera(0);
    ShowHelp(kHelpIdle);
}

void ToggleDeleteMode()
{
    FinishDrag();
    ToggleDeleteMode(s_panel, kDeleteSwitch);
}

void Deactivate()
{
    FinishDrag();
    LeaveDeleteModeIfOn(s_panel, kDeleteSwitch);
    s_panel.dragged = nullptr;
    s_panel.mode = TRAIN_MODE_INACTIVE;
}

void ClearAll()
{
    FinishDrag();
    AskClearAll(s_panel, kDeleteSwitch);
}

void BuildCategory(CUIToolbar *toolbar, const t_vehicle_category &category)
{
    auto *combo = new CUIComboButton(5, toolbar, Texture(category.firstIcon));
    combo->SetText(category.title);
    combo->SetId(category.comboId);
    combo->SetSize(kButtonSize, kButtonSize);
    combo->SetListSize(category.listWidth, category.listHeight);
    for (int i = 0; i < category.count; ++i)
        combo->AddItem(category.firstItem + i, Texture(category.firstIcon + i), nullptr);
    combo->SelectItem(category.firstItem);
    combo->SetHighlightAll(Texture(kFrameTexture));
    toolbar->AddWidget(combo);
}

const t_vehicle_category *FindCategory(int comboId)
{
    for (const t_vehicle_category &category : kCategories)
        if (category.comboId == comboId)
            return &category;
    return nullptr;
}

// The catalogue entry selected in the current category's list, or null.
const char *SelectedVehicle()
{
    const t_vehicle_category *category = s_panel.category;
    if (!category)
        return nullptr;
    auto *combo = static_cast<CUIComboButton *>(s_panel.toolbar->FindChild(category->comboId));
    const int index = combo ? combo->GetSelected() - category->firstItem : -1;
    return index >= 0 && index < category->count ? category->names[index] : nullptr;
}

void Insert(int x, int y)
{
    const char *name = SelectedVehicle();
    if (!name) {
        ShowHelp(kErrorNoSelection);
        return;
    }
    t_graph_result result;
    if (CTrain *train = Scene()->PickTrainAt(static_cast<float>(x), static_cast<float>(y))) {
        if (!EditorGraph()->AddVehicleByName(train, name, &result))
            ShowHelp(kErrorCouple);
    } else {
        CBaseTrack *piece = PickTrackUnder(x, y);
        if (!piece)
            return;
        if (!EditorGraph()->CreateTrainAt(name, -1, piece, &result))
            ShowHelp(kErrorInsert);
    }
    ZeroStep();
}

void StartDrag(int x, int y)
{
    CTrain *train = Scene()->PickTrainAt(static_cast<float>(x), static_cast<float>(y));
    if (!train)
        return;
    s_panel.dragged = train;
    s_panel.mode = TRAIN_MODE_DRAGGING;
    s_panel.lastY = y;
    ShowHelp(kHelpDrag);
    EditorHost().LockCamera(1);
}

void Turn(int x, int y)
{
    CTrain *train = Scene()->PickTrainAt(static_cast<float>(x), static_cast<float>(y));
    if (!train) {
        ShowHelp(kErrorNoTrain);
        return;
    }
    t_graph_result result;
    if (!EditorGraph()->TurnTrain(train, &result))
        ShowHelp(kErrorTurn);
    ZeroStep();
}

void DeleteVehicleAt(int x, int y)
{
    CRailwayVehicle *vehicle = Scene()->PickVehicleAt(static_cast<float>(x), static_cast<float>(y));
    if (!vehicle)
        return;
    t_graph_result result;
    EditorGraph()->RemoveVehicle(vehicle, &result);
    ZeroStep();
}

void ButtonDown(const t_input_event &event)
{
    IEditorHost &host = EditorHost();
    if (host.IsPointerOverToolbar() || host.IsCtrlDown())
        return;
    int x, y;
    host.GetPointer(&x, &y);
    if (s_panel.mode == TRAIN_MODE_DELETE) {
        if (event.button & kLeftButton)
            DeleteVehicleAt(x, y);
        else if (event.button & kRightButton)
            LeaveDeleteMode(s_panel, kDeleteSwitch);
    } else if (s_panel.mode == TRAIN_MODE_IDLE) {
        if (event.button & kLeftButton)
            Insert(x, y);
        else if ((event.button & kRightButton) && host.IsShiftDown())
            Turn(x, y);
        else if (event.button & kRightButton)
            StartDrag(x, y);
    }
}

void Drag()
{
    if (s_panel.mode != TRAIN_MODE_DRAGGING)
        return;
    if (!s_panel.dragged) {
        ShowHelp(kErrorNoTrain);
        return;
    }
    int x, y;
    EditorHost().GetPointer(&x, &y);
    const float d = static_cast<float>(y - s_panel.lastY);
    t_graph_result result;
    if (!EditorGraph()->MoveTrainBy(s_panel.dragged, std::fabs(d), d >= 0.0f ? 1 : -1, &result))
        ShowHelp(kErrorMove);
    ZeroStep();
    s_panel.lastY = y;
}

}  // namespace

CUIToolbar *CreateTrainEditor()
{
    auto *toolbar = new CUIToolbar(5, 0, GetEditorToolbar(), "Train editor");
    ASSERT(toolbar);
    toolbar->SetId(kPanelId);
    toolbar->SetRect(0.0f, 0.0f, 140.0f, 104.0f);
    toolbar->SetButtonSize(kButtonSize, kButtonSize);
    toolbar->SetTitle("Train editor");
    for (const t_vehicle_category &category : kCategories)
        BuildCategory(toolbar, category);
    AddDeleteButtons(toolbar, kDeleteSwitch);
    toolbar->SetActive(0);
    s_panel = t_train_panel();
    s_panel.toolbar = toolbar;
    s_panel.clearDialog = NewClearDialog(TrainEditorResetAnswer, "Reset trains ?");
    return toolbar;
}

void DestroyTrainEditor()
{
    delete s_panel.clearDialog;
    s_panel = t_train_panel();
}

void TrainEditorUICallback(t_event_notify *notify)
{
    switch (notify->code) {
    case EDITOR_NOTIFY_ACTIVATE:
        s_panel.mode = TRAIN_MODE_IDLE;
        ShowHelp(kHelpIdle);
        s_panel.category = nullptr;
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
    if (const t_vehicle_category *category = FindCategory(notify->id)) {
        FinishDrag();
        LeaveDeleteModeIfOn(s_panel, kDeleteSwitch);
        s_panel.category = category;
    } else if (notify->id == kDeleteButton) {
        ToggleDeleteMode();
    } else if (notify->id == kClearAllButton) {
        ClearAll();
    }
}

void TrainEditorInputEvent(const t_input_event *event)
{
    static const t_panel_gestures gestures = {ButtonDown, Drag, FinishDrag, ToggleDeleteMode, Deactivate};
    RoutePanelInput(event, gestures, s_panel.mode != TRAIN_MODE_INACTIVE);
}

int TrainEditorResetAnswer(int answer)
{
    if (answer == 0) {
        CRailwayGraph *graph = EditorGraph();
        while (t_list_node<CTrain *> *first = FirstNode(graph->GetTrains()))
            graph->DeleteTrain(first->item);
        ZeroStep();
    }
    CloseClearDialog(s_panel, kDeleteSwitch);
    return 0;
}

int GetTrainEditorMode()
{
    return s_panel.mode;
}
