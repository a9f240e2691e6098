/*
 * Builds the 4x4 model matrices the object editor uses: IdentityAt makes a pure translation,
 * TurnAboutVertical rotates a matrix about y, and VaryTree combines the two with three random
 * draws.
 */
#include "EDITOR/object_placement.h"

#include "COMMON/angles.h"

#include "platform/win/crt_rand.h"

#include <cmath>

namespace {

// How much a tree's size may vary about 1: across (x and z) and upwards.
constexpr float kTreeWidthVariation = 0.2f;
constexpr float kTreeHeightVariation = 0.5f;

}  // namespace

void TurnAboutVertical(const float from[4][4], float angle, float to[4][4])
{
    const float c = std::cos(angle), s = std::sin(angle);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            to[row][column] = from[row][column];
    // Only rows 0 and 2 of the 3x3 part mix, so the y row and the position column stay as copied;
    // angle 0 gives c = 1 and s = 0, an exact copy.
    for (int column = 0; column < 3; ++column) {
        to[0][column] = c * from[0][column] + s * from[2][column];
        to[2][column] = -s * from[0][column] + c * from[2][column];
    }
}

void IdentityAt(float x, float y, float z, float matrix[4][4])
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            matrix[row][column] = row == column ? 1.0f : 0.0f;
    matrix[0][3] = x;
    matrix[1][3] = y;
    matrix[2][3] = z;
}

void VaryTree(float matrix[4][4])
{
    // A draw of 0.25 gives a width of 1 + 0.2 * (0.5 - 0.25) = 1.05.
    const float width = 1.0f + kTreeWidthVariation * (0.5f - platform::CrtRandUnit());
    const float height = 1.0f + kTreeHeightVariation * (0.5f - platform::CrtRandUnit());
    const float heading = platform::CrtRandUnit() * kPi;
    float scaled[4][4];
    // Rebuilt from identity at the current position, so any earlier rotation or scale in the
    // matrix is dropped.
    IdentityAt(matrix[0][3], matrix[1][3], matrix[2][3], scaled);
    scaled[0][0] = width;
    scaled[1][1] = height;
    scaled[2][2] = width;
    TurnAboutVertical(scaled, heading, matrix);
}

