#pragma once

// What the terrain editor's files share: its settings and the stroke.

#include "EDITOR/terrain_editor.h"

class CGridBlock;
class CRegion;
class CTextMenu;

struct t_terrain_panel {
    CUIToolbar *toolbar = nullptr;
    CTextMenu *resetDialog = nullptr;
    int tool = TERRAIN_TOOL_RAISE;
    int brushSize = 3;  // grid cells
    float strength = 1.0f;
    float level = 5.0f;  // of flattening
    // The application textures the skin takes on flat, middling and steep ground.
    int slopeTextures[3] = {226, 224, 228};
    bool painting = false;
    bool heightsChanged = false;
};
extern t_terrain_panel g_TerrainPanel;

CGridBlock *Terrain();

// The brushes are radial gradients from 10 at the centre to 0 at the rim, unsprayed.
constexpr double kGradientCentre = 10.0;
constexpr double kGradientRim = 0.0;
void RadialBrush(CRegion &brush, int size);

// The stroke: started by a left press where it may start, painted by moves, ended by
// the release, Escape, deactivation or quit.
void StartTerrainStroke(const t_input_event &event);
void PaintTerrainStroke();
// Ends a stroke as releasing the button does: the camera unlocked, the models seated
// and, when heights changed, the terrain's bounds and level of detail rebuilt. Nothing
// outside a stroke.
void FinishTerrainStroke();
