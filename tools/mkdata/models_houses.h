#pragma once

#include "model_textures.h"
#include "models.h"

// Appends the 36 houses of the object editor's list and their far meshes "_min.x":
// the footprint centred on the origin, plinths down to y = -40, and the chimneys
// of "960.x" and "2520.x" topped where the smoke effects start.
// Every part is in a white material whose texture carries its colour, so that near
// (lit) and far (unlit) meshes agree.
void AddHouseModels(std::vector<t_model_job> &jobs);

// The houses' wall and roof atlases beside them, one per colour: "houses.tga" (the
// light atlas itself) and "houses_<colour>.tga".
std::vector<t_model_texture> HouseTextures();
