#pragma once

#include "image.h"

// The water's caustics "DATA\TEXTURES\FX\caust00.tga" to "caust31.tga": 32 frames of
// light focused by a moving wave surface, seamless as tiles and as a loop (frame 31
// runs on into frame 0).
constexpr int kCausticFrames = 32;
CImage PaintCausticFrame(int frame);
