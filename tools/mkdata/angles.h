#pragma once

// Half and whole turns in radians, as the floats the generators compute with.
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
