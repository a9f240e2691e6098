// The object editor's toolbar, its notifications, its gestures, its keys and its
// clear-all dialog.

#include "EDITOR/object_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_panels.h"
#include "EDITOR/editor_picking.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/panel_delete_switch.h"
#include "EDITOR/panel_shared.h"
#include "EDITOR/object_catalog.h"
#include "EDITOR/object_placement.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "MAIN/text_menu.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/scene.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <cstdio>
#include <string>

namespace {

const char *const kObjectHelpIdle = "By left clicking on an empty space, you place the selected object. Left click "
                                    "on the object + drag to move it, right click + drag to rotate it.";
const char *const kObjectHelpDelete = "Click on an object to delete it.";
const char *const kObjectHelpClearAll = "Deletes all objects in the scene.";
const char *const kHelpMove = "Objects are moved using left mouse button.";
const char *const kHelpTurn = "Objects are rotated using right mouse button.";
const char *const kErrorNoObject = "To object to place selected!";

constexpr int kObjectPanelId = 4;
constexpr int kObjectDeleteButton = 500;
constexpr int kObjectClearAllButton = 501;
// Radians of turn per virtual pixel of vertical mouse motion.
constexpr float kTurnPerPixel = 0.01f;
// Trees are hideable foliage, picked by their first face.
constexpr uint32_t kTreeFlags = kModelFlagUserPlaced | kModelFlagFirstFaceTest;

// Pairs the delete and clear-all buttons with the modes and help texts that the shared
// delete-switch helpers move between.
const t_delete_switch kObjectDeleteSwitch = {kObjectDeleteButton, kObjectClearAllButton, OBJECT_MODE_IDLE,
                                             OBJECT_MODE_DELETE, OBJECT_MODE_CLEAR_ALL, kObjectHelpIdle,
                                             kObjectHelpDelete, kObjectHelpClearAll};

// The panel's state. mode stays inactive until activation sets it to idle, and model is meaningful
// only during a move or a turn.
struct t_object_panel : t_deleting_panel {
    t_object_panel() { mode = OBJECT_MODE_INACTIVE; }
    CUIComboButton *category = nullptr;  // the list button pressed last since activation
    int categoryId = -1;
    CSceneModel *model = nullptr;        // being moved or turned
    float saved[4][4] = {};              // its matrix at the start of the gesture
    // The pointer's y when a turn began; the turn angle is measured from it.
    int turnStartY = 0;
    float offsetX = 0.0f, offsetZ = 0.0f;  // from the ground point under the mouse
};
t_object_panel s_objectPanel;

// The hit point is discarded; only the model under the pointer matters.
CSceneModel *PickAt(int x, int y)
{
    float hit[3];
    return EditorScene()->PickRay(static_cast<float>(x), static_cast<float>(y), hit);
}

bool IsUserPlaced(const CSceneModel *model)
{
    return (model->GetFlags() & kModelFlagUserPlaced) != 0;
}

// Ends a gesture as releasing the button does: a turn lowers the camera lock it raised.
void FinishGesture()
{
    // The PLACED mode, set after placing, also returns to idle here, so one press places at most
    // one object.
    const int mode = s_objectPanel.mode;
    if (mode == OBJECT_MODE_TURNING)
        EditorHost().LockCamera(0);
    if (mode == OBJECT_MODE_TURNING || mode == OBJECT_MODE_MOVING || mode == OBJECT_MODE_PLACED)
        s_objectPanel.mode = OBJECT_MODE_IDLE;
}

void ToggleObjectDeleteMode()
{
    FinishGesture();
    ToggleDeleteMode(s_objectPanel, kObjectDeleteSwitch);
}

// Escape, deactivation and quit.
void DeactivateObjectEditor()
{
    FinishGesture();
    LeaveDeleteModeIfOn(s_objectPanel, kObjectDeleteSwitch);
    s_objectPanel.model = nullptr;
    s_objectPanel.mode = OBJECT_MODE_INACTIVE;
}

void AskObjectClearAll()
{
    FinishGesture();
    AskClearAll(s_objectPanel, kObjectDeleteSwitch);
}

void DeleteObjectAt(int x, int y)
{
    CSceneModel *model = PickAt(x, y);
    if (model && IsUserPlaced(model))
        EditorScene()->RemoveModel(model, 1);
}

void StartMove(CSceneModel *model, int x, int y)
{
    float ground[3];
    // If the model is not user placed, or the pointer is off the terrain, the mode stays idle and
    // no model is held, so the press does nothing.
    if (!IsUserPlaced(model) || !ScreenToTerrain(x, y, ground)) {
        s_objectPanel.model = nullptr;
        return;
    }
    s_objectPanel.model = model;
    model->GetMatrix(s_objectPanel.saved);
    // The offsets keep the grab point: the model's translation (column 3 of the matrix) minus the
    // ground point, so the model does not jump to the pointer.
    s_objectPanel.offsetX = s_objectPanel.saved[0][3] - ground[0];
    s_objectPanel.offsetZ = s_objectPanel.saved[2][3] - ground[2];
    s_objectPanel.mode = OBJECT_MODE_MOVING;
    ShowHelp(kHelpMove);
}

void StartTurn(int x, int y)
{
    CSceneModel *model = PickAt(x, y);
    if (!model || !IsUserPlaced(model))
        return;
    s_objectPanel.model = model;
    model->GetMatrix(s_objectPanel.saved);
    s_objectPanel.turnStartY = y;
    s_objectPanel.mode = OBJECT_MODE_TURNING;
    // The camera stays locked for the turn; FinishGesture unlocks it.
    EditorHost().LockCamera(1);
    ShowHelp(kHelpTurn);
}

void Place(int x, int y)
{
    // With no list button pressed since activation the index is -1, which ObjectItemFile turns
    // into an empty name, so the error help shows.
    const int selected = s_objectPanel.category ? s_objectPanel.category->GetSelected() : -1;
    const t_object_category *category = FindObjectCategory(s_objectPanel.categoryId);
    const std::string file = category ? ObjectItemFile(*category, selected) : std::string();
    if (file.empty()) {
        ShowHelp(kErrorNoObject);
        return;
    }
    float ground[3];
    // A pointer off the terrain places nothing and shows no message.
    if (!ScreenToTerrain(x, y, ground))
        return;
    CScene *scene = EditorScene();
    CSceneModel *model = scene->AddModel(file.c_str(), 1, 1, 0);
    if (!model) {
        char message[300];
        std::snprintf(message, sizeof message, "Cannot load model \"%s\"", file.c_str());
        ShowHelp(message);
        return;
    }
    // Trees get the extra first-face flag, and VaryTree then changes their matrix, because trees
    // are placed with a random size and heading.
    model->SetFlags(category->trees ? kTreeFlags : kModelFlagUserPlaced);
    float matrix[4][4];
    // The model stands at the terrain height under the ground point, not at the ground point's own
    // height.
    IdentityAt(ground[0], scene->GetTerrainHeight(ground[0], ground[2]), ground[2], matrix);
    if (category->trees)
        VaryTree(matrix);
    // Through the scene, so that the split tree files the model at its place.
    model->SetMatrix(matrix, 1);
    s_objectPanel.mode = OBJECT_MODE_PLACED;
    ShowHelp(kHelpMove);
}

void ObjectButtonDown(const t_input_event &event)
{
    IEditorHost &host = EditorHost();
    // Presses over a toolbar or with Ctrl held down are not handled by this panel.
    if (host.IsPointerOverToolbar() || host.IsCtrlDown())
        return;
    int x, y;
    host.GetPointer(&x, &y);
    if (s_objectPanel.mode == OBJECT_MODE_DELETE) {
        if (event.button & kLeftButton)
            DeleteObjectAt(x, y);
        else if (event.button & kRightButton)
            LeaveDeleteMode(s_objectPanel, kObjectDeleteSwitch);
        return;
    }
    // Gestures start only from idle. While moving, turning or just placed, further presses are
    // ignored until the button is released.
    if (s_objectPanel.mode != OBJECT_MODE_IDLE)
        return;
    if (event.button & kLeftButton) {
        // A press on any model goes to StartMove, which ignores models that are not user placed;
        // only a press on empty ground places an object.
        if (CSceneModel *model = PickAt(x, y))
            StartMove(model, x, y);
        else
            Place(x, y);
    } else if (event.button & kRightButton) {
        StartTurn(x, y);
    }
}

void ObjectMouseMove()
{
    int x, y;
    EditorHost().GetPointer(&x, &y);
    float matrix[4][4];
    if (s_objectPanel.mode == OBJECT_MODE_TURNING) {
        // The turn is rebuilt from the saved matrix on each move, so it does not add up. A pointer
        // y that is 100 less than at the start gives a turn of 0.01 x 100 = 1 radian.
        TurnAboutVertical(s_objectPanel.saved, kTurnPerPixel * static_cast<float>(s_objectPanel.turnStartY - y),
                          matrix);
    } else if (s_objectPanel.mode == OBJECT_MODE_MOVING) {
        float ground[3];
        if (!ScreenToTerrain(x, y, ground))
            return;
        // The current matrix keeps the model's turn; only its translation is replaced.
        s_objectPanel.model->GetMatrix(matrix);
        matrix[0][3] = ground[0] + s_objectPanel.offsetX;
        matrix[2][3] = ground[2] + s_objectPanel.offsetZ;
        // The height follows the terrain at the new x and z.
        matrix[1][3] = EditorScene()->GetTerrainHeight(matrix[0][3], matrix[2][3]);
    } else {
        return;
    }
    s_objectPanel.model->SetMatrix(matrix, 1);
}

CUIComboButton *BuildObjectCategory(CUIToolbar *toolbar, const t_object_category &category)
{
    CUIComboButton *combo = NewListButton(toolbar, kListButtonLook, category.comboId, category.title,
                                          AppTexture(category.icon), category.listWidth, category.listHeight);
    // Item i gets id firstItem + i and icon icon + i, matching how ObjectItemFile maps ids to
    // files.
    for (int i = 0; i < category.itemCount; ++i)
        combo->AddItem(category.firstItem + i, AppTexture(category.icon + i), nullptr);
    AddListButton(toolbar, combo, category.firstItem);
    return combo;
}

}  // namespace

CUIToolbar *CreateObjectEditor()
{
    CUIToolbar *toolbar = NewPanelToolbar("Object editor", kObjectPanelId, 210.0f);
    for (int i = 0; i < kObjectCategoryCount; ++i)
        BuildObjectCategory(toolbar, kObjectCategories[i]);
    AddDeleteButtons(toolbar, kObjectDeleteSwitch);
    toolbar->SetActive(0);
    // The state is reset before the toolbar and the dialog are stored in it.
    s_objectPanel = t_object_panel();
    s_objectPanel.toolbar = toolbar;
    s_objectPanel.clearDialog = NewClearDialog(ObjectEditorResetAnswer, "Reset objects ?");
    return toolbar;
}

void DestroyObjectEditor()
{
    // The panel owns the clear-all dialog and deletes it here; the toolbar is not deleted here.
    delete s_objectPanel.clearDialog;
    s_objectPanel = t_object_panel();
}

void ObjectEditorUICallback(t_event_notify *notify)
{
    switch (notify->code) {
    case EDITOR_NOTIFY_ACTIVATE:
        // Each activation forgets the chosen list button, so an object must be chosen again before
        // placing.
        s_objectPanel.mode = OBJECT_MODE_IDLE;
        ShowHelp(kObjectHelpIdle);
        s_objectPanel.category = nullptr;
        s_objectPanel.categoryId = -1;
        return;
    case EDITOR_NOTIFY_DEACTIVATE:
    case NOTIFY_CLOSE:
        DeactivateObjectEditor();
        ShowHelp("");
        return;
    case NOTIFY_CLICK:
        break;
    default:
        return;
    }
    // Choosing a category leaves delete mode. The combo is looked up and kept so that Place can
    // read its selection.
    if (FindObjectCategory(notify->id)) {
        LeaveDeleteModeIfOn(s_objectPanel, kObjectDeleteSwitch);
        s_objectPanel.category = static_cast<CUIComboButton *>(s_objectPanel.toolbar->FindChild(notify->id));
        s_objectPanel.categoryId = notify->id;
    } else if (notify->id == kObjectDeleteButton) {
        ToggleObjectDeleteMode();
    } else if (notify->id == kObjectClearAllButton) {
        AskObjectClearAll();
    }
}

void ObjectEditorInputEvent(const t_input_event *event)
{
    static const t_panel_gestures gestures = {ObjectButtonDown, ObjectMouseMove, FinishGesture, ToggleObjectDeleteMode,
                                              DeactivateObjectEditor};
    // Input is routed as active only while the mode is not inactive.
    RoutePanelInput(event, gestures, s_objectPanel.mode != OBJECT_MODE_INACTIVE);
}

int ObjectEditorResetAnswer(int answer)
{
    // Answer 0 removes every user-placed model in one scene change. Any answer closes the dialog.
    if (answer == 0) {
        CScene *scene = EditorScene();
        scene->BeginChange();
        RemoveUserModels(scene);
        scene->EndChange();
    }
    CloseClearDialog(s_objectPanel, kObjectDeleteSwitch);
    return 0;
}

int GetObjectEditorMode()
{
    return s_objectPanel.mode;
}
