#pragma once

#include "paint_inputs.h"
#include "painted_texture.h"

// The editor's icons: the shell's sub-editor and scene buttons, the terrain tools,
// brush sizes, levels and skies, the simulation buttons and the extended track
// editor's buttons, by their index in the game's texture table.
bool IsEditorIcon(int index);
t_texture PaintEditorIcon(int index, t_paint_inputs &inputs);
