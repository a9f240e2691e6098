#pragma once

#include "models.h"

// Appends "strom1.x" .. "strom10.x" and their far meshes "_min.x": trunks at the
// origin reaching down to y = -40, crowns textured with the tinted foliage.
void AddTreeModels(std::vector<t_model_job> &jobs);
