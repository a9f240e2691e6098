#pragma once

#include "UI/ui_events.h"

class CGridBlock;
class CUIToolbar;
struct t_input_event;

// The terrain editor panel: a square brush painted with the left button raises,
// lowers, flattens, smooths or roughens the scene's terrain heights, keeping them
// between -400 and 1500, or blurs and regenerates the skin under it; the panel also
// re-creates a flat terrain, chooses the sky and the slope textures, synthesizes the
// whole skin and keeps the scenery models standing on the ground. Main thread only.

// The height tools (the items of "Terrain modify").
enum {
    TERRAIN_TOOL_RAISE = 5005,
    TERRAIN_TOOL_LOWER = 5010,
    TERRAIN_TOOL_FLATTEN = 5015,
    TERRAIN_TOOL_SMOOTH = 5020,
    TERRAIN_TOOL_FRACTALIZE = 5030,
};

// Builds the panel's toolbar "Terrain editor" (hidden) as a child of the editor's root
// toolbar, and its "Reset terrain ?" dialog.
CUIToolbar *CreateTerrainEditor();
// Deletes the dialog and puts the settings back to their start values.
void DestroyTerrainEditor();

// The shell's notifications {5, 104} and the panel's buttons {102}.
void TerrainEditorUICallback(t_event_notify *notify);
// Mouse buttons and moves paint; key 19 seats the models on the ground, key 20
// synthesizes the skin.
void TerrainEditorInputEvent(const t_input_event *event);
// 0 ("Yes") makes the terrain flat and seats the models; every answer closes the dialog.
int ResetTerrainAnswer(int answer);
// The flat terrain a new or reset scene starts with: 257 x 257 vertices 40 apart at
// height 5, with the configuration's terrain texture option.
void MakeFlatTerrain(CGridBlock *terrain);
// Every scenery model stands at the terrain height under its position.
void SeatModelsOnTerrain();
// 1 with the grid column and row under a virtual-screen point, clamped to the grid;
// 0 with -999999 for both when the ray misses the terrain.
int TerrainCellAt(int x, int y, int *column, int *row);

// Whether a stroke is being painted.
bool IsTerrainPainting();
