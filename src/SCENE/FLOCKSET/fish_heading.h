#pragma once

#include "COMMON/angles.h"

// Headings of the fish, radians in [0, 2 pi).

// The heading brought into [0, 2 pi) by whole turns.
float WrapHeading(float heading);
// The heading halfway between a and b the short way round, in [0, 2 pi).
float MiddleHeading(float a, float b);
