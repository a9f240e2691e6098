#pragma once

#include <cmath>

// The few operations on 3-float vectors (x, y, z) that the bounding boxes, the basis
// builder and the railway share; vectors are plain arrays as they are stored.

inline float Dot3(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// out = a x b; out may not alias a or b.
inline void Cross3(float out[3], const float a[3], const float b[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The length below which the engine leaves a vector as it is instead of normalising it.
constexpr float kShortestNormalised = 0.00001f;

// Scales v to unit length unless it is shorter than kShortestNormalised.
inline void NormaliseIfLongEnough(float v[3])
{
    float length = std::sqrt(Dot3(v, v));
    if (length >= kShortestNormalised) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}
