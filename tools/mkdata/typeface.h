#pragma once

#include "platform/d3dapp/typeface.h"

#include <cstdint>

// DejaVu Sans Bold, the one typeface of every picture mkdata draws: the engine's
// typeface on the file its fontconfig lookup finds. A missing typeface or a glyph
// FreeType cannot load ends the run, naming the package to install.

using platform::t_glyph_box;
using platform::t_glyph_raster;

class CTypeface {
public:
    CTypeface();

    t_glyph_box Measure(uint32_t codepoint, float pixelSize);
    // The glyph rendered at the pixel size, stretched across by xScale; the pen
    // starts xShift pixels to the right.
    t_glyph_raster Render(uint32_t codepoint, float pixelSize, float xScale = 1, float xShift = 0);

    // For the engine's own pictures.
    platform::CTypeface &Face() { return m_face; }

private:
    platform::CTypeface m_face;
};
