#pragma once

#include "paint_inputs.h"
#include "painted_texture.h"

// What level play shows: the tutorial's arrow, the service-train function buttons in
// their plain and chosen looks, and the icons of the counters under the toolbar, by
// their index in the game's texture table.
bool IsGameIcon(int index);
t_texture PaintGameIcon(int index, t_paint_inputs &inputs);
