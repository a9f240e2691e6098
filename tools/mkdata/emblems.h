#pragma once

#include "draw.h"
#include "paint_inputs.h"
#include "painted_texture.h"

// The game's marks: its name plate, the pointer, and the little train of the loading
// bar, by their index in the game's texture table (4 to 9, 23 and 24).
bool IsEmblem(int index);
t_texture PaintEmblem(int index, t_paint_inputs &inputs);

// The name plate "JUNCTIVA" with its wheel-and-rails badge, filling the box; the
// splash and menu pictures carry it too.
void PaintNamePlate(CCanvas &canvas, CTypeface &typeface, const t_rect &box);
