#pragma once

#include "paint_inputs.h"
#include "painted_texture.h"

// The track editor's icons (entries 34 to 62): each catalogue piece seen from above,
// drawn from its entry in the track catalogue, and the three special pieces.
bool IsTrackDiagram(int index);
t_texture PaintTrackDiagram(int index, t_paint_inputs &inputs);
