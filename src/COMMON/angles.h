#pragma once

// The circle constants in the float precision the program's angles are worked in.
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;  // a whole turn, in radians
constexpr float kRadiansPerDegree = kPi / 180.0f;
