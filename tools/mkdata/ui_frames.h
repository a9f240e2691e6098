#pragma once

#include "paint_inputs.h"
#include "painted_texture.h"

// The interface's frames: the toolbar's caps and cells, the button highlights, the
// chapter arrows' highlights, the dialog panel's four tiles and the loading bar, by
// their index in the game's texture table.
bool IsFrameTexture(int index);
t_texture PaintFrameTexture(int index, t_paint_inputs &inputs);
