// Headings of the fish.

#include "SCENE/FLOCKSET/fish_heading.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFullTurn = 2.0f * kPi;

}  // namespace

float WrapHeading(float heading)
{
    heading = std::fmod(heading, kFullTurn);
    if (heading < 0.0f)
        heading += kFullTurn;
    // A tiny negative heading rounds up to a whole turn.
    return heading < kFullTurn ? heading : 0.0f;
}

float MiddleHeading(float a, float b)
{
    float middle = (a + b) / 2.0f;
    if (std::fabs(a - b) > kPi)
        middle -= kPi;
    return WrapHeading(middle);
}
