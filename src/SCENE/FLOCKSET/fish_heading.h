#pragma once

// Headings of the fish, radians in [0, 2 pi).

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;  // a whole turn

// The heading brought into [0, 2 pi) by whole turns.
float WrapHeading(float heading);
// The heading halfway between a and b the short way round, in [0, 2 pi).
float MiddleHeading(float a, float b);
