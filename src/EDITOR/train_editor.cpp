// The train editor's toolbar, its catalogue of vehicles, its gestures and its
// clear-all dialog.

#include "EDITOR/train_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_picking.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/panel_delete_switch.h"
#include "EDITOR/panel_shared.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "MAIN/app_input.h"
#include "MAIN/text_menu.h"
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
    // Used both as the notify id of the list button and as the child id SelectedVehicle looks up.
    int comboId;
    const char *title;
    int listWidth, listHeight;
    // Items take ids firstItem to firstItem+count-1. Example: Wagons selection 903 gives index 3,
    // which is "17".
    int firstItem;
    // Item i uses icon firstIcon+i: locomotives use icons 82 to 94, and wagons follow from 95.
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

const char *const kTrainHelpIdle = "By clicking on the railway or carriage you insert the selected carriage.  Clicking "
                                   "with the RIGHT mouse button + SHIFT rotates the carriage";
const char *const kTrainHelpDelete = "Click on a carriage to delete it";
const char *const kTrainHelpClearAll = "Delete all the trains";
const char *const kHelpDrag =
    "By holding RIGHT mouse button and dragging it, you can move the train forwards and backwards";
const char *const kErrorNoCarriage = "No carriage has been selected";
const char *const kErrorInsert = "Cannot insert carriage";
const char *const kErrorCouple = "Cannot insert another carriage";
const char *const kErrorMove = "Train cannot be moved";
const char *const kErrorTurn = "Train cannot be rotated";
const char *const kErrorNoTrain = "You are not pointing to a train";

constexpr int kTrainPanelId = 5;
constexpr int kTrainDeleteButton = 950;
constexpr int kTrainClearAllButton = 951;

// Ties the two buttons, the three modes and the three help lines together for the shared delete
// and clear-all helpers.
const t_delete_switch kTrainDeleteSwitch = {kTrainDeleteButton, kTrainClearAllButton, TRAIN_MODE_IDLE,
                                            TRAIN_MODE_DELETE, TRAIN_MODE_CLEAR_ALL, kTrainHelpIdle,
                                            kTrainHelpDelete, kTrainHelpClearAll};

struct t_train_panel : t_deleting_panel {
    // The panel starts inactive until the shell sends its activation.
    t_train_panel() { mode = TRAIN_MODE_INACTIVE; }
    const t_vehicle_category *category = nullptr;  // the list button pressed last since activation
    CTrain *dragged = nullptr;
    int lastY = 0;  // the pointer at the last drag step
};
t_train_panel s_trainPanel;

// Run after every change to the trains, so the vehicles are placed at once.
void ZeroStep()
{
    EditorHost().SceneZeroStep();
}

// Releasing the button, and anything that leaves a drag early (Escape, deactivation,
// the panel's buttons), ends it the same way, so that the camera lock comes down.
void FinishDrag()
{
    // It returns in any other mode, so callers may call it without checking.
    if (s_trainPanel.mode != TRAIN_MODE_DRAGGING)
        return;
    s_trainPanel.mode = TRAIN_MODE_IDLE;
    s_trainPanel.dragged = nullptr;
    EditorHost().LockCamera(0);
    ShowHelp(kTrainHelpIdle);
}

void ToggleTrainDeleteMode()
{
    // The drag is ended first so that its camera lock is lifted before the mode changes.
    FinishDrag();
    ToggleDeleteMode(s_trainPanel, kTrainDeleteSwitch);
}

void DeactivateTrainEditor()
{
    // Ends any drag and delete mode through their own paths before the mode is forced to inactive.
    FinishDrag();
    LeaveDeleteModeIfOn(s_trainPanel, kTrainDeleteSwitch);
    s_trainPanel.dragged = nullptr;
    s_trainPanel.mode = TRAIN_MODE_INACTIVE;
}

void AskTrainClearAll()
{
    FinishDrag();
    AskClearAll(s_trainPanel, kTrainDeleteSwitch);
}

void BuildVehicleCategory(CUIToolbar *toolbar, const t_vehicle_category &category)
{
    // The list button shows the first item's icon; AddListButton gets the first item id.
    CUIComboButton *combo = NewListButton(toolbar, kListButtonLook, category.comboId, category.title,
                                          AppTexture(category.firstIcon), category.listWidth, category.listHeight);
    for (int i = 0; i < category.count; ++i)
        combo->AddItem(category.firstItem + i, AppTexture(category.firstIcon + i), nullptr);
    AddListButton(toolbar, combo, category.firstItem);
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
    // The category is null after activation until a list button is pressed.
    const t_vehicle_category *category = s_trainPanel.category;
    if (!category)
        return nullptr;
    auto *combo = static_cast<CUIComboButton *>(s_trainPanel.toolbar->FindChild(category->comboId));
    // A missing combo gives -1, and the range check turns any selection outside this category's
    // ids into null.
    const int index = combo ? combo->GetSelected() - category->firstItem : -1;
    return index >= 0 && index < category->count ? category->names[index] : nullptr;
}

void Insert(int x, int y)
{
    const char *name = SelectedVehicle();
    if (!name) {
        ShowHelp(kErrorNoCarriage);
        return;
    }
    t_graph_result result;
    // A train under the pointer gets one more vehicle coupled. Otherwise a new train starts on the
    // track under the pointer; with neither there, nothing happens and no step is run.
    if (CTrain *train = EditorScene()->PickTrainAt(static_cast<float>(x), static_cast<float>(y))) {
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
    CTrain *train = EditorScene()->PickTrainAt(static_cast<float>(x), static_cast<float>(y));
    // With no train under the pointer, the mode and the camera stay as they were.
    if (!train)
        return;
    s_trainPanel.dragged = train;
    s_trainPanel.mode = TRAIN_MODE_DRAGGING;
    s_trainPanel.lastY = y;
    ShowHelp(kHelpDrag);
    EditorHost().LockCamera(1);
}

void TurnTrainAt(int x, int y)
{
    CTrain *train = EditorScene()->PickTrainAt(static_cast<float>(x), static_cast<float>(y));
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
    CRailwayVehicle *vehicle = EditorScene()->PickVehicleAt(static_cast<float>(x), static_cast<float>(y));
    if (!vehicle)
        return;
    t_graph_result result;
    // The graph's result is ignored; the step runs either way.
    EditorGraph()->RemoveVehicle(vehicle, &result);
    ZeroStep();
}

void TrainButtonDown(const t_input_event &event)
{
    IEditorHost &host = EditorHost();
    if (host.IsPointerOverToolbar() || host.IsCtrlDown())
        return;
    int x, y;
    host.GetPointer(&x, &y);
    // Only delete and idle modes take clicks; while dragging, clearing all or inactive, a button
    // press does nothing here.
    if (s_trainPanel.mode == TRAIN_MODE_DELETE) {
        if (event.button & kLeftButton)
            DeleteVehicleAt(x, y);
        else if (event.button & kRightButton)
            LeaveDeleteMode(s_trainPanel, kTrainDeleteSwitch);
    } else if (s_trainPanel.mode == TRAIN_MODE_IDLE) {
        if (event.button & kLeftButton)
            Insert(x, y);
        else if ((event.button & kRightButton) && host.IsShiftDown())
            TurnTrainAt(x, y);
        else if (event.button & kRightButton)
            StartDrag(x, y);
    }
}

void Drag()
{
    if (s_trainPanel.mode != TRAIN_MODE_DRAGGING)
        return;
    // A drag without a train only reports and returns, with lastY left unchanged.
    if (!s_trainPanel.dragged) {
        ShowHelp(kErrorNoTrain);
        return;
    }
    int x, y;
    EditorHost().GetPointer(&x, &y);
    // Only vertical pointer motion counts: lastY 300 to 310 moves the train 10 with direction 1,
    // and 300 to 290 moves it 10 with direction -1. No motion moves it 0 with direction 1.
    const float d = static_cast<float>(y - s_trainPanel.lastY);
    t_graph_result result;
    if (!EditorGraph()->MoveTrainBy(s_trainPanel.dragged, std::fabs(d), d >= 0.0f ? 1 : -1, &result))
        ShowHelp(kErrorMove);
    ZeroStep();
    // Updated even when the move fails, so the next step measures from here.
    s_trainPanel.lastY = y;
}

}  // namespace

CUIToolbar *CreateTrainEditor()
{
    CUIToolbar *toolbar = NewPanelToolbar("Train editor", kTrainPanelId, 140.0f);
    for (const t_vehicle_category &category : kCategories)
        BuildVehicleCategory(toolbar, category);
    AddDeleteButtons(toolbar, kTrainDeleteSwitch);
    toolbar->SetActive(0);
    // The state is reset before the toolbar and dialog are stored, so nothing from an earlier
    // panel remains.
    s_trainPanel = t_train_panel();
    s_trainPanel.toolbar = toolbar;
    s_trainPanel.clearDialog = NewClearDialog(TrainEditorResetAnswer, "Reset trains ?");
    return toolbar;
}

void DestroyTrainEditor()
{
    delete s_trainPanel.clearDialog;
    s_trainPanel = t_train_panel();
}

void TrainEditorUICallback(t_event_notify *notify)
{
    switch (notify->code) {
    case EDITOR_NOTIFY_ACTIVATE:
        // Activation clears the category, so a list must be chosen again before inserting.
        s_trainPanel.mode = TRAIN_MODE_IDLE;
        ShowHelp(kTrainHelpIdle);
        s_trainPanel.category = nullptr;
        return;
    case EDITOR_NOTIFY_DEACTIVATE:
    case NOTIFY_CLOSE:
        DeactivateTrainEditor();
        ShowHelp("");
        return;
    case NOTIFY_CLICK:
        break;
    default:
        return;
    }
    // Choosing a category ends any drag and leaves delete mode before it is remembered.
    if (const t_vehicle_category *category = FindCategory(notify->id)) {
        FinishDrag();
        LeaveDeleteModeIfOn(s_trainPanel, kTrainDeleteSwitch);
        s_trainPanel.category = category;
    } else if (notify->id == kTrainDeleteButton) {
        ToggleTrainDeleteMode();
    } else if (notify->id == kTrainClearAllButton) {
        AskTrainClearAll();
    }
}

void TrainEditorInputEvent(const t_input_event *event)
{
    static const t_panel_gestures gestures = {TrainButtonDown, Drag, FinishDrag, ToggleTrainDeleteMode,
                                              DeactivateTrainEditor};
    // The handlers are routed only while the panel is not inactive.
    RoutePanelInput(event, gestures, s_trainPanel.mode != TRAIN_MODE_INACTIVE);
}

int TrainEditorResetAnswer(int answer)
{
    if (answer == 0) {
        CRailwayGraph *graph = EditorGraph();
        // Each pass deletes the list's current first train, until FirstNode finds none.
        while (t_list_node<CTrain *> *first = FirstNode(graph->GetTrains()))
            graph->DeleteTrain(first->item);
        ZeroStep();
    }
    CloseClearDialog(s_trainPanel, kTrainDeleteSwitch);
    return 0;
}

int GetTrainEditorMode()
{
    return s_trainPanel.mode;
}
