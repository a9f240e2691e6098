// The terrain editor's strokes: the brush made at the start of each, the heights it
// changes at each move, and the end that seats the models and rebuilds the terrain's
// bounds.

#include "EDITOR/editor_host.h"
#include "COMMON/angles.h"
#include "EDITOR/panel_shared.h"
#include "EDITOR/terrain_editor_local.h"
#include "EDITOR/terrain_texture.h"

#include "INPUT/input_event.h"
#include "MAIN/application.h"
#include "MAIN/view_queries.h"
#include "SCENE/EGRID/region.h"
#include "SCENE/EGRID/scalar_grid.h"
#include "SCENE/TERRAIN/RGRID/regular_grid.h"
#include "SCENE/TERRAIN/grid_block.h"

#include <cmath>

namespace {

// Heights stay between these under raise, lower and smooth.
constexpr float kCeiling = 1500.0f;
constexpr float kFloor = -400.0f;
// Fractalize multiplies by 1 + 0.01 cos(h j + 0.77) sin(h i + 0.3).
constexpr float kFractalAmount = 0.01f;
constexpr float kFractalPhaseColumn = 0.77f;
constexpr float kFractalPhaseRow = 0.3f;

CScalarGrid<float> s_heights;
CRegion s_tool;
CRegion s_ceiling;
CRegion s_floor;

void FractalBrush(int size)
{
    s_tool.Spray(0, 0.0f);
    s_tool.InitGradient(size, size, CRegion::kGradientConstant, 1.0);
    const float h = 4.0f * static_cast<float>(size) * kPi / static_cast<float>(size - 1);
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j)
            s_tool.Value(j, i) = 1.0f + kFractalAmount * std::cos(h * static_cast<float>(j) + kFractalPhaseColumn) *
                                            std::sin(h * static_cast<float>(i) + kFractalPhaseRow);
}

void PrepareBrush()
{
    CGridBlock *terrain = Terrain();
    const int n = terrain->GetSide();
    const int vertexBytes = static_cast<int>(sizeof(t_grid_vertex));
    s_heights.Init(&terrain->GetVertices()[0].y, vertexBytes, n * vertexBytes, n, n);
    const int size = g_TerrainPanel.brushSize;
    RadialBrush(s_ceiling, size);
    s_ceiling.Set(kCeiling);
    RadialBrush(s_floor, size);
    s_floor.Set(kFloor);
    PrepareTextureBrush(size);
    if (g_TerrainPanel.tool == TERRAIN_TOOL_FRACTALIZE) {
        FractalBrush(size);
        return;
    }
    RadialBrush(s_tool, size);
    if (g_TerrainPanel.tool == TERRAIN_TOOL_FLATTEN)
        s_tool.Set(g_TerrainPanel.level);
}

// Raise, lower and smooth, then the ceiling and the floor.
void Shape(int column, int row, int mode)
{
    s_heights.ApplyRegion(column, row, mode, &s_tool, g_TerrainPanel.strength);
    s_heights.ApplyRegion(column, row, REGION_CEILING, &s_ceiling, 1.0f);
    s_heights.ApplyRegion(column, row, REGION_FLOOR, &s_floor, 1.0f);
}

// Changes the heights under the brush; false for a tool that changes none.
bool ChangeHeights(int column, int row)
{
    switch (g_TerrainPanel.tool) {
    case TERRAIN_TOOL_RAISE:
        Shape(column, row, REGION_ADD);
        return true;
    case TERRAIN_TOOL_LOWER:
        Shape(column, row, REGION_SUBTRACT);
        return true;
    case TERRAIN_TOOL_SMOOTH:
        Shape(column, row, REGION_SMOOTH);
        return true;
    case TERRAIN_TOOL_FLATTEN:
        // Lowered to the brush, then raised to it: the brush's heights.
        s_heights.ApplyRegion(column, row, REGION_CEILING, &s_tool, 1.0f);
        s_heights.ApplyRegion(column, row, REGION_FLOOR, &s_tool, 1.0f);
        return true;
    case TERRAIN_TOOL_FRACTALIZE:
        s_heights.ApplyRegion(column, row, REGION_SCALE, &s_tool, g_TerrainPanel.strength);
        return true;
    default:
        return false;
    }
}

bool AutomaticTexturing()
{
    return g_App && g_App->Hotkeys().AutoTexGen();
}

}  // namespace

void RadialBrush(CRegion &brush, int size)
{
    // The default region thins its weights out at random: a height brush would raise
    // needles.
    brush.Spray(0, 0.0f);
    brush.InitGradient(size, size, CRegion::kGradientRadial, kGradientCentre, kGradientRim);
}

void StartTerrainStroke(const t_input_event &event)
{
    IEditorHost &host = EditorHost();
    if (g_TerrainPanel.painting || !(event.button & kLeftButton) || host.IsPointerOverToolbar())
        return;
    int x, y, column, row;
    host.GetPointer(&x, &y);
    const bool onTerrain = IsPerspectiveView() && !host.IsCtrlDown() && TerrainCellAt(x, y, &column, &row);
    if (!onTerrain && !(IsMapView() && !IsCameraDragging())) {
        g_TerrainPanel.heightsChanged = false;
        return;
    }
    PrepareBrush();
    host.LockCamera(1);
    g_TerrainPanel.painting = true;
}

void PaintTerrainStroke()
{
    if (!g_TerrainPanel.painting)
        return;
    int x, y, column, row;
    EditorHost().GetPointer(&x, &y);
    if (!TerrainCellAt(x, y, &column, &row))
        return;
    switch (g_TerrainPanel.tool) {
    case TERRAIN_TOOL_BLUR:
        BlurSkinAt(column, row, &s_tool);
        return;
    case TERRAIN_TOOL_GENERATE:
        RegenerateSkinAt(column, row);
        return;
    default:
        break;
    }
    if (!ChangeHeights(column, row))
        return;
    const int size = g_TerrainPanel.brushSize;
    const int start[2] = {column - size / 2, row - size / 2};
    const int extent[2] = {size + size / 2, size + size / 2};
    Terrain()->WriteHeights(start, extent);
    // Known from the heights written, whichever view the stroke began in.
    g_TerrainPanel.heightsChanged = true;
    if (AutomaticTexturing())
        RegenerateSkinAt(column, row);
}

void FinishTerrainStroke()
{
    if (!g_TerrainPanel.painting)
        return;
    EditorHost().LockCamera(0);
    g_TerrainPanel.painting = false;
    SeatModelsOnTerrain();
    if (g_TerrainPanel.heightsChanged) {
        CRegularGrid *grid = Terrain()->GetRegularGrid();
        grid->UpdateAllBounds();
        grid->ComputeRoughness();
        g_TerrainPanel.heightsChanged = false;
    }
}
