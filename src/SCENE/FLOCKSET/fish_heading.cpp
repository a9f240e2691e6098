// Headings of the fish.

#include "SCENE/FLOCKSET/fish_heading.h"

#include <cmath>

float WrapHeading(float heading)
{
    heading = std::fmod(heading, kTwoPi);
    if (heading < 0.0f)
        heading += kTwoPi;
    // A tiny negative heading rounds up to a whole turn.
    return heading < kTwoPi ? heading : 0.0f;
}

float MiddleHeading(float a, float b)
{
    float middle = (a + b) / 2.0f;
    if (std::fabs(a - b) > kPi)
        middle -= kPi;
    return WrapHeading(middle);
}
