#pragma once

#include "paint_inputs.h"
#include "painted_texture.h"

// The campaign editor's functions, bridge lifetimes and teleport colours, and the
// game items editor's number boxes, by their index in the game's texture table.
bool IsCampaignIcon(int index);
t_texture PaintCampaignIcon(int index, t_paint_inputs &inputs);
