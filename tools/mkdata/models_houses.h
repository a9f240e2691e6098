#pragma once

#include "models.h"

// Appends the 36 houses of the object editor's list and their far meshes "_min.x":
// the footprint centred on the origin, plinths down to y = -40, and the chimneys
// of "960.x" and "2520.x" topped where the smoke effects start.
void AddHouseModels(std::vector<t_model_job> &jobs);
