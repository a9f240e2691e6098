#pragma once

// Two unit vectors u and v perpendicular to `direction` and to each other, used to
// build a vehicle's frame from its axle line. The auxiliary axis is up (0, 1, 0), or
// x (1, 0, 0) when the direction is nearly vertical (|x| and |z| below 0.001);
// u = auxiliary x direction, v = direction x u. A vector shorter than 0.00001 is
// left as computed (a zero direction gives zero vectors).
void MakePerpendicularBasis(const float direction[3], float u[3], float v[3]);
