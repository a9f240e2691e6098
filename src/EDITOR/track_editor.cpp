// The track editor's toolbar, its notifications, its keys and its clear-all dialog.

#include "EDITOR/track_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_picking.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/panel_shared.h"
#include "EDITOR/track_catalog.h"
#include "EDITOR/track_editor_local.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "MAIN/text_menu.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/scene.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <cmath>

// Reset to a fresh value by both CreateTrackEditor and DestroyTrackEditor; its constructor sets
// the mode to inactive.
t_track_panel g_TrackPanel;
const char *const kTrackHelpIdle = "By left clicking on an empty area you place the selected railway. Left click on "
                                   "the railway to drag it out, right click to rotate it.";

namespace {

const char *const kTrackHelpDelete = "Railway can be deleted by left clicking on it.";
const char *const kTrackHelpClearAll = "Deletion of all railways and any trains on it.";

constexpr int kTrackPanelId = 3;
constexpr int kTrackDeleteButton = 780;
constexpr int kTrackClearAllButton = 781;
// These must span the catalogue's combo ids, 160 to 163, or clicks on a category button go
// unhandled.
constexpr int kFirstCategory = 160;
constexpr int kLastCategory = 163;
// How far the terrain may lie from a track level for a piece to stand there.
constexpr float kSnapTolerance = 20.0f;

// Binds the panel's two delete buttons to its idle, delete and clear-all modes and their help
// texts for the shared delete-mode helpers.
const t_delete_switch kTrackDeleteSwitch = {kTrackDeleteButton, kTrackClearAllButton, TRACK_MODE_IDLE,
                                            TRACK_MODE_DELETE, TRACK_MODE_CLEAR_ALL, kTrackHelpIdle,
                                            kTrackHelpDelete, kTrackHelpClearAll};

// A gesture under way ends as a release would before the mode changes.
void ToggleTrackDeleteMode()
{
    FinishTrackGesture();
    ToggleDeleteMode(g_TrackPanel, kTrackDeleteSwitch);
}

// Escape, deactivation and quit: a gesture under way ends as a release would.
void DeactivateTrackEditor()
{
    FinishTrackGesture();
    LeaveDeleteModeIfOn(g_TrackPanel, kTrackDeleteSwitch);
    // The piece is dropped only after the gesture has ended, since ending it still re-places or
    // removes that piece.
    g_TrackPanel.piece = nullptr;
    g_TrackPanel.mode = TRACK_MODE_INACTIVE;
}

void AskTrackClearAll()
{
    FinishTrackGesture();
    AskClearAll(g_TrackPanel, kTrackDeleteSwitch);
}

CUIComboButton *BuildTrackCategory(CUIToolbar *toolbar, const t_track_category &category)
{
    CUIComboButton *combo = NewListButton(toolbar, kListButtonLook, category.comboId, category.title,
                                          AppTexture(category.icon), category.listWidth, category.listHeight);
    for (int i = 0; i < category.itemCount; ++i)
        combo->AddItem(category.items[i].id, AppTexture(category.items[i].icon), nullptr);
    // Each category needs at least one item: its first item's id is passed when the combo is
    // added.
    AddListButton(toolbar, combo, category.items[0].id);
    return combo;
}

}  // namespace

void LeaveTrackDeleteMode()
{
    LeaveDeleteMode(g_TrackPanel, kTrackDeleteSwitch);
}

CUIToolbar *CreateTrackEditor()
{
    CUIToolbar *toolbar = NewPanelToolbar("Track editor", kTrackPanelId, 275.0f);
    for (int i = 0; i < kTrackCategoryCount; ++i)
        BuildTrackCategory(toolbar, kTrackCategories[i]);
    AddDeleteButtons(toolbar, kTrackDeleteSwitch);
    toolbar->SetActive(0);
    // The panel is reset before the toolbar and dialog are stored, so no state from an earlier
    // creation carries over.
    g_TrackPanel = t_track_panel();
    g_TrackPanel.toolbar = toolbar;
    g_TrackPanel.clearDialog = NewClearDialog(TrackEditorResetAnswer, "Reset tracks ?");
    return toolbar;
}

void DestroyTrackEditor()
{
    delete g_TrackPanel.clearDialog;
    g_TrackPanel = t_track_panel();
}

void TrackEditorUICallback(t_event_notify *notify)
{
    switch (notify->code) {
    // Activation forgets the category chosen before: category stays null until a category button
    // is clicked.
    case EDITOR_NOTIFY_ACTIVATE:
        g_TrackPanel.mode = TRACK_MODE_IDLE;
        ShowHelp(kTrackHelpIdle);
        g_TrackPanel.category = nullptr;
        g_TrackPanel.categoryId = -1;
        return;
    case EDITOR_NOTIFY_DEACTIVATE:
    case NOTIFY_CLOSE:
        DeactivateTrackEditor();
        ShowHelp("");
        return;
    case NOTIFY_CLICK:
        break;
    default:
        return;
    }
    // A category click leaves delete mode and records the pressed combo, found among the toolbar's
    // children by its id.
    if (notify->id >= kFirstCategory && notify->id <= kLastCategory) {
        LeaveDeleteModeIfOn(g_TrackPanel, kTrackDeleteSwitch);
        g_TrackPanel.category = static_cast<CUIComboButton *>(g_TrackPanel.toolbar->FindChild(notify->id));
        g_TrackPanel.categoryId = notify->id;
    } else if (notify->id == kTrackDeleteButton) {
        ToggleTrackDeleteMode();
    } else if (notify->id == kTrackClearAllButton) {
        AskTrackClearAll();
    }
}

void TrackEditorInputEvent(const t_input_event *event)
{
    static const t_panel_gestures gestures = {TrackButtonDown, TrackMouseMove, FinishTrackGesture,
                                              ToggleTrackDeleteMode, DeactivateTrackEditor};
    // Input counts as active only while the mode is not TRACK_MODE_INACTIVE, that is from
    // activation until deactivation, Escape or quit.
    RoutePanelInput(event, gestures, g_TrackPanel.mode != TRACK_MODE_INACTIVE);
}

int TrackEditorResetAnswer(int answer)
{
    // Only "Yes" clears the graph and rebuilds the track geometry; the dialog closes on any answer
    // and 0 is always returned.
    if (answer == 0) {
        EditorGraph()->Clear();
        EditorScene()->BuildTrackGeometry(0);
    }
    CloseClearDialog(g_TrackPanel, kTrackDeleteSwitch);
    return 0;
}

int SnapTrackLevel(float x, float z, float *level)
{
    const float height = EditorScene()->GetTerrainHeight(x, z);
    const float below = std::fabs(height - kTrackLevels[0]);
    const float above = std::fabs(height - kTrackLevels[1]);
    *level = above < below ? kTrackLevels[1] : kTrackLevels[0];
    // With levels 10 and 305, height 290 gives below 280, above 15, level 305 and 1; height 200
    // gives below 190 and above 105, both over 20, so the level falls back to 10 and 0 is
    // returned.
    if (std::fmin(below, above) <= kSnapTolerance)
        return 1;
    *level = kTrackLevels[0];
    return 0;
}

int GetTrackEditorMode()
{
    return g_TrackPanel.mode;
}
