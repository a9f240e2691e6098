#pragma once

#include "image.h"

// What the models standing on the landscape, houses and trees, have in common.

constexpr char kHouseFolder[] = "DATA\\MODELS\\OBJECTS\\HOUSES\\";
constexpr char kTreeFolder[] = "DATA\\MODELS\\OBJECTS\\TREES\\";
// Plinths and trunks reach down to here, so sloping ground never shows a gap.
constexpr float kPlinth = -40;
// Their materials are white and their textures carry the colours, so that near (lit)
// and far (unlit) meshes agree.
const t_rgba kWhiteMaterial{1, 1, 1, 1};
