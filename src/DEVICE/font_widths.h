#pragma once

#include <cstdint>

// The glyph widths of the 2D text routines' bitmap font (DATA\TEXTURES\font.tga), which
// the font's picture must match.

// Widths are stored in 73rds of a cell.
constexpr int FONT_WIDTH_UNITS = 73;
// The table is scaled by this once, when the 2D drawing starts...
constexpr float FONT_WIDTH_SCALE = 1.05f;
// ...and the text routines stretch every glyph by this.
constexpr float FONT_GLYPH_STRETCH = 1.2f;

// The width of each character code, in FONT_WIDTH_UNITS of a cell.
extern const uint8_t g_FontWidths[256];

// The width, in cells, that the text routines show of code c from its cell's left
// edge: what the font's picture must fill.
float ShownGlyphWidth(int c);
