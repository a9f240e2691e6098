#pragma once

#include <cstdint>

class CRendDevice;

// The twelve edges of a box as 3D lines of the device's batch. Corner i has bit 0 of i
// for its x end, bit 1 for y and bit 2 for z.
void AddBoxEdges3D(CRendDevice *device, const float corners[8][3], uint32_t color);

// The same for the axis-aligned box from boxMin to boxMax.
void AddAxisBoxEdges3D(CRendDevice *device, const float boxMin[3], const float boxMax[3], uint32_t color);
