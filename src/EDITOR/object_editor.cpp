// The object editor's toolbar, its notifications, its gestures, its keys and its
// clear-all dialog.

#include "EDITOR/object_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_panels.h"
#include "EDITOR/editor_picking.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/panel_delete_switch.h"
#include "EDITOR/object_catalog.h"
#include "EDITOR/object_placement.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "MAIN/text_menu.h"
#include "OS/app_services.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/scene.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <cstdio>
#include <string>

namespace {

const char *const kHelpIdle = "By left clicking on an empty space, you place the selected object. Left click on the "
                              "object + drag to move it, right click + drag to rotate it.";
const char *const kHelpDelete = "Click on an object to delete it.";
const char *const kHelpClearAll = "Deletes all objects in the scene.";
const char *const kHelpMove = "Objects are moved using left mouse button.";
const char *const kHelpTurn = "Objects are rotated using right mouse button.";
const char *const kErrorNoSelection = "To object to place selected!";

constexpr int kPanelId = 4;
constexpr int kButtonSize = 50;
constexpr int kFrameTexture = 21;
constexpr int kDeleteButton = 500;
constexpr int kClearAllButton = 501;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
// Radians of turn per virtual pixel of vertical mouse motion.
constexpr float kTurnPerPixel = 0.01f;
// Trees are hideable foliage, picked by their first face.
constexpr uint32_t kTreeFlags = kModelFlagUserPlaced | kModelFlagFirstFaceTest;

const t_delete_switch kDeleteSwitch = {kDeleteButton, kClearAllButton, OBJECT_MODE_IDLE, OBJECT_MODE_DELETE,
                                       OBJECT_MODE_CLEAR_ALL, kHelpIdle, kHelpDelete, kHelpClearAll};

struct t_object_panel : t_deleting_panel {
    t_object_panel() { mode = OBJECT_MODE_INACTIVE; }
    CUIComboButton *category = nullptr;  // the list button pressed last since activation
    int categoryId = -1;
    CSceneModel *model = nullptr;        // being moved or turned
    float saved[4][4] = {};              // its matrix at the start of the gesture
    int turnStartY = 0;
    float offsetX = 0.0f, offsetZ = 0.0f;  // from the ground point under the mouse
};
t_object_panel s_panel;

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

CSceneModel *PickAt(int x, int y)
{
    float hit[3];
    return Scene()->PickRay(static_cast<float>(x), static_cast<float>(y), hit);
}

bool IsUserPlaced(const CSceneModel *model)
{
    return (model->GetFlags() & kModelFlagUserPlaced) != 0;
}

// Ends a gesture as releasing the button does: a turn lowers the camera lock it raised.
void FinishGesture()
{
    const int mode = s_panel.mode;
    if (mode == OBJECT_MODE_TURNING)
        EditorHost().LockCamera(0);
    if (mode == OBJECT_MODE_TURNING || mode == OBJECT_MODE_MOVING || mode == OBJECT_MODE_PLACED)
        s_panel.mode = OBJECT_MODE_IDLE;
}

void ToggleDeleteMode()
{
    FinishGesture();
    ToggleDeleteMode(s_panel, kDeleteSwitch);
}

// Escape, deactivation and quit.
void Deactivate()
{
    FinishGesture();
    LeaveDeleteModeIfOn(s_panel, kDeleteSwitch);
    s_panel.model = nullptr;
    s_panel.mode = OBJECT_MODE_INACTIVE;
}

void ClearAll()
{
    FinishGesture();
    AskClearAll(s_panel, kDeleteSwitch);
}

void DeleteAt(int x, int y)
{
    CSceneModel *model = PickAt(x, y);
    if (model && IsUserPlaced(model))
        Scene()->RemoveModel(model, 1);
}

void StartMove(CSceneModel *model, int x, int y)
{
    float ground[3];
    if (!IsUserPlaced(model) || !ScreenToTerrain(x, y, ground)) {
        s_panel.model = nullptr;
        return;
    }
    s_panel.model = model;
    model->GetMatrix(s_panel.saved);
    s_panel.offsetX = s_panel.saved[0][3] - ground[0];
    s_panel.offsetZ = s_panel.saved[2][3] - ground[2];
    s_panel.mode = OBJECT_MODE_MOVING;
    ShowHelp(kHelpMove);
}

void StartTurn(int x, int y)
{
    CSceneModel *model = PickAt(x, y);
    if (!model || !IsUserPlaced(model))
        return;
    s_panel.model = model;
    model->GetMatrix(s_panel.saved);
    s_panel.turnStartY = y;
    s_panel.mode = OBJECT_MODE_TURNING;
    EditorHost().LockCamera(1);
    ShowHelp(kHelpTurn);
}

void Place(int x, int y)
{
    const int selected = s_panel.category ? s_panel.category->GetSelected() : -1;
    const t_object_category *category = FindObjectCategory(s_panel.categoryId);
    const std::string file = category ? ObjectItemFile(*category, selected) : std::string();
    if (file.empty()) {
        ShowHelp(kErrorNoSelection);
        return;
    }
    float ground[3];
    if (!ScreenToTerrain(x, y, ground))
        return;
    CScene *scene = Scene();
    CSceneModel *model = scene->AddModel(file.c_str(), 1, 1, 0);
    if (!model) {
        char message[300];
        std::snprintf(message, sizeof message, "Cannot load model \"%s\"", file.c_str());
        ShowHelp(message);
        return;
    }
    model->SetFlags(category->trees ? kTreeFlags : kModelFlagUserPlaced);
    float matrix[4][4];
    IdentityAt(ground[0], scene->GetTerrainHeight(ground[0], ground[2]), ground[2], matrix);
    if (category->trees)
        VaryTree(matrix);
    // Through the scene, so that the split tree files the model at its place.
    model->SetMatrix(matrix, 1);
    s_panel.mode = OBJECT_MODE_PLACED;
    ShowHelp(kHelpMove);
}

void ButtonDown(const t_input_event &event)
{
    IEditorHost &host = EditorHost();
    if (host.IsPointerOverToolbar() || host.IsCtrlDown())
        return;
    int x, y;
    host.GetPointer(&x, &y);
    if (s_panel.mode == OBJECT_MODE_DELETE) {
        if (event.button & kLeftButton)
            DeleteAt(x, y);
        else if (event.button & kRightButton)
            LeaveDeleteMode(s_panel, kDeleteSwitch);
        return;
    }
    if (s_panel.mode != OBJECT_MODE_IDLE)
        return;
    if (event.button & kLeftButton) {
        if (CSceneModel *model = PickAt(x, y))
            StartMove(model, x, y);
        else
            Place(x, y);
    } else if (event.button & kRightButton) {
        StartTurn(x, y);
    }
}

void MouseMove()
{
    int x, y;
    EditorHost().GetPointer(&x, &y);
    float matrix[4][4];
    if (s_panel.mode == OBJECT_MODE_TURNING) {
        TurnAboutVertical(s_panel.saved, kTurnPerPixel * static_cast<float>(s_panel.turnStartY - y), matrix);
    } else if (s_panel.mode == OBJECT_MODE_MOVING) {
        float ground[3];
        if (!ScreenToTerrain(x, y, ground))
            return;
        s_panel.model->GetMatrix(matrix);
        matrix[0][3] = ground[0] + s_panel.offsetX;
        matrix[2][3] = ground[2] + s_panel.offsetZ;
        matrix[1][3] = Scene()->GetTerrainHeight(matrix[0][3], matrix[2][3]);
    } else {
        return;
    }
    s_panel.model->SetMatrix(matrix, 1);
}

CUIComboButton *BuildCategory(CUIToolbar *toolbar, const t_object_category &category)
{
    auto *combo = new CUIComboButton(5, toolbar, Texture(category.icon));
    combo->SetText(category.title);
    combo->SetId(category.comboId);
    combo->SetSize(kButtonSize, kButtonSize);
    combo->SetListSize(category.listWidth, category.listHeight);
    for (int i = 0; i < category.itemCount; ++i)
        combo->AddItem(category.firstItem + i, Texture(category.icon + i), nullptr);
    combo->SelectItem(category.firstItem);
    combo->SetHighlightAll(Texture(kFrameTexture));
    toolbar->AddWidget(combo);
    return combo;
}

}  // namespace

CUIToolbar *CreateObjectEditor()
{
    auto *toolbar = new CUIToolbar(5, 0, GetEditorToolbar(), "Object editor");
    toolbar->SetId(kPanelId);
    toolbar->SetRect(0.0f, 0.0f, 210.0f, 104.0f);
    toolbar->SetButtonSize(kButtonSize, kButtonSize);
    toolbar->SetTitle("Object editor");
    for (int i = 0; i < kObjectCategoryCount; ++i)
        BuildCategory(toolbar, kObjectCategories[i]);
    AddDeleteButtons(toolbar, kDeleteSwitch);
    toolbar->SetActive(0);
    s_panel = t_object_panel();
    s_panel.toolbar = toolbar;
    s_panel.clearDialog = NewClearDialog(ObjectEditorResetAnswer, "Reset objects ?");
    return toolbar;
}

void DestroyObjectEditor()
{
    delete s_panel.clearDialog;
    s_panel = t_object_panel();
}

void ObjectEditorUICallback(t_event_notify *notify)
{
    switch (notify->code) {
    case EDITOR_NOTIFY_ACTIVATE:
        s_panel.mode = OBJECT_MODE_IDLE;
        ShowHelp(kHelpIdle);
        s_panel.category = nullptr;
        s_panel.categoryId = -1;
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
    if (FindObjectCategory(notify->id)) {
        LeaveDeleteModeIfOn(s_panel, kDeleteSwitch);
        s_panel.category = static_cast<CUIComboButton *>(s_panel.toolbar->FindChild(notify->id));
        s_panel.categoryId = notify->id;
    } else if (notify->id == kDeleteButton) {
        ToggleDeleteMode();
    } else if (notify->id == kClearAllButton) {
        ClearAll();
    }
}

void ObjectEditorInputEvent(const t_input_event *event)
{
    static const t_panel_gestures gestures = {ButtonDown, MouseMove, FinishGesture, ToggleDeleteMode, Deactivate};
    RoutePanelInput(event, gestures, s_panel.mode != OBJECT_MODE_INACTIVE);
}

int ObjectEditorResetAnswer(int answer)
{
    if (answer == 0) {
        CScene *scene = Scene();
        scene->BeginChange();
        RemoveUserModels(scene);
        scene->EndChange();
    }
    CloseClearDialog(s_panel, kDeleteSwitch);
    return 0;
}

int GetObjectEditorMode()
{
    return s_panel.mode;
}
