// The track editor's toolbar, its notifications, its keys and its clear-all dialog.

#include "EDITOR/track_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_shell.h"
#include "EDITOR/track_catalog.h"
#include "EDITOR/track_editor_local.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "MAIN/text_menu.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/scene.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_toolbar.h"

#include <cmath>

t_track_panel g_TrackPanel;
const char *const kTrackHelpIdle = "By left clicking on an empty area you place the selected railway. Left click on "
                                   "the railway to drag it out, right click to rotate it.";

namespace {

const char *const kHelpDelete = "Railway can be deleted by left clicking on it.";
const char *const kHelpClearAll = "Deletion of all railways and any trains on it.";

constexpr int kPanelId = 3;
constexpr int kButtonSize = 50;
constexpr int kFrameTexture = 21;
constexpr int kDeleteButton = 780;
constexpr int kClearAllButton = 781;
constexpr int kFirstCategory = 160;
constexpr int kLastCategory = 163;

// Track levels: ground level and the upper level, and how far the terrain may lie from
// one for a piece to stand there.
constexpr float kTrackLevels[2] = {10.0f, 305.0f};
constexpr float kLevelTolerance = 20.0f;

const t_delete_switch kDeleteSwitch = {kDeleteButton, kClearAllButton, TRACK_MODE_IDLE, TRACK_MODE_DELETE,
                                       TRACK_MODE_CLEAR_ALL, kTrackHelpIdle, kHelpDelete, kHelpClearAll};

t_bitmap *Texture(int index)
{
    return g_AppServices->GetAppTexture(index);
}

// A gesture under way ends as a release would before the mode changes.
void ToggleTrackDeleteMode()
{
    FinishTrackGesture();
    ToggleDeleteMode(g_TrackPanel, kDeleteSwitch);
}

// Escape, deactivation and quit: a gesture under way ends as a release would.
void Deactivate()
{
    FinishTrackGesture();
    LeaveDeleteModeIfOn(g_TrackPanel, kDeleteSwitch);
    g_TrackPanel.piece = nullptr;
    g_TrackPanel.mode = TRACK_MODE_INACTIVE;
}

void ClearAll()
{
    FinishTrackGesture();
    AskClearAll(g_TrackPanel, kDeleteSwitch);
}

CUIComboButton *BuildCategory(CUIToolbar *toolbar, const t_track_category &category)
{
    auto *combo = new CUIComboButton(5, toolbar, Texture(category.icon));
    combo->SetText(category.title);
    combo->SetId(category.comboId);
    combo->SetSize(kButtonSize, kButtonSize);
    combo->SetListSize(category.listWidth, category.listHeight);
    for (int i = 0; i < category.itemCount; ++i)
        combo->AddItem(category.items[i].id, Texture(category.items[i].icon), nullptr);
    combo->SelectItem(category.items[0].id);
    combo->SetHighlightAll(Texture(kFrameTexture));
    toolbar->AddWidget(combo);
    return combo;
}

}  // namespace

CScene *TrackScene()
{
    return EditorHost().GetScene();
}

CRailwayGraph *TrackGraph()
{
    CRailwayGraph *graph = TrackScene()->GetRailwayGraph();
    ASSERT(graph);
    return graph;
}

void ShowTrackHelp(const char *text)
{
    EditorHost().ShowMessage(0, text);
}

void LeaveTrackDeleteMode()
{
    LeaveDeleteMode(g_TrackPanel, kDeleteSwitch);
}

CUIToolbar *CreateTrackEditor()
{
    auto *toolbar = new CUIToolbar(5, 0, GetEditorToolbar(), "Track editor");
    toolbar->SetId(kPanelId);
    toolbar->SetRect(0.0f, 0.0f, 275.0f, 104.0f);
    toolbar->SetButtonSize(kButtonSize, kButtonSize);
    toolbar->SetTitle("Track editor");
    for (int i = 0; i < kTrackCategoryCount; ++i)
        BuildCategory(toolbar, kTrackCategories[i]);
    AddDeleteButtons(toolbar, kDeleteSwitch);
    toolbar->SetActive(0);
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
    case EDITOR_NOTIFY_ACTIVATE:
        g_TrackPanel.mode = TRACK_MODE_IDLE;
        ShowTrackHelp(kTrackHelpIdle);
        g_TrackPanel.category = nullptr;
        g_TrackPanel.categoryId = -1;
        return;
    case EDITOR_NOTIFY_DEACTIVATE:
    case NOTIFY_CLOSE:
        Deactivate();
        ShowTrackHelp("");
        return;
    case NOTIFY_CLICK:
        break;
    default:
        return;
    }
    if (notify->id >= kFirstCategory && notify->id <= kLastCategory) {
        LeaveDeleteModeIfOn(g_TrackPanel, kDeleteSwitch);
        g_TrackPanel.category = static_cast<CUIComboButton *>(g_TrackPanel.toolbar->FindChild(notify->id));
        g_TrackPanel.categoryId = notify->id;
    } else if (notify->id == kDeleteButton) {
        ToggleTrackDeleteMode();
    } else if (notify->id == kClearAllButton) {
        ClearAll();
    }
}

void TrackEditorInputEvent(const t_input_event *event)
{
    static const t_panel_gestures gestures = {TrackButtonDown, TrackMouseMove, FinishTrackGesture,
                                              ToggleTrackDeleteMode, Deactivate};
    RoutePanelInput(event, gestures, g_TrackPanel.mode != TRACK_MODE_INACTIVE);
}

int TrackEditorResetAnswer(int answer)
{
    if (answer == 0) {
        TrackGraph()->Clear();
        TrackScene()->BuildTrackGeometry(0);
    }
    CloseClearDialog(g_TrackPanel, kDeleteSwitch);
    return 0;
}

int SnapTrackLevel(float x, float z, float *level)
{
    const float height = TrackScene()->GetTerrainHeight(x, z);
    const float below = std::fabs(height - kTrackLevels[0]);
    const float above = std::fabs(height - kTrackLevels[1]);
    *level = above < below ? kTrackLevels[1] : kTrackLevels[0];
    if (std::fmin(below, above) <= kLevelTolerance)
        return 1;
    *level = kTrackLevels[0];
    return 0;
}

int GetTrackEditorMode()
{
    return g_TrackPanel.mode;
}
