#pragma once

#include "SCENE/RAILWAYGRAPH/track_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Walks every route of a layout from its first end, straight ahead or around the
// arc's centre (first end + radius x side, a positive angle turning x towards z), and
// checks that it lands on the second end, arriving against that end's direction,
// after the route's length; and that every end is level with direction x side = up.

namespace route_walk {

constexpr double kTolerance = 1e-6;

inline void Rotate(const double in[3], double angle, double out[3])
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    out[0] = in[0] * c - in[2] * s;
    out[1] = in[1];
    out[2] = in[0] * s + in[2] * c;
}

inline double Distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The angle between the direction a route arrives with and the reverse of the end's
// own direction.
inline double ArrivalError(const double arriving[3], const double endDirection[3])
{
    double dot = -(arriving[0] * endDirection[0] + arriving[1] * endDirection[1] + arriving[2] * endDirection[2]);
    return std::acos(std::fmax(-1.0, std::fmin(1.0, dot)));
}

inline void ExpectEndsLevel(const t_track_layout &layout, const std::string &what)
{
    for (int i = 0; i < layout.numEnds; ++i) {
        const t_catalog_end &end = layout.ends[i];
        const double *d = end.direction;
        const double *s = end.side;
        SCOPED_TRACE(what + ", end " + std::to_string(i));
        EXPECT_EQ(end.position[1], 0.0);
        EXPECT_NEAR(d[1] * s[2] - d[2] * s[1], 0.0, kTolerance);
        EXPECT_NEAR(d[2] * s[0] - d[0] * s[2], 1.0, kTolerance);
        EXPECT_NEAR(d[0] * s[1] - d[1] * s[0], 0.0, kTolerance);
    }
}

// Where the route arrives and in which direction; also its walked length.
inline void Walk(const t_track_layout &layout, const t_catalog_route &route, double position[3], double direction[3],
                 double *length)
{
    const t_catalog_end &first = layout.ends[route.firstEnd];
    if (route.type == ROUTE_STRAIGHT) {
        const t_catalog_end &second = layout.ends[route.secondEnd];
        *length = Distance(first.position, second.position);
        for (int k = 0; k < 3; ++k) {
            position[k] = first.position[k] + first.direction[k] * route.length;
            direction[k] = first.direction[k];
        }
        return;
    }
    double centre[3];
    double fromCentre[3];
    for (int k = 0; k < 3; ++k) {
        centre[k] = first.position[k] + route.radius * first.side[k];
        fromCentre[k] = first.position[k] - centre[k];
    }
    double turned[3];
    Rotate(fromCentre, route.angle, turned);
    for (int k = 0; k < 3; ++k)
        position[k] = centre[k] + turned[k];
    Rotate(first.direction, route.angle, direction);
    *length = std::fabs(route.radius * route.angle);
}

// `slipCurves`: double slips, whose curves meet the far ends' positions but not their
// directions (see the layout test).
inline void ExpectRoutesClose(const t_track_layout &layout, const std::string &what, bool slipCurves = false)
{
    ExpectEndsLevel(layout, what);
    for (int r = 0; r < layout.numRoutes; ++r) {
        const t_catalog_route &route = layout.routes[r];
        SCOPED_TRACE(what + ", route " + std::to_string(r));
        const t_catalog_end &second = layout.ends[route.secondEnd];
        double position[3];
        double direction[3];
        double walked;
        Walk(layout, route, position, direction, &walked);
        EXPECT_LT(Distance(position, second.position), kTolerance * (1.0 + std::fabs(route.length)));
        if (!(slipCurves && route.type == ROUTE_ARC)) {
            EXPECT_LT(ArrivalError(direction, second.direction), kTolerance);
        }
        EXPECT_NEAR(route.length, walked, kTolerance * (1.0 + walked));
        EXPECT_GE(route.length, 0.0);
        EXPECT_EQ(route.code, 0);
    }
}

}  // namespace route_walk
