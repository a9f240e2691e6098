/*
 * Tests the oriented-box helpers: fitting a box to a strided point cloud (BuildOBB,
 * BuildOBBPlaced), the jacobi solver for symmetric 3x3 matrices, separating-axis overlap between
 * two boxes and between a segment and a box, the closest point of a box to a point, and the limits
 * of the FPU-precision save stack. A t_obb keeps, in each row, a unit axis followed by one centre
 * coordinate, and keeps half sizes in extent; MakeBox builds these for the table tests. The death
 * tests expect unbalanced pushes and pops to end the process with code 255.
 */
#include "COMMON/fpu_precision.h"
#include "COMMON/jacobi.h"
#include "COMMON/obb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Tolerance for the centre and axis lengths of the cube fit.
constexpr float kBoxTolerance = 1e-5f;

// A box from its centre, its three unit axes (rows) and half extents.
t_obb MakeBox(const float centre[3], const float axes[3][3], const float extent[3])
{
    t_obb box;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k)
            box.row[i][k] = axes[i][k];
        // Column 3 of row i holds centre component i, so the 3x4 rows are axis i followed by one
        // translation entry, the same layout as the placement matrices below.
        box.row[i][3] = centre[i];
        box.extent[i] = extent[i];
    }
    return box;
}

t_obb AxisAlignedBox(float cx, float cy, float cz, float e0, float e1, float e2)
{
    const float centre[3] = {cx, cy, cz};
    const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float extent[3] = {e0, e1, e2};
    return MakeBox(centre, axes, extent);
}

// A unit box turned about y by `angle`.
t_obb TurnedUnitBox(float cx, float cy, float cz, float angle)
{
    const float centre[3] = {cx, cy, cz};
    float c = std::cos(angle);
    float s = std::sin(angle);
    // The rows are the box axes; at 90 degrees c = 0 and s = 1, which gives A0 = (0, 0, 1) and A2
    // = (-1, 0, 0).
    const float axes[3][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
    const float extent[3] = {1, 1, 1};
    return MakeBox(centre, axes, extent);
}

float Length(const float v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

int NonNegativeCount(const float v[3])
{
    // Counts the components that are zero or positive; the sign rule checked below expects at
    // least two out of three.
    return (v[0] >= 0) + (v[1] >= 0) + (v[2] >= 0);
}

// Bits 0, 1 and 2 of the corner index pick the signs of x, y and z; index 5 (binary 101) gives
// (ex, -ey, ez).
std::vector<float> CornersOfBox(float ex, float ey, float ez)
{
    std::vector<float> corners;
    for (int i = 0; i < 8; ++i) {
        corners.push_back(i & 1 ? ex : -ex);
        corners.push_back(i & 2 ? ey : -ey);
        corners.push_back(i & 4 ? ez : -ez);
    }
    return corners;
}

TEST(BuildOBB, CubeCornersGiveUnitAxesAlongTheCoordinateAxes)
{
    std::vector<float> corners = CornersOfBox(1, 1, 1);
    float centre[3];
    float axes[3][3];
    // The stride is the byte step from one point to the next, here three packed floats, followed
    // by the point count of 8.
    ASSERT_EQ(BuildOBB(corners.data(), 3 * sizeof(float), 8, centre, axes), 1);
    bool coordinateAxisSeen[3] = {};
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(centre[j], 0.0f, kBoxTolerance);
        EXPECT_NEAR(Length(axes[j]), 1.0f, kBoxTolerance);
        EXPECT_GE(NonNegativeCount(axes[j]), 2);
        for (int k = 0; k < 3; ++k) {
            // A component bigger than 0.5 marks the coordinate axis that this built axis lies
            // along; the test only asks that all three coordinate axes are covered, not in which
            // order.
            if (std::fabs(axes[j][k]) > 0.5f)
                coordinateAxisSeen[k] = true;
        }
    }
    EXPECT_TRUE(coordinateAxisSeen[0] && coordinateAxisSeen[1] && coordinateAxisSeen[2]);
}

TEST(BuildOBB, PlacedStridedCloudFollowsThePlacement)
{
    // Vertex records of 20 bytes (position, then a texture pair) at the corners of a
    // 2 x 4 x 6 box, turned 30 degrees about y and moved to (10, 20, 30).
    std::vector<float> corners = CornersOfBox(1, 2, 3);
    std::vector<float> records;
    for (int i = 0; i < 8; ++i) {
        records.insert(records.end(), corners.begin() + 3 * i, corners.begin() + 3 * i + 3);
        // The texture pair holds huge values, so reading them as position data would throw the box
        // far off; only a correct 20-byte stride keeps them out.
        records.push_back(-1e30f);
        records.push_back(1e30f);
    }
    float c = std::cos(0.5235988f);
    float s = std::sin(0.5235988f);
    // Placement rows are rotation rows followed by a translation, so a local point p goes to R p +
    // t and the centre of the corners lands at (10, 20, 30).
    const float placement[3][4] = {{c, 0, -s, 10}, {0, 1, 0, 20}, {s, 0, c, 30}};
    float centre[3];
    float axes[3][3];
    ASSERT_EQ(BuildOBBPlaced(records.data(), 5 * sizeof(float), 8, placement, centre, axes), 1);

    EXPECT_NEAR(centre[0], 10.0f, 1e-4f);
    EXPECT_NEAR(centre[1], 20.0f, 1e-4f);
    EXPECT_NEAR(centre[2], 30.0f, 1e-4f);
    // Each placed local axis matches one built axis, up to sign, with its half extent.
    const float localAxes[3][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
    const float halfExtents[3] = {1, 2, 3};
    for (int local = 0; local < 3; ++local) {
        int matches = 0;
        for (int j = 0; j < 3; ++j) {
            // localAxes are the columns of the placement rotation, the directions the local axes
            // take. Built axes have their half extent as their length, so a dot product equal to
            // plus or minus the half extent, together with a matching length, means the two are
            // parallel; for example local axis 2 matches the built axis of length 3.
            float along = axes[j][0] * localAxes[local][0] + axes[j][1] * localAxes[local][1] +
                          axes[j][2] * localAxes[local][2];
            if (std::fabs(std::fabs(along) - halfExtents[local]) < 1e-3f && std::fabs(Length(axes[j]) - halfExtents[local]) < 1e-3f)
                ++matches;
        }
        EXPECT_EQ(matches, 1) << "local axis " << local;
    }
}

TEST(BuildOBB, NoPointsGiveAZeroBoxAtThePlacementOrigin)
{
    const float placement[3][4] = {{0, 0, 1, 5}, {0, 1, 0, 6}, {-1, 0, 0, 7}};
    // The centre starts at 99 so the test can see that the call overwrites it.
    float centre[3] = {99, 99, 99};
    float axes[3][3];
    // A null vertex pointer with a count of 0 is accepted: the box collapses to the placement
    // translation, its axes have length zero, and the call still returns 1.
    EXPECT_EQ(BuildOBBPlaced(nullptr, 12, 0, placement, centre, axes), 1);
    EXPECT_EQ(centre[0], 5.0f);
    EXPECT_EQ(centre[1], 6.0f);
    EXPECT_EQ(centre[2], 7.0f);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(Length(axes[j]), 0.0f);
}

TEST(Jacobi, DiagonalMatrixGivesItsDiagonalAndTheIdentity)
{
    const double matrix[3][3] = {{3, 0, 0}, {0, -2, 0}, {0, 0, 7}};
    double values[3];
    double vectors[3][3];
    ASSERT_EQ(jacobi(matrix, values, vectors), 1);
    for (int i = 0; i < 3; ++i) {
        // This checks exact equality: for a matrix that is already diagonal, the values come back
        // in diagonal order and unsorted (-2 stays in the middle), and the vectors come back as
        // the identity.
        EXPECT_EQ(values[i], matrix[i][i]);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(vectors[i][j], i == j ? 1.0 : 0.0);
    }
}

TEST(Jacobi, SymmetricMatrixGivesEigenpairsWithTheSignRule)
{
    const double matrix[3][3] = {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}};
    double values[3];
    double vectors[3][3];
    ASSERT_EQ(jacobi(matrix, values, vectors), 1);
    EXPECT_NEAR(values[0] + values[1] + values[2], 12.0, 1e-9);  // the trace
    for (int j = 0; j < 3; ++j) {
        double length = 0;
        int nonNegative = 0;
        for (int k = 0; k < 3; ++k) {
            // Eigenvectors are the columns of vectors: av is row k of the matrix times column j,
            // and it must equal values[j] times component k of that column.
            double av = matrix[k][0] * vectors[0][j] + matrix[k][1] * vectors[1][j] + matrix[k][2] * vectors[2][j];
            EXPECT_NEAR(av, values[j] * vectors[k][j], 1e-9) << "column " << j;
            length += vectors[k][j] * vectors[k][j];
            nonNegative += vectors[k][j] >= 0;
        }
        EXPECT_NEAR(length, 1.0, 1e-12);
        // Sign rule: each eigenvector has at least two components that are zero or positive, which
        // settles the choice between v and -v.
        EXPECT_GE(nonNegative, 2) << "column " << j;
    }
}

TEST(OBBOverlap, SeparatingAxisTable)
{
    const float origin[3] = {0, 0, 0};
    const float pulledBack[3] = {-1, 0, 0};
    // Box a is never displaced; b is moved by pb scaled by t. With pb = (-1, 0, 0) and t = 0.5, a
    // gap of 2.1 becomes 1.6, which is under the 2 that two unit half extents span, so the boxes
    // overlap; with t = 0, pb has no effect.
    struct Case {
        const char *what;
        t_obb b;
        const float *pb;
        float t;
        int expected;
    } cases[] = {
        {"identical boxes", AxisAlignedBox(0, 0, 0, 1, 1, 1), origin, 0, 1},
        {"2.1 apart along A0", AxisAlignedBox(2.1f, 0, 0, 1, 1, 1), origin, 0, 0},
        {"1.9 apart along A0", AxisAlignedBox(1.9f, 0, 0, 1, 1, 1), origin, 0, 1},
        {"2.1 apart along A2", AxisAlignedBox(0, 0, -2.1f, 1, 1, 1), origin, 0, 0},
        {"turned 45 degrees, corner reaches in", TurnedUnitBox(2.3f, 0, 0, 0.7853982f), origin, 0, 1},
        {"turned 45 degrees, corner short", TurnedUnitBox(2.5f, 0, 0, 0.7853982f), origin, 0, 0},
        {"2.1 apart, displaced back by t = 0.5", AxisAlignedBox(2.1f, 0, 0, 1, 1, 1), pulledBack, 0.5f, 1},
        {"2.1 apart, displacement with t = 0", AxisAlignedBox(2.1f, 0, 0, 1, 1, 1), pulledBack, 0, 0},
    };
    t_obb a = AxisAlignedBox(0, 0, 0, 1, 1, 1);
    // Two boxes overlap on an axis when their centre distance is at most the sum of their
    // projected half sizes. Along x the axis-aligned cases give 2, so 1.9 overlaps and 2.1 does
    // not. A box turned 45 degrees projects to cos 45 + sin 45 = 1.414, for a total of 2.414, so
    // 2.3 reaches in and 2.5 falls short.
    for (const Case &c : cases) {
        EXPECT_EQ(OBBOverlap(&a, origin, &c.b, c.pb, c.t), c.expected) << c.what;
        // The test is symmetric when nothing is displaced.
        if (c.t == 0) {
            EXPECT_EQ(OBBOverlap(&c.b, origin, &a, origin, 0), c.expected) << c.what << " (swapped)";
        }
    }
}

TEST(OBBOverlap, SkewEdgesAreSeparatedOnlyByTheirCrossAxis)
{
    // A: a unit box turned 45 degrees about z, so its top edge runs along z at
    // y = sqrt 2. B: a unit box turned 45 degrees about x, its bottom edge along x.
    // Every face axis overlaps; only A2 x B0 (the y axis) sees the gap between the edges.
    float c = std::cos(0.7853982f);
    float s = std::sin(0.7853982f);
    const float origin[3] = {0, 0, 0};
    const float extent[3] = {1, 1, 1};
    const float aAxes[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    const float bAxes[3][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
    t_obb a = MakeBox(origin, aAxes, extent);
    for (float gap : {0.1f, -0.1f}) {
        // Each edge sits sqrt 2 from its box centre along y, so centres 2 sqrt 2 apart make the
        // edges just touch; the gap then adds 0.1 of clearance or 0.1 of overlap.
        const float bCentre[3] = {0, 2 * std::sqrt(2.0f) + gap, 0};
        t_obb b = MakeBox(bCentre, bAxes, extent);
        EXPECT_EQ(OBBOverlap(&a, origin, &b, origin, 0), gap < 0 ? 1 : 0) << "gap " << gap;
    }
}

TEST(SegmentOBBOverlap, SegmentTable)
{
    t_obb box = AxisAlignedBox(0, 0, 0, 1, 1, 1);
    struct Case {
        const char *what;
        float start[3];
        // The vector runs from start to the end point and is not a unit direction: (-3, 0, 0) plus
        // (1.9, 0, 0) ends at x = -1.1, which is 0.1 short of the face at -1.
        float vector[3];
        int expected;
    } cases[] = {
        {"through the centre", {-3, 0, 0}, {6, 0, 0}, 1},
        {"inside", {-0.5f, 0, 0}, {0.5f, 0.5f, 0}, 1},
        {"stops short of a face", {-3, 0, 0}, {1.9f, 0, 0}, 0},
        {"passes above", {-3, 1.5f, 0}, {6, 0, 0}, 0},
        {"cuts a corner", {-0.5f, 2.3f, 0}, {3.2f, -3.2f, 0}, 1},
        // x + y = 2.2 beside the corner (1, 1): every box axis overlaps, w x A2 rejects.
        {"beside a corner", {-0.5f, 2.7f, 0}, {3.2f, -3.2f, 0}, 0},
    };
    // The diagonal cases lie on x + y = 1.8 and x + y = 2.2, while the corner (1, 1) has x + y =
    // 2, so only the first enters the box.
    for (const Case &c : cases)
        EXPECT_EQ(SegmentOBBOverlap(c.start, c.vector, &box), c.expected) << c.what;
}

TEST(PointToOBBLocal, DistanceAndClosestPointTable)
{
    // A box at (10, 0, 0) turned 90 degrees about y: A0 points along -z... (c, 0, s) with s = 1.
    t_obb box = TurnedUnitBox(10, 0, 0, 1.5707964f);
    // A half extent of 2 along A1 keeps the inside point at y = 1.5 inside, and makes the corner
    // case clamp y to 2.
    box.extent[1] = 2;
    struct Case {
        const char *what;
        float point[3];
        float squared;
        float local[3];
    } cases[] = {
        {"centre", {10, 0, 0}, 0, {0, 0, 0}},
        {"inside", {10, 1.5f, 0.5f}, 0, {0.5f, 1.5f, 0}},
        {"3 out along A0", {10, 0, 3}, 4, {1, 0, 0}},
        {"beyond a corner", {12, 5, -3}, 4 + 9 + 1, {-1, 2, -1}},
    };
    // The function returns the squared distance and writes the closest point in box coordinates.
    // For (12, 5, -3) the offset (2, 5, -3) projects to -3, 5 and -2 on A0, A1 and A2. Clamping
    // gives (-1, 2, -1), which leaves 2, 3 and 1 outside, so the squared distance is 4 + 9 + 1.
    for (const Case &c : cases) {
        float local[3];
        EXPECT_NEAR(PointToOBBLocal(c.point, &box, local), c.squared, 1e-4f) << c.what;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(local[k], c.local[k], 1e-5f) << c.what << " component " << k;
    }
}

TEST(FPUPrecision, ThirtyTwoNestedSavesAreAllowed)
{
    // The save stack holds 32 entries, so 32 pushes, each followed by a set, and then 32 pops must
    // pass without an assertion.
    for (int i = 0; i < 32; ++i) {
        PushFPUPrecision();
        SetFPUPrecisionBits();
    }
    for (int i = 0; i < 32; ++i)
        PopFPUPrecision();
}

TEST(FPUPrecisionDeathTest, ThirtyThirdPushIsAnAssertionFailure)
{
    // The 33rd push overflows the stack and must go through the assertion path, which exits with
    // code 255.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 33; ++i)
                PushFPUPrecision();
        },
        ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST(FPUPrecisionDeathTest, PopWithNothingSavedIsAnAssertionFailure)
{
    EXPECT_EXIT(PopFPUPrecision(), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST(FPUPrecisionDeathTest, BoxBuilderLeavesTheStackBalanced)
{
    std::vector<float> corners = CornersOfBox(1, 2, 3);
    float centre[3];
    float axes[3][3];
    // BuildOBB must pop everything it pushes; the stack is then empty, so the extra pop fails its
    // assertion, and that expected death shows the builder stayed balanced.
    EXPECT_EXIT(
        {
            BuildOBB(corners.data(), 12, 8, centre, axes);
            PopFPUPrecision();
        },
        ::testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
