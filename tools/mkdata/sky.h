#pragma once

#include "image.h"
#include "output_tree.h"

constexpr int kSkyCount = 7;

// The colour of sky 1..kSkyCount seen in the (unit) direction. Skies 5 and 7 are
// night and storm, the others times of a fair day.
t_rgba SkyColour(int sky, const float direction[3]);

// One face of a sky, painted texel by texel from SkyColour through the shared face
// table, side x side texels.
CImage PaintSkyFace(int sky, int face, int side);

// The seven sky lists "DATA\SKYBOXES\skybox<N>.txt" and their 42 faces
// "DATA\TEXTURES\SKYBOX\sky<N>_<face>.tga", and "DATA\TEXTURES\FX\black.tga" that the
// sky box loads with them.
void MakeSkies(COutputTree &tree);
