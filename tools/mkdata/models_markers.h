#pragma once

#include "models.h"

// Appends the nine marker models the scene loads at construction: the two level
// marks, the tunnel portal (in the piece's frame, its mouth at x = 0 opening into +x
// and clearing the track's strip), the two arrows (pointing down, tip at the origin)
// and the four map markers (flat, coloured in their vertices: the map is unlit).
void AddMarkerModels(std::vector<t_model_job> &jobs);
