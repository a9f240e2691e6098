/*
 * Provides 4 x 4 matrix helpers for vehicle frames. BuildAxleFrame makes an orthonormal frame on
 * an axle line, InvertMatrix inverts a matrix by cofactors, and MultiplyMatrix and TransformPoint
 * compose and apply matrices. A vehicle inverts its model axle frame once and multiplies each
 * world axle frame by that inverse.
 */
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"

#include "COMMON/basis.h"
#include "COMMON/vector3.h"

#include <cmath>

namespace {

// The 3 x 3 minor of the matrix without row r and column c.
float Minor(const float m[4][4], int r, int c)
{
    // Copies the nine entries outside row r and column c in order, then expands the 3 x 3
    // determinant along its first row.
    float sub[3][3];
    for (int i = 0, si = 0; i < 4; ++i) {
        if (i == r)
            continue;
        for (int j = 0, sj = 0; j < 4; ++j) {
            if (j == c)
                continue;
            sub[si][sj++] = m[i][j];
        }
        ++si;
    }
    return sub[0][0] * (sub[1][1] * sub[2][2] - sub[1][2] * sub[2][1]) -
           sub[0][1] * (sub[1][0] * sub[2][2] - sub[1][2] * sub[2][0]) +
           sub[0][2] * (sub[1][0] * sub[2][1] - sub[1][1] * sub[2][0]);
}

}  // namespace

void BuildAxleFrame(const float origin[3], const float direction[3], float frame[4][4])
{
    float forward[3] = {direction[0], direction[1], direction[2]};
    // A direction shorter than kShortestNormalised falls back to +z, so the columns stay
    // orthonormal and the frame stays invertible.
    if (std::sqrt(Dot3(forward, forward)) < kShortestNormalised) {
        forward[0] = forward[1] = 0.0f;
        forward[2] = 1.0f;
    }
    NormaliseIfLongEnough(forward);
    float u[3];
    float v[3];
    MakePerpendicularBasis(forward, u, v);
    // The columns u, v and forward form the rotation, the origin is the translation, and the
    // bottom row becomes 0 0 0 1.
    for (int k = 0; k < 3; ++k) {
        frame[k][0] = u[k];
        frame[k][1] = v[k];
        frame[k][2] = forward[k];
        frame[k][3] = origin[k];
        frame[3][k] = 0.0f;
    }
    frame[3][3] = 1.0f;
}

bool InvertMatrix(const float matrix[4][4], float inverse[4][4])
{
    float cofactor[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            cofactor[r][c] = ((r + c) % 2 ? -1.0f : 1.0f) * Minor(matrix, r, c);
    float determinant = 0.0f;
    for (int c = 0; c < 4; ++c)
        determinant += matrix[0][c] * cofactor[0][c];
    // Only an exact zero is refused; a nearly singular matrix still inverts.
    if (determinant == 0.0f)
        return false;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            inverse[r][c] = cofactor[c][r] / determinant;
    return true;
}

void MultiplyMatrix(const float a[4][4], const float b[4][4], float out[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + a[r][3] * b[3][c];
}

void TransformPoint(const float matrix[4][4], const float point[3], float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = matrix[r][0] * point[0] + matrix[r][1] * point[1] + matrix[r][2] * point[2] + matrix[r][3];
}

void SetIdentity(float matrix[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix[r][c] = r == c ? 1.0f : 0.0f;
}
