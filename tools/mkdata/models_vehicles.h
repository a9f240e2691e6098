#pragma once

#include "models.h"

// Appends the models of every vehicle type, one per level of detail at the path its
// catalogue entry names: 0 the full model, 1 about a quarter of its triangles, 2 a
// silhouette. Each stands on its wheel treads at y = 0, spans z from -L/2 to L/2
// with its front at +z, and keeps within 34 units across. A type without a design
// ends the run.
void AddVehicleModels(std::vector<t_model_job> &jobs, const std::vector<t_vehicle_type> &vehicles);
