#pragma once

#include "models.h"

// Appends "bird_01.x" .. "bird_06.x", the wing beat of a gull, nose to +z. The frames
// have the same meshes in the same vertex order; only their wings' frames turn.
void AddBirdModels(std::vector<t_model_job> &jobs);
