#pragma once

#include "model_textures.h"
#include "models.h"

// Appends "strom1.x" .. "strom10.x" and their far meshes "_min.x": trunks at the
// origin reaching down to y = -40, crowns and trunks in white materials whose
// textures carry the colours, so that near (lit) and far (unlit) meshes agree.
void AddTreeModels(std::vector<t_model_job> &jobs);

// The trees' textures beside them: each tree's foliage "leaves1.tga" ..
// "leaves10.tga", and the barks.
std::vector<t_model_texture> TreeTextures();
