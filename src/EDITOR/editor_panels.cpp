// The table of sub-editors. A panel joins the editor by filling its row here.

#include "EDITOR/editor_panels.h"

#include "EDITOR/campaign_editor.h"
#include "EDITOR/ext_track_editor.h"
#include "EDITOR/items_editor.h"
#include "EDITOR/object_editor.h"
#include "EDITOR/simulation_editor.h"
#include "EDITOR/terrain_editor.h"
#include "EDITOR/track_editor.h"
#include "EDITOR/train_editor.h"

// The shell finds a row by buttonId on a click and by state for notifications and input, taking
// the first match in each case, so a duplicate id or state in a later row is never reached. The
// extended track editor is activated from button 2001 but told 13. The game items row has no input
// handler, so it receives no input. Only the simulation row restarts the simulation schedule.
const t_editor_panel kEditorPanels[] = {
    // button, activation id, state, builder, notifications, input, destroy, restarts simulation
    {2, 2, EDITOR_STATE_TERRAIN, CreateTerrainEditor, TerrainEditorUICallback, TerrainEditorInputEvent,
     DestroyTerrainEditor, false},
    {3, 3, EDITOR_STATE_TRACK, CreateTrackEditor, TrackEditorUICallback, TrackEditorInputEvent, DestroyTrackEditor,
     false},
    {4, 4, EDITOR_STATE_OBJECT, CreateObjectEditor, ObjectEditorUICallback, ObjectEditorInputEvent,
     DestroyObjectEditor, false},
    {5, 5, EDITOR_STATE_TRAIN, CreateTrainEditor, TrainEditorUICallback, TrainEditorInputEvent, DestroyTrainEditor,
     false},
    {6, 6, EDITOR_STATE_SIMULATION, CreateSimulationPanel, SimulationUICallback, SimulationInputEvent,
     DestroySimulationPanel, true},
    {7, 7, EDITOR_STATE_CAMPAIGN, CreateCampaignEditor, CampaignEditorUICallback, CampaignEditorInputEvent,
     DestroyCampaignEditor, false},
    {9, 9, EDITOR_STATE_ITEMS, CreateItemsEditor, ItemsEditorUICallback, nullptr, DestroyItemsEditor, false},
    {2001, 13, EDITOR_STATE_EXT_TRACK, CreateExtTrackEditor, ExtTrackEditorUICallback, ExtTrackEditorInputEvent,
     DestroyExtTrackEditor, false},
};
// The count comes from the array's size, so adding a row needs no other change in this file.
const int kEditorPanelCount = static_cast<int>(sizeof kEditorPanels / sizeof kEditorPanels[0]);
