#pragma once

#include "output_tree.h"
#include "typeface.h"

// "DATA\TEXTURES\font.tga": the engine's picture of the 2D text font
// (platform/d3dapp/font_texture.h), its glyphs fitted to the engine's width table.
void MakeFontTexture(COutputTree &tree, CTypeface &typeface);
