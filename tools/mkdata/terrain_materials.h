#pragma once

#include "paint_inputs.h"
#include "painted_texture.h"

// The 26 terrain materials "DATA\TEXTURES\SYNTH\synth0.tga" to "synth25.tga" (entries
// 219 to 244): seamless 128 x 128 tiles, 32-bit with alpha 255, that the skin
// generator repeats over the ground by slope. synth7, synth5 and synth9, the terrain
// editor's defaults for flat, middle and steep ground, are grass, grass with earth and
// rock.
bool IsTerrainMaterial(int index);
t_texture PaintTerrainMaterial(int index, t_paint_inputs &inputs);
