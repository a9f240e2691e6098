// The exact grid predicates at the edge of the 32-bit range, where every difference
// needs 33 bits and the in-circle determinant more than 128.

#include "triangulation/tri_predicates.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int32_t R = INT32_MAX;      // 2^31 - 1
constexpr int32_t LOW = INT32_MIN;    // -2^31

TEST(GridPredicates, InCircleOfFourPointsAtTheRangeEdge)
{
    // (R, 0), (0, R), (-R, 0) counter-clockwise; the fourth point on, in and out.
    t_grid_point a{R, 0}, b{0, R}, c{-R, 0};
    struct {
        t_grid_point p;
        int expected;
    } cases[] = {
        {{0, -R}, 0},       // co-circular
        {{0, -R + 1}, 1},   // one step in
        {{0, LOW}, -1},     // one step out
        {{1, -R}, -1},      // one step sideways: the circle curves away
        {{0, 0}, 1},        // the centre
        {{R, R}, -1},
    };
    for (const auto &c4 : cases)
        EXPECT_EQ(GridInCircle(a, b, c, c4.p), c4.expected) << c4.p.x << ", " << c4.p.y;
    // Each of the four may be the one tested, in any rotation of the other three.
    t_grid_point ring[4] = {{R, 0}, {0, R}, {-R, 0}, {0, -R}};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(GridInCircle(ring[k], ring[(k + 1) % 4], ring[(k + 2) % 4], ring[(k + 3) % 4]), 0);
    // Moving a vertex of the triangle instead: (R - 1, 0) shrinks the circle past (0, -R).
    EXPECT_EQ(GridInCircle({R - 1, 0}, b, c, {0, -R}), -1);
    // A circle that is not all 33-bit wide is decided the same way.
    EXPECT_EQ(GridInCircle({5, 0}, {0, 5}, {-5, 0}, {0, -5}), 0);
    EXPECT_EQ(GridInCircle({5, 0}, {0, 5}, {-5, 0}, {0, -4}), 1);
    EXPECT_EQ(GridInCircle({5, 0}, {0, 5}, {-5, 0}, {0, -6}), -1);
    EXPECT_EQ(GridInCircle({5, 0}, {0, 5}, {-5, 0}, {3, -4}), 0);
}

TEST(GridPredicates, OrientationAcrossTheWholeRange)
{
    t_grid_point a{LOW, LOW}, b{0, 0};
    EXPECT_EQ(GridOrient(a, b, {R, R}), 0);
    EXPECT_EQ(GridOrient(a, b, {R - 1, R}), 1);
    EXPECT_EQ(GridOrient(a, b, {R, R - 1}), -1);
    EXPECT_EQ(GridOrient({R, LOW}, {R, R}, {R - 1, 0}), 1);
    EXPECT_EQ(GridOrient({R, LOW}, {R, R}, {R, 0}), 0);
}

TEST(GridPredicates, NearLineAndSnapAtTheExtremes)
{
    t_grid_point a{LOW, LOW}, b{R, R};
    struct {
        t_grid_point a, b, c;
        bool near;
    } cases[] = {
        {a, b, {0, 0}, true},
        {a, b, {0, 1}, true},    // cross = 2^32 - 1, the largest allowed
        {a, b, {0, 2}, false},   // cross 2^33 - 2: a long line allows less than one step
        {{0, 0}, {10, 0}, {5, 1}, true},
        {{0, 0}, {10, 0}, {5, 2}, false},
        {{0, 0}, {1, 1}, {2, 0}, true},   // cross^2 = 4 = 2 |b - a|^2: the bound itself
        {{0, 0}, {1, 1}, {3, 0}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GridNearLine(c.a, c.b, c.c), c.near) << c.c.x << ", " << c.c.y;

    EXPECT_TRUE(GridSnaps({R, R}, {R - 2, R}));
    EXPECT_TRUE(GridSnaps({LOW, LOW}, {LOW + 1, LOW + 1}));
    EXPECT_FALSE(GridSnaps({LOW, LOW}, {LOW + 2, LOW + 1}));
    EXPECT_FALSE(GridSnaps({LOW, 0}, {R, 0}));
    EXPECT_FALSE(GridSnaps({LOW, LOW}, {R, R}));

    EXPECT_TRUE(GridBetween(a, b, {0, 0}));
    EXPECT_FALSE(GridBetween(a, b, {R, R}));
    EXPECT_FALSE(GridBetween({0, 0}, {10, 0}, {-1, 0}));
}

TEST(GridPredicates, IntersectionRoundsToTheNearestGridPoint)
{
    t_grid_point x{};
    ASSERT_TRUE(GridIntersection({LOW + 1, LOW + 1}, {R, R}, {LOW + 1, R}, {R, LOW + 1}, x));
    EXPECT_EQ(x.x, 0);
    EXPECT_EQ(x.y, 0);
    // (0, 0)-(3, 1) against x = 1: y = 1/3 rounds to 0; against x = 2: 2/3 rounds to 1.
    ASSERT_TRUE(GridIntersection({0, 0}, {3, 1}, {1, -5}, {1, 5}, x));
    EXPECT_EQ(x.y, 0);
    ASSERT_TRUE(GridIntersection({0, 0}, {3, 1}, {2, -5}, {2, 5}, x));
    EXPECT_EQ(x.y, 1);
    // Halves go away from zero.
    ASSERT_TRUE(GridIntersection({0, 0}, {2, -1}, {1, -5}, {1, 5}, x));
    EXPECT_EQ(x.y, -1);
    EXPECT_FALSE(GridIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}, x));
}

}  // namespace
