#pragma once

#include <cstdint>

class CRendDevice;

// What the extended track editor and its segments draw with: lines in opaque colours
// and the half discs that show where a handle or a track end can be grabbed.

// Handles and track ends within this distance of the mouse ray get a half disc.
constexpr float kHelperReach = 200.0f;
constexpr float kHelperRadius = 35.0f;

// The colour (0xRRGGBB) drawn opaque.
uint32_t Opaque(uint32_t rgb);
// 128 at the ray, falling by 127 over kHelperReach (0..255 scale).
int HelperOpacity(float distance);
// The distance from the point to the line of the ray.
float DistanceToRay(const float point[3], const float origin[3], const float direction[3]);
// A filled half disc of kHelperRadius, 1 above the point, its diameter across the
// direction and its round side towards it, in the colour (0xRRGGBB) and opacity.
void DrawHalfDisc(CRendDevice *device, const float point[3], const float direction[3], uint32_t rgb, int opacity);
// A circle about the vertical through the centre, in line steps.
void DrawCircle(CRendDevice *device, const float centre[3], float radius, uint32_t colour);
