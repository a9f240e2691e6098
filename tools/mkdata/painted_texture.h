#pragma once

#include "image.h"

// A texture as a painter hands it over: the picture at its final size, and whether
// its alpha matters (32-bit TGA) or not (24-bit).
struct t_texture {
    CImage image;
    bool withAlpha;
};
