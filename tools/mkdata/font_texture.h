#pragma once

#include "output_tree.h"
#include "typeface.h"

// "DATA\TEXTURES\font.tga": 1024 x 1024, 16 x 16 cells of 64 texels, code c in column
// c mod 16 and row c / 16 (Windows-1252). The text routines draw character c from its
// cell's left edge across w[c] x 1.26 of a cell (w[c] from the width table) and from
// 0.0025 of the texture below the cell's top; each glyph is stretched to fill exactly
// that box. White glyphs with alpha as coverage and a soft dark outline.
void MakeFontTexture(COutputTree &tree, CTypeface &typeface);
