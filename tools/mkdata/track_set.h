#pragma once

#include "paint_inputs.h"
#include "painted_texture.h"

// The railway's textures (entries 202 to 218): the track strip in its twelve forms and
// the five bridge textures.
//
// Every track texture is 128 x 256 with one layout: u runs 36 length units along the
// track (the repeat length of the strip's texture coordinates), v runs across the
// 86.1-unit visible strip from its - side (v 0) to its + side (v 1). Ballast fades to
// alpha 0 at both edges. "track" and "itrack" are the two layers the scene draws; in
// "active" textures the rails are amber, in the "i" layer they are dull. Each comes
// whole, as "_mask" (the rails alone) and as "_mask_inv" (the bed without its rails).
bool IsTrackSetTexture(int index);
t_texture PaintTrackSetTexture(int index, t_paint_inputs &inputs);
