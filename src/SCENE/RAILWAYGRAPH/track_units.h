#pragma once

#include <cstdint>

// The railway's measures. Tracks are measured in length units; sections and their
// intervals count them in whole thousandths (32-bit), cut towards zero. Catalogue
// lengths are floats and track lengths doubles, and each is scaled in its own
// precision: the products round differently, and the thousandth a vehicle or a piece
// ends on, so where trains stand and whether they meet, depends on which.
constexpr float kFloatThousandths = 1000.0f;
constexpr double kDoubleThousandths = 1000.0;

// Speeds and moves are in distance units of ten length units.
constexpr float kLengthUnitsPerDistanceUnit = 10.0f;

// A catalogue length (a train's, a vehicle's, an axle's place) in thousandths.
inline int32_t FloatThousandths(float length)
{
    return static_cast<int32_t>(length * kFloatThousandths);
}

// A track length in thousandths.
inline int32_t DoubleThousandths(double length)
{
    return static_cast<int32_t>(length * kDoubleThousandths);
}
