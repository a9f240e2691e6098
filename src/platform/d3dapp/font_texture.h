#pragma once

#include "platform/d3dapp/typeface.h"

#include <cstdint>
#include <string>
#include <vector>

// The picture of the 2D text routines' bitmap font: kFontTextureSize texels square, 16
// x 16 cells of kFontCell texels, code c in column c mod 16 and row c / 16, the codes
// read as Windows-1252. Glyphs are white with alpha as coverage over a soft dark
// outline; the control codes, DEL and the unassigned codes stay empty.

namespace platform {

constexpr int kFontCell = 64;
constexpr int kFontTextureSize = 16 * kFontCell;

// Renders every glyph stretched to fill exactly the box the text routines show of it:
// from its cell's left edge across shownWidths[c] of a cell (at most one cell), and
// from 0.0025 of the texture below the cell's top to the cell's bottom; its ink keeps
// clear of the box's edges for the outline, and a narrow glyph's ink is widened to
// show at the smallest text the game draws. One pixel size and one baseline serve
// every glyph. The picture is A8R8G8B8 (bytes blue, green, red,
// alpha), top row first. False, with the reason, when the typeface fails on a glyph.
bool RenderFontTexture(CTypeface &typeface, const float shownWidths[256], std::vector<uint8_t> &bgra,
                       std::string &reason);

}  // namespace platform
