#pragma once

#include "paint_inputs.h"
#include "painted_texture.h"

// The textures of effects and surfaces: the detail overlays (entries 0 to 2), the
// gradients, the water and the particle (252 to 255), by their index in the game's
// texture table.
bool IsFxTexture(int index);
t_texture PaintFxTexture(int index, t_paint_inputs &inputs);

// "DATA\TEXTURES\smoke.tga": a soft grey puff for the smoke particles.
CImage PaintSmoke();
