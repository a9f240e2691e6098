#pragma once

#include "COMMON/obb.h"
#include "COMMON/vector3.h"

#include <cmath>

// Small vector helpers the railway's pieces share.

// Vectors shorter than this have no direction to keep.
constexpr float kShortestVector = 0.00001f;

// out = a - b.
inline void Subtract3(const float a[3], const float b[3], float out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}

// Normalises v when it is long enough; false, leaving it as it is, when not.
inline bool NormaliseIfLong(float v[3])
{
    float length = std::sqrt(Dot3(v, v));
    if (length < kShortestVector)
        return false;
    for (int k = 0; k < 3; ++k)
        v[k] /= length;
    return true;
}

// Turns v about the vertical axis by the angle; a positive angle turns x towards z.
// out may not alias v.
template <typename T>
void TurnAboutUp(const T v[3], double angle, T out[3])
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    out[0] = static_cast<T>(v[0] * c - v[2] * s);
    out[1] = v[1];
    out[2] = static_cast<T>(v[0] * s + v[2] * c);
}

// The oriented box of `count` vertices of `stride` bytes (position first): the
// principal axes, normalised, with their lengths times `scale` as half extents. An
// axis too short to normalise stays as built, with extent 0.
void BoxOfPoints(const void *points, int stride, int count, float scale, t_obb *box);

// Grows the box [boxMin, boxMax] to take in the other one.
void UniteBoxes(float boxMin[3], float boxMax[3], const float otherMin[3], const float otherMax[3]);

// Where the ray origin + t v meets the triangle p0 p1 p2, as t. A triangle seen
// edge-on is never met; with `frontOnly`, neither is one whose corners run clockwise
// as the ray sees them (its back). An edge counts with a little tolerance.
bool RayMeetsTriangle(const float origin[3], const float v[3], const float p0[3], const float p1[3],
                      const float p2[3], bool frontOnly, float *t);
