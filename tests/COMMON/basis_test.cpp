/*
 * Checks MakePerpendicularBasis, which fills two vectors u and v from a unit direction d. The
 * first test checks, for a spread of normalised directions, that u, v and d are unit length,
 * mutually perpendicular and right-handed (u x v = d). The second pins exact u and v for vertical
 * and nearly vertical directions, where the auxiliary axis changes from up to x.
 */
#include "COMMON/basis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Scales in place to unit length; every vector passed in here is non-zero.
void Normalise(float v[3])
{
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int k = 0; k < 3; ++k)
        v[k] /= length;
}

float Dot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

TEST(MakePerpendicularBasis, GivesARightHandedOrthonormalFrame)
{
    float directions[][3] = {
        {1, 0, 0},       {0, 0, 1},         {0, 0, -1},     {0.6f, 0, 0.8f},   {1, 2, 3},   {-3, -1, 2},
        {0, 1, 0},       {0, -1, 0},        {0.0005f, 1, 0.0009f},  // nearly vertical: x is the auxiliary axis
        {0.002f, 1, 0},  // just outside the switch: up is still the auxiliary axis
    };
    for (float *d : directions) {
        // Normalised first because u x v can equal d only when d has length 1.
        Normalise(d);
        float u[3];
        float v[3];
        MakePerpendicularBasis(d, u, v);
        EXPECT_NEAR(Dot(u, u), 1.0f, 1e-5f);
        EXPECT_NEAR(Dot(v, v), 1.0f, 1e-5f);
        EXPECT_NEAR(Dot(u, v), 0.0f, 1e-5f);
        EXPECT_NEAR(Dot(u, d), 0.0f, 1e-5f);
        EXPECT_NEAR(Dot(v, d), 0.0f, 1e-5f);
        // u x v = d
        EXPECT_NEAR(u[1] * v[2] - u[2] * v[1], d[0], 1e-5f);
        EXPECT_NEAR(u[2] * v[0] - u[0] * v[2], d[1], 1e-5f);
        EXPECT_NEAR(u[0] * v[1] - u[1] * v[0], d[2], 1e-5f);
    }
}

TEST(MakePerpendicularBasis, AuxiliaryAxisSwitchesToXWhenNearlyVertical)
{
    struct Case {
        float direction[3];
        float u[3];
        float v[3];
    } cases[] = {
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},    // x x d
        {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
        {{0.002f, 1, 0}, {0, 0, -1}, {-1, 0.002f, 0}},  // up x d, then d x u
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   // up x d
    };
    for (const Case &c : cases) {
        // These directions are used as listed; {0.002, 1, 0} is within about 2e-6 of unit length.
        float d[3] = {c.direction[0], c.direction[1], c.direction[2]};
        float expectedV[3] = {c.v[0], c.v[1], c.v[2]};
        // The expected v values are listed unscaled, such as {-1, 0.002, 0}, so they are brought
        // to unit length here; the expected u values are already unit.
        Normalise(expectedV);
        float u[3];
        float v[3];
        MakePerpendicularBasis(d, u, v);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(u[k], c.u[k], 1e-5f);
            EXPECT_NEAR(v[k], expectedV[k], 1e-5f);
        }
    }
}

}  // namespace
