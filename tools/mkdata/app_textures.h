#pragma once

#include "paint_inputs.h"
#include "painted_texture.h"

#include <string>

// The game's table of interface textures: 285 entries addressed by index, each a TGA
// file spelt as the game spells it. Six names end in a blank; those files are written
// without it (the files layer drops trailing blanks as Windows does).
constexpr int kAppTextureCount = 285;
extern const char *const kAppTexturePaths[kAppTextureCount];

// The entry's own name: its file name without folder, extension and blank.
std::string AppTextureName(int index);
// The path the file is written at: the game's spelling without the trailing blank.
std::string AppTextureFile(int index);

// The picture of entry index.
t_texture PaintAppTexture(int index, t_paint_inputs &inputs);
