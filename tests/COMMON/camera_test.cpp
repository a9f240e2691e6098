/*
 * Exercises CCamera: its defaults, the orientation LookAt builds, the view and inverse view
 * matrices, frustum planes and Copy. Matrices are read as row-major 4x4 float arrays, row r in
 * elements 4r to 4r + 3 with the translation in the last column. The orientation is read as three
 * rows of three: right, up and direction. Helpers compare elements within kTolerance, multiply 4x4
 * matrices and give a point's signed distance from a plane stored as (a, b, c, d).
 */
#include "COMMON/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kTolerance = 1e-5f;

void ExpectMatrixNear(const float actual[16], const float expected[16])
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << "element " << i;
}

// Row-major product a * b; out must not alias a or b, since it is written while they are still
// read.
void Multiply(const float a[16], const float b[16], float out[16])
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[row * 4 + k] * b[k * 4 + column];
            out[row * 4 + column] = sum;
        }
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Positive on the side (a, b, c) points to; this is a true distance only when (a, b, c) has length
// 1.
float PlaneDistance(const float plane[4], const float p[3])
{
    return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
}

TEST(Camera, NewCameraHasTheIdentityViewAndItsDefaults)
{
    CCamera camera;
    float view[16];
    camera.GetViewMatrix(view);
    ExpectMatrixNear(view, kIdentity);
    EXPECT_EQ(camera.GetFovX(), 90.0f);
    EXPECT_EQ(camera.GetFovY(), 90.0f);
    EXPECT_EQ(camera.GetScale(), 1.0f);
    EXPECT_EQ(camera.GetRoll(), 0.0f);
}

TEST(Camera, LookAtBuildsAnOrthonormalLeftHandedBasis)
{
    const struct {
        float eye[3];
        float target[3];
    } cases[] = {
        {{0, 0, 0}, {0, 0, 5}},       // along +z: the identity
        {{0, 10, 0}, {0, 0, 0}},      // straight down: the reference up switches to z
        {{0, 0, 0}, {0, 7, 0}},       // straight up
        {{3, 4, -2}, {-5, 1, 8}},
        {{100, 50, 100}, {0, 0, 0}},
        {{5, 0, 0}, {5, 0, 10}},      // displaced along its right axis only
    };
    for (const auto &c : cases) {
        CCamera camera;
        camera.LookAt(c.eye, c.target, 0.25f);
        float m[9];
        camera.GetOrientation(m);
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                // The dot product of rows a and b: 1 on the diagonal and 0 elsewhere means the
                // rows are orthonormal.
                float dot = m[a * 3] * m[b * 3] + m[a * 3 + 1] * m[b * 3 + 1] + m[a * 3 + 2] * m[b * 3 + 2];
                EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, kTolerance) << "rows " << a << ", " << b;
            }
        // Left-handed: right x up = direction.
        float cross[3] = {m[1] * m[5] - m[2] * m[4], m[2] * m[3] - m[0] * m[5], m[0] * m[4] - m[1] * m[3]};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(cross[i], m[6 + i], kTolerance);
        EXPECT_EQ(camera.GetRoll(), 0.25f);

        // The view matrix takes the target onto the +z axis.
        float view[16];
        camera.GetViewMatrix(view);
        // Only rows 0 and 1 are checked: a zero view-space x and y put the target on the +z axis,
        // while row 2 would give its distance ahead.
        for (int row = 0; row < 2; ++row) {
            const float *r = &view[row * 4];
            EXPECT_NEAR(r[0] * c.target[0] + r[1] * c.target[1] + r[2] * c.target[2] + r[3], 0.0f, 1e-4f);
        }

        // And the inverse undoes it.
        float inverse[16];
        camera.GetInverseViewMatrix(inverse);
        float product[16];
        // Inverse times view must give the identity to within kTolerance.
        Multiply(inverse, view, product);
        ExpectMatrixNear(product, kIdentity);
    }

    // From the origin toward +z with no roll, LookAt gives the same identity view as a new camera.
    CCamera straight;
    const float origin[3] = {0, 0, 0}, ahead[3] = {0, 0, 5};
    straight.LookAt(origin, ahead, 0.0f);
    float view[16];
    straight.GetViewMatrix(view);
    ExpectMatrixNear(view, kIdentity);
}

TEST(Camera, InverseOfADegenerateViewWritesNothing)
{
    CCamera camera;
    const float position[3] = {1, 2, 3};
    const float zero[9] = {};
    // An all-zero orientation makes the view singular; the test shows the inverse call then leaves
    // its output untouched, every element still holding the 42 fill.
    camera.Set(position, zero);
    float inverse[16];
    for (float &value : inverse)
        value = 42.0f;
    camera.GetInverseViewMatrix(inverse);
    for (float value : inverse)
        EXPECT_EQ(value, 42.0f);
}

TEST(Camera, FrustumPlanesHaveTheInsideOnTheirPositiveSide)
{
    CCamera camera;
    const float eye[3] = {10, 20, 30}, target[3] = {10, 20, 130};
    camera.LookAt(eye, target, 0.0f);

    float planes[6][4];
    for (auto &plane : planes)
        for (float &value : plane)
            value = 42.0f;
    // With negative near and far distances, entries 4 and 5 keep the fill, so only the four side
    // planes are written.
    camera.GetFrustumPlanes(-1.0f, -1.0f, planes);
    EXPECT_EQ(planes[4][0], 42.0f) << "no near plane without a near distance";
    EXPECT_EQ(planes[5][0], 42.0f);

    camera.GetFrustumPlanes(1.0f, 1000.0f, planes);
    // 70 ahead of the eye, 2 right and 1 up; a 90-degree view spans 70 to each side at that depth.
    const float inside[3] = {12, 21, 100};
    const float outside[][3] = {
        {10, 20, 29},     // behind the eye: before the near plane
        {10, 20, 2000},   // beyond the far plane
        {200, 20, 100},   // right of the 90-degree view
        {-200, 20, 100},  // left
        {10, 200, 100},   // above
        {10, -200, 100},  // below
    };
    for (const auto &plane : planes)
        EXPECT_GT(PlaneDistance(plane, inside), 0.0f);
    // A point counts as outside when at least one plane gives it a negative distance.
    for (const auto &point : outside) {
        bool rejected = false;
        for (const auto &plane : planes)
            rejected = rejected || PlaneDistance(plane, point) < 0.0f;
        EXPECT_TRUE(rejected) << point[0] << ", " << point[1] << ", " << point[2];
    }
    // The side planes pass through the eye; the near plane lies 1 ahead of it.
    for (int side = 0; side < 4; ++side)
        EXPECT_NEAR(PlaneDistance(planes[side], eye), 0.0f, 1e-3f);
    // The near plane faces forward 1 ahead of the eye, which leaves the eye 1 behind it.
    EXPECT_NEAR(PlaneDistance(planes[4], eye), -1.0f, 1e-4f);
}

TEST(Camera, EyeOnTheTargetStillGivesFinitePlanes)
{
    CCamera camera;
    const float eye[3] = {3, 4, 5};
    // Eye and target coincide, so the look direction has zero length; only finite plane values are
    // required.
    camera.LookAt(eye, eye, 0.0f);
    float planes[6][4];
    camera.GetFrustumPlanes(1.0f, 100.0f, planes);
    for (const auto &plane : planes)
        for (float value : plane)
            EXPECT_TRUE(std::isfinite(value));
}

TEST(Camera, CopyTakesEveryValue)
{
    CCamera source;
    const float eye[3] = {1, 2, 3}, target[3] = {4, 0, 9};
    source.LookAt(eye, target, 0.5f);
    source.SetFovX(60.0f);
    source.SetFovY(45.0f);
    source.SetScale(2.5f);

    CCamera copy;
    // Copy writes every value into the camera it is given.
    source.Copy(&copy);
    float a[16], b[16];
    source.GetViewMatrix(a);
    copy.GetViewMatrix(b);
    ExpectMatrixNear(b, a);
    EXPECT_EQ(copy.GetFovX(), 60.0f);
    EXPECT_EQ(copy.GetFovY(), 45.0f);
    EXPECT_EQ(copy.GetScale(), 2.5f);
    EXPECT_EQ(copy.GetRoll(), 0.5f);
    double position[3];
    // The position is read back as doubles, and its z of 3 comes back exactly.
    copy.GetPositionD(position);
    EXPECT_EQ(position[2], 3.0);
}

}  // namespace
