/*
 * Checks BuildTrackLayout, which turns a kind and up to five numbers into a layout of ends and
 * routes, and IsTrackLayoutValid, which judges the result. kEveryKind holds cases for every kind,
 * with negative radii and steep angles added as extra cases. The first test proves the table
 * covers every kind, and the end and route counts are checked on the same table. route_walk
 * follows a route from its first end so its arrival can be compared with the second end's position
 * and direction. Other tests read fixed lengths, centre and model offsets, mirror symmetry and the
 * limits of validity.
 */
#include "SCENE/RAILWAYGRAPH/route_walk.h"
#include "SCENE/RAILWAYGRAPH/track_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kDegree = 3.141592653589793 / 180.0;

struct t_layout_case {
    const char *what;
    t_track_params params;
};

// What each number means depends on the kind, and unused trailing ones are zero. The cases pass a
// curve as radius then angle, and a curved point as angle then radius for its first route.
t_track_params Params(int32_t kind, double p1 = 0, double p2 = 0, double p3 = 0, double p4 = 0, double p5 = 0)
{
    return {kind, {p1, p2, p3, p4, p5}};
}

t_track_layout Build(const t_track_params &params)
{
    t_track_layout layout;
    BuildTrackLayout(params, &layout);
    return layout;
}

// Double slips are let off the exact-arrival check because their slip curves arrive turned, as the
// double slip test below works out.
bool IsDoubleSlip(int32_t kind)
{
    return kind == TRACK_DOUBLE_SLIP_LEFT || kind == TRACK_DOUBLE_SLIP_RIGHT;
}

const t_layout_case kEveryKind[] = {
    {"straight", Params(TRACK_STRAIGHT, 87)},
    {"curved right", Params(TRACK_CURVED, 261, 30 * kDegree)},
    {"curved left (negative radius)", Params(TRACK_CURVED, -261, 30 * kDegree)},
    {"curved quarter circle", Params(TRACK_CURVED, 87, 90 * kDegree)},
    {"single point left", Params(TRACK_SINGLE_POINT_LEFT, 87, 30 * kDegree, 261)},
    {"single point left, negative radius", Params(TRACK_SINGLE_POINT_LEFT, 87, 30 * kDegree, -261)},
    {"single point right", Params(TRACK_SINGLE_POINT_RIGHT, 87, 30 * kDegree, 261)},
    {"single point right, negative radius", Params(TRACK_SINGLE_POINT_RIGHT, 87, 30 * kDegree, -261)},
    {"crossing", Params(TRACK_CROSSING, 87, 30 * kDegree)},
    {"crossing, steep", Params(TRACK_CROSSING, 87, 75 * kDegree)},
    {"crossing left", Params(TRACK_CROSSING_LEFT, 87, 30 * kDegree)},
    {"crossing right", Params(TRACK_CROSSING_RIGHT, 87, 30 * kDegree)},
    {"double slip left", Params(TRACK_DOUBLE_SLIP_LEFT, 87, 30 * kDegree, 261)},
    {"double slip right", Params(TRACK_DOUBLE_SLIP_RIGHT, 87, 30 * kDegree, 261)},
    {"curved point left", Params(TRACK_CURVED_POINT_LEFT, 30 * kDegree, 261, 22.5 * kDegree, 365.4)},
    {"curved point left, negative radii", Params(TRACK_CURVED_POINT_LEFT, 30 * kDegree, -261, 22.5 * kDegree, -365.4)},
    {"curved point right", Params(TRACK_CURVED_POINT_RIGHT, 30 * kDegree, 261, 22.5 * kDegree, 365.4)},
    {"curved point right, negative radii",
     Params(TRACK_CURVED_POINT_RIGHT, 30 * kDegree, -261, 22.5 * kDegree, -365.4)},
    {"Y point", Params(TRACK_Y_POINT, 30 * kDegree, 261, 20 * kDegree, 300)},
    {"Y point, negative radii", Params(TRACK_Y_POINT, 30 * kDegree, -261, 20 * kDegree, -300)},
    {"three-way point", Params(TRACK_THREE_WAY_POINT, 87, 30 * kDegree, 261, 20 * kDegree, 300)},
    {"three-way point, negative radii", Params(TRACK_THREE_WAY_POINT, 87, 30 * kDegree, -261, 20 * kDegree, -300)},
    {"bridge", Params(TRACK_BRIDGE_STRAIGHT)},
    {"tunnel", Params(TRACK_TUNNEL_STRAIGHT)},
    {"semaphore", Params(TRACK_SEMAPHORE_STRAIGHT, 87)},
    {"expandable", Params(TRACK_EXPANDABLE)},
};

TEST(TrackLayout, EveryRouteOfEveryKindClosesOnItsSecondEnd)
{
    // Indexed by kind, so kinds must run from 0 to TRACK_KIND_COUNT-1. Any kind missing from
    // kEveryKind fails the second loop.
    bool kindSeen[TRACK_KIND_COUNT] = {};
    for (const t_layout_case &c : kEveryKind) {
        t_track_layout layout = Build(c.params);
        kindSeen[c.params.kind] = true;
        // The third argument tells the walker to allow the double slips' turned arrival.
        route_walk::ExpectRoutesClose(layout, c.what, IsDoubleSlip(c.params.kind));
        EXPECT_TRUE(IsTrackLayoutValid(layout)) << c.what;
    }
    for (int kind = 0; kind < TRACK_KIND_COUNT; ++kind)
        EXPECT_TRUE(kindSeen[kind]) << "kind " << kind;
}

TEST(TrackLayout, EndAndRouteCountsByKind)
{
    struct {
        int32_t kind;
        int ends;
        int routes;
    } expected[] = {
        {TRACK_STRAIGHT, 2, 1},          {TRACK_CURVED, 2, 1},           {TRACK_SINGLE_POINT_LEFT, 3, 2},
        {TRACK_SINGLE_POINT_RIGHT, 3, 2}, {TRACK_CROSSING, 4, 2},         {TRACK_CROSSING_LEFT, 4, 2},
        {TRACK_CROSSING_RIGHT, 4, 2},    {TRACK_DOUBLE_SLIP_LEFT, 4, 4}, {TRACK_DOUBLE_SLIP_RIGHT, 4, 4},
        {TRACK_CURVED_POINT_LEFT, 3, 2}, {TRACK_CURVED_POINT_RIGHT, 3, 2}, {TRACK_Y_POINT, 3, 2},
        {TRACK_THREE_WAY_POINT, 4, 3},   {TRACK_BRIDGE_STRAIGHT, 2, 1},  {TRACK_TUNNEL_STRAIGHT, 2, 1},
        {TRACK_SEMAPHORE_STRAIGHT, 2, 1}, {TRACK_EXPANDABLE, 2, 1},
    };
    for (const t_layout_case &c : kEveryKind) {
        t_track_layout layout = Build(c.params);
        // expected is indexed by kind, not searched, so its rows must stay in kind order from 0
        // with no gaps.
        EXPECT_EQ(layout.numEnds, expected[c.params.kind].ends) << c.what;
        EXPECT_EQ(layout.numRoutes, expected[c.params.kind].routes) << c.what;
    }
}

// A circle tangent to the straight track at end 0 reaches the crossing track's far end
// after twice its chord angle, atan(tan a / 2), not after the crossing angle a: the
// slip curves meet the far ends' positions, but arrive turned by the difference.
TEST(TrackLayout, DoubleSlipCurvesArriveTurnedByTwiceTheirChordAngleLessTheCrossingAngle)
{
    for (double degrees : {15.0, 30.0, 45.0}) {
        double a = degrees * kDegree;
        // For 30°: tan 30° / 2 ≈ 0.2887, whose atan is ≈ 0.2810; doubled that is ≈ 0.5621, and
        // less 0.5236 it leaves an error of about 0.0385 radians, about 2.2°.
        double expectedError = std::fabs(2 * std::atan(std::tan(a) / 2) - a);
        for (int32_t kind : {TRACK_DOUBLE_SLIP_LEFT, TRACK_DOUBLE_SLIP_RIGHT}) {
            t_track_layout layout = Build(Params(kind, 87, a, 261));
            // Routes 1 and 2 are the two routes checked here as slip curves.
            for (int r : {1, 2}) {
                double position[3];
                double direction[3];
                double walked;
                route_walk::Walk(layout, layout.routes[r], position, direction, &walked);
                // The arrival direction is compared with the direction stored at the route's
                // second end.
                EXPECT_NEAR(route_walk::ArrivalError(direction, layout.ends[layout.routes[r].secondEnd].direction),
                            expectedError, 1e-9)
                    << "kind " << kind << ", angle " << degrees << ", route " << r;
            }
        }
    }
}

// With radius 87 through 90°, end 1 lies 87 towards -z for a positive radius and 87 towards +z for
// a negative one, at the same x. The route angle takes the opposite sign to the radius.
TEST(TrackLayout, CurvesBendTowardsTheSignOfTheirRadius)
{
    t_track_layout right = Build(Params(TRACK_CURVED, 87, 90 * kDegree));
    EXPECT_NEAR(right.ends[1].position[2], -87.0, 1e-9);
    EXPECT_LT(right.routes[0].angle, 0.0);
    // The second centre offset is the z of the arc's midpoint: at 45° along a radius-87 arc, z =
    // -87(1 - cos 45°) ≈ -25.48.
    EXPECT_NEAR(right.centerOffset[1], (std::cos(45 * kDegree) - 1) * 87, 1e-5);

    t_track_layout left = Build(Params(TRACK_CURVED, -87, 90 * kDegree));
    EXPECT_NEAR(left.ends[1].position[0], right.ends[1].position[0], 1e-9);
    EXPECT_NEAR(left.ends[1].position[2], 87.0, 1e-9);
    EXPECT_GT(left.routes[0].angle, 0.0);
    // The radius is stored with its sign; only the route angle differs in sign between the two.
    EXPECT_EQ(left.routes[0].radius, -87.0);
}

// The route length uses the radius's magnitude: 261 × 30° in radians ≈ 136.66 for either sign.
TEST(TrackLayout, CurvedPointLengthsAreAbsolute)
{
    for (double r1 : {261.0, -261.0}) {
        t_track_layout layout = Build(Params(TRACK_CURVED_POINT_LEFT, 30 * kDegree, r1, 20 * kDegree, 300));
        EXPECT_NEAR(layout.routes[0].length, 261.0 * 30 * kDegree, 1e-9) << "R1 " << r1;
    }
}

// All three crossing kinds centre on (43.5, 0), half of the 87 length. Ends 0 and 2, and ends 1
// and 3, sit mirrored through that point with opposite directions, so their x values sum to 87 and
// their z values to 0.
TEST(TrackLayout, CrossingEndsLiePairwiseOppositeAboutTheCentre)
{
    for (int32_t kind : {TRACK_CROSSING, TRACK_CROSSING_LEFT, TRACK_CROSSING_RIGHT}) {
        t_track_layout layout = Build(Params(kind, 87, 30 * kDegree));
        EXPECT_FLOAT_EQ(layout.centerOffset[0], 43.5f);
        EXPECT_EQ(layout.centerOffset[1], 0.0f);
        for (int pair : {0, 1}) {
            const t_catalog_end &a = layout.ends[pair];
            const t_catalog_end &b = layout.ends[pair + 2];
            EXPECT_NEAR(a.position[0] + b.position[0], 87.0, 1e-9) << "kind " << kind;
            EXPECT_NEAR(a.position[2] + b.position[2], 0.0, 1e-9) << "kind " << kind;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(a.direction[k], -b.direction[k], 1e-12) << "kind " << kind;
        }
    }
}

// Bridge, tunnel and expandable straights take their lengths of 50, 200 and 20 from the kind and
// ignore the 87 passed, while the semaphore and the plain straight keep 87. Straights run from the
// origin along +x, so end 1's x equals the length and the first centre offset is half of it. Only
// the semaphore gets a model offset, (10, 50).
TEST(TrackLayout, SpecialStraightsHaveTheirFixedLengthsAndTheSemaphoreItsSignalOffset)
{
    struct {
        int32_t kind;
        double length;
        float signalOffset[2];
    } cases[] = {
        {TRACK_BRIDGE_STRAIGHT, 50.0, {0, 0}},
        {TRACK_TUNNEL_STRAIGHT, 200.0, {0, 0}},
        {TRACK_EXPANDABLE, 20.0, {0, 0}},
        {TRACK_SEMAPHORE_STRAIGHT, 87.0, {10.0f, 50.0f}},
        {TRACK_STRAIGHT, 87.0, {0, 0}},
    };
    for (const auto &c : cases) {
        t_track_layout layout = Build(Params(c.kind, 87));
        EXPECT_EQ(layout.routes[0].length, c.length) << "kind " << c.kind;
        EXPECT_EQ(layout.ends[1].position[0], c.length) << "kind " << c.kind;
        EXPECT_EQ(layout.centerOffset[0], static_cast<float>(c.length / 2)) << "kind " << c.kind;
        EXPECT_EQ(layout.modelOffset[0], c.signalOffset[0]) << "kind " << c.kind;
        EXPECT_EQ(layout.modelOffset[1], c.signalOffset[1]) << "kind " << c.kind;
    }
}

// A straight is valid only while its length times 1000 fits a signed 32-bit count, the unit
// section positions use. 2147483 × 1000 = 2,147,483,000 fits under 2,147,483,647, while 2147484 ×
// 1000 = 2,147,484,000 does not. Negative lengths past that, NaN and double slips at angle 0 are
// invalid. A zero-length straight and a plain crossing at 90° are valid, but a side crossing at
// 90° is not.
TEST(TrackLayout, DegenerateOrUncountableGeometryIsInvalid)
{
    double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        const char *what;
        t_track_params params;
        bool valid;
    } cases[] = {
        {"double slip with angle 0", Params(TRACK_DOUBLE_SLIP_LEFT, 87, 0, 0), false},
        {"double slip right with angle 0", Params(TRACK_DOUBLE_SLIP_RIGHT, 87, 0, 0), false},
        {"straight longer than a section counts", Params(TRACK_STRAIGHT, 2147484.0), false},
        {"straight just countable", Params(TRACK_STRAIGHT, 2147483.0), true},
        {"negative length beyond the count", Params(TRACK_STRAIGHT, -2147484.0), false},
        {"not a number", Params(TRACK_CURVED, nan, 1.0), false},
        {"zero length straight", Params(TRACK_STRAIGHT, 0), true},
        {"side crossing at a right angle: its second track is endless", Params(TRACK_CROSSING_LEFT, 87, 90 * kDegree),
         false},
        {"crossing at a right angle", Params(TRACK_CROSSING, 87, 90 * kDegree), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsTrackLayoutValid(Build(c.params)), c.valid) << c.what;
}

}  // namespace
