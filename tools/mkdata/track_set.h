#pragma once

#include "paint_inputs.h"
#include "painted_texture.h"

// The railway's textures (entries 202 to 218): the track strip in its twelve forms and
// the five bridge textures.
//
// Every track texture is 128 x 256 with one layout: u runs 36 length units along the
// track (the repeat length of the strip's texture coordinates), v runs across the
// 86.1-unit visible strip from its - side (v 0) to its + side (v 1). Ballast fades to
// alpha 0 at both edges. "track" and "itrack" are the two layers the scene draws, the
// "i" layer's rails duller. Every form carries the bed and its rails, so that no ground
// shows through a point or a crossing; the forms a point's current route is drawn with
// ("_mask_inv") and the "active" ones light the bed between the rails in amber, which a
// player sees at a glance from the opening view, and their rails too (dull in "i").
bool IsTrackSetTexture(int index);
t_texture PaintTrackSetTexture(int index, t_paint_inputs &inputs);
