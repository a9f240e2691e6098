#pragma once

#include "models.h"

// Appends the models the railway places on its pieces: the teleport (round about y,
// 9 across and 12 high at scale 1, one plain white material), the two semaphore
// signals (mast at the origin, arm towards -z in a frame of its own), the finish
// flag and the stone barrier.
void AddRailwayPropModels(std::vector<t_model_job> &jobs);
