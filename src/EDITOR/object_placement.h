#pragma once

// The matrices the object editor gives models (rows are x, y, z and w; the position
// is the last column).

// The rotation part of the matrix turned by the angle about the vertical axis through
// its position; the position is kept.
void TurnAboutVertical(const float from[4][4], float angle, float to[4][4]);
// No rotation, at (x, y, z).
void IdentityAt(float x, float y, float z, float matrix[4][4]);
// A tree differs from its kind by a little in width and height and stands at any
// heading: three draws of the program's generator scale the unrotated matrix across
// by 0.9 to 1.1, upwards by 0.75 to 1.25, and turn it by 0 to pi.
void VaryTree(float matrix[4][4]);
