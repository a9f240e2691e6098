#pragma once

#include "models.h"

// Appends "fish1.x" .. "fish4.x", nose to +z: one material naming "fish.tga" each,
// texture coordinates in the fish's own band of it.
void AddFishModels(std::vector<t_model_job> &jobs);
