#pragma once

#include "platform/d3dx/image_levels.h"

// Scaling A8R8G8B8 levels (blue, green, red, alpha bytes) to another size, all four
// channels alike.

namespace platform {

// Each new pixel is the mean of the source area it covers, weighted by how much of each
// source pixel lies in it, rounded to the nearest value: the linear filter for
// shrinking, and the box filter that makes each mip level from the one above.
t_image_level ResampleBox(const t_image_level &source, int width, int height);

// Each new pixel is the source pixel under its centre.
t_image_level ResamplePoint(const t_image_level &source, int width, int height);

// The next mip level: LevelSide of the source's sides, box-filtered.
t_image_level HalveBox(const t_image_level &source);

}  // namespace platform
