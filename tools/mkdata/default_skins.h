#pragma once

#include "output_tree.h"

// The terrain's default skins "DATA\TEXTURES\FX\brown512.dds" and "brown512s.dds":
// 512 x 512 meadow-brown, alpha 255, written by the texture compressor as the terrain
// writes its own skins (DXT5, one level, through the compressor's write hook).
void MakeDefaultSkins(COutputTree &tree);
