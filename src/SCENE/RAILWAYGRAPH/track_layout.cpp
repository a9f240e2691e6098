/*
 * Turns a kind code and its converted parameters into a piece's layout in its own frame: its ends,
 * the routes joining pairs of ends, and a centre offset. Every end lies at y = 0, and its
 * direction points into the piece, with direction × side pointing up; end 0 sits at the origin
 * looking along +x. A route that bends to -z is stored with a negative angle and a positive
 * radius, and one that bends to +z the other way round. IsTrackLayoutValid then rejects layouts
 * whose numbers are not finite or whose route lengths are too long for the sections' int32 counts.
 */
#include "SCENE/RAILWAYGRAPH/track_layout.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/track_units.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The fixed straight lengths of the special pieces, which take their real length
// where they are laid.
constexpr double kBridgeLength = 50.0;
constexpr double kTunnelLength = 200.0;
constexpr double kExpandableLength = 20.0;
// Copied into modelOffset only for the semaphore straight.
constexpr float kSignalOffset[2] = {10.0f, 50.0f};

// The fields go in the order position, direction, side, and y is always 0.
void SetEnd(t_catalog_end *end, double x, double z, double dx, double dz, double sx, double sz)
{
    *end = {{x, 0.0, z}, {dx, 0.0, dz}, {sx, 0.0, sz}};
}

// End 0 of every kind: at the origin, looking along +x.
void SetFirstEnd(t_catalog_end *end)
{
    // The direction (1,0,0) crossed with the side (0,0,-1) gives (0,1,0), which is up.
    SetEnd(end, 0.0, 0.0, 1.0, 0.0, 0.0, -1.0);
}

// The end of a straight track of length d that starts at end 0.
void SetStraightFarEnd(t_catalog_end *end, double d)
{
    // The direction points back toward the origin, and (-1,0,0) × (0,0,1) is again up.
    SetEnd(end, d, 0.0, -1.0, 0.0, 0.0, 1.0);
}

// The end of an arc of radius r and angle a from end 0, bending to +z.
void SetLeftBranchEnd(t_catalog_end *end, double a, double r)
{
    // For example, a = 0.5236 (30°) and r = 100 give the end at (50, 13.4), with its direction
    // pointing back along the arc.
    SetEnd(end, std::sin(a) * r, r - std::cos(a) * r, -std::cos(a), -std::sin(a), -std::sin(a), std::cos(a));
}

// The end of an arc of radius r and angle a from end 0, bending to -z.
void SetRightBranchEnd(t_catalog_end *end, double a, double r)
{
    // The mirror image of the left branch across the x axis.
    SetEnd(end, std::sin(a) * r, -(r - std::cos(a) * r), -std::cos(a), std::sin(a), std::sin(a), std::cos(a));
}

void SetStraightRoute(t_catalog_route *route, int first, int second, double length)
{
    *route = {first, second, ROUTE_STRAIGHT, 0.0, 0.0, length, 0};
}

// The length is |radius x angle| for every arc, the first route of a left curved point
// too: with a negative radius or angle in the catalogue a signed length would be
// negative, and the pieces count their curve steps, section distances and train places
// from it.
void SetArcRoute(t_catalog_route *route, int first, int second, double angle, double radius)
{
    *route = {first, second, ROUTE_ARC, angle, radius, std::fabs(radius * angle), 0};
}

// forward is measured along +x and across along z.
void SetCenter(t_track_layout *layout, double forward, double across)
{
    layout->centerOffset[0] = static_cast<float>(forward);
    layout->centerOffset[1] = static_cast<float>(across);
}

void BuildStraight(t_track_layout *layout, double length)
{
    layout->numEnds = 2;
    SetFirstEnd(&layout->ends[0]);
    SetStraightFarEnd(&layout->ends[1], length);
    layout->numRoutes = 1;
    SetStraightRoute(&layout->routes[0], 0, 1, length);
    SetCenter(layout, length / 2, 0.0);
}

void BuildCurved(t_track_layout *layout, double r, double a)
{
    // The sign of r picks the side: a positive r bends to -z, so r = 100 and a = π/2 put the far
    // end at (100, -100); the |r sin a| term keeps that end ahead of the origin either way.
    double s = r < 0.0 ? -1.0 : 1.0;
    layout->numEnds = 2;
    SetFirstEnd(&layout->ends[0]);
    SetEnd(&layout->ends[1], std::fabs(r * std::sin(a)), (std::cos(a) - 1.0) * r, -std::cos(a), s * std::sin(a),
           s * std::sin(a), std::cos(a));
    layout->numRoutes = 1;
    SetArcRoute(&layout->routes[0], 0, 1, -s * a, r);
    SetCenter(layout, std::fabs(std::sin(a / 2) * r), (std::cos(a / 2) - 1.0) * r);
}

// Route 0 is the straight from end 0 to end 1, and route 1 is the branch from end 0 to end 2; both
// branch routes have length |r·a|. The centre is a quarter of the way along the straight.
void BuildSinglePoint(t_track_layout *layout, bool left, double length, double a, double r)
{
    layout->numEnds = 3;
    SetFirstEnd(&layout->ends[0]);
    SetStraightFarEnd(&layout->ends[1], length);
    layout->numRoutes = 2;
    SetStraightRoute(&layout->routes[0], 0, 1, length);
    if (left) {
        SetLeftBranchEnd(&layout->ends[2], a, r);
        SetArcRoute(&layout->routes[1], 0, 2, a, -r);
    } else {
        SetRightBranchEnd(&layout->ends[2], a, r);
        SetArcRoute(&layout->routes[1], 0, 2, -a, r);
    }
    SetCenter(layout, length / 4, 0.0);
}

// Two straight tracks of length l crossing at (l/2, 0) at angle a.
void BuildCrossingEnds(t_track_layout *layout, double l, double a)
{
    // Ends 1 and 3 lie l/2 from the middle point (l/2, 0) along the second track, on opposite
    // sides.
    double c = std::cos(a);
    double s = std::sin(a);
    layout->numEnds = 4;
    SetFirstEnd(&layout->ends[0]);
    SetEnd(&layout->ends[1], l / 2 * (c + 1.0), -l / 2 * s, -c, s, s, c);
    SetStraightFarEnd(&layout->ends[2], l);
    SetEnd(&layout->ends[3], l / 2 - c * l / 2, l / 2 * s, c, -s, -s, -c);
}

// The second track runs from (0, -l/2 tan a) to (l, l/2 tan a).
void BuildLeftCrossingEnds(t_track_layout *layout, double l, double a)
{
    // The second track is l long in x, so its true length is l / cos a, the length that
    // BuildTrackLayout passes to BuildCrossingRoutes.
    double c = std::cos(a);
    double s = std::sin(a);
    double t = std::tan(a);
    layout->numEnds = 4;
    SetFirstEnd(&layout->ends[0]);
    SetEnd(&layout->ends[1], 0.0, -l / 2 * t, c, s, s, -c);
    SetStraightFarEnd(&layout->ends[2], l);
    SetEnd(&layout->ends[3], l, l / 2 * t, -c, -s, -s, c);
}

// The second track runs from (l, -l/2 tan a) to (0, l/2 tan a).
void BuildRightCrossingEnds(t_track_layout *layout, double l, double a)
{
    double c = std::cos(a);
    double s = std::sin(a);
    double t = std::tan(a);
    layout->numEnds = 4;
    SetFirstEnd(&layout->ends[0]);
    SetEnd(&layout->ends[1], l, -l / 2 * t, -c, s, s, c);
    SetStraightFarEnd(&layout->ends[2], l);
    SetEnd(&layout->ends[3], 0.0, l / 2 * t, c, -s, -s, -c);
}

// Route 0 is the straight from end 0 to end 2, and route 1 is the second track from end 1 to end
// 3.
void BuildCrossingRoutes(t_track_layout *layout, double l, double secondLength)
{
    layout->numRoutes = 2;
    SetStraightRoute(&layout->routes[0], 0, 2, l);
    SetStraightRoute(&layout->routes[1], 1, 3, secondLength);
    SetCenter(layout, l / 2, 0.0);
}

// The slip curves join the straight track's ends to the crossing track's far ends;
// each turns by twice the angle of its chord, atan(tan(a) / 2), written as here.
double SlipHalfTurn(double a)
{
    // asin(1.0) is π/2. With a = 0, the division gives infinity, atan gives π/2 and the turn is 0;
    // the caller's radius -l / sin 0 is then infinite, the route length is not finite, and
    // IsTrackLayoutValid turns it down.
    double h = std::asin(1.0);
    return h - std::atan(2.0 / std::tan(a));
}

// For example, l = 100 and a = 0.5 give a half turn of atan(0.2732) = 0.2666 and θ = 0.533; the
// radius is -100 / 0.508 = -196.7 and each slip curve is 104.9 long. Left slips join 0→3 and 2→1
// with θ > 0, and right slips join 0→1 and 2→3 with θ < 0.
void BuildDoubleSlip(t_track_layout *layout, bool left, double l, double a)
{
    if (left)
        BuildLeftCrossingEnds(layout, l, a);
    else
        BuildRightCrossingEnds(layout, l, a);
    double theta;
    layout->numRoutes = 4;
    SetStraightRoute(&layout->routes[0], 0, 2, l);
    if (left) {
        theta = SlipHalfTurn(a) + SlipHalfTurn(a);
        SetArcRoute(&layout->routes[1], 0, 3, theta, -l / std::sin(theta));
        SetArcRoute(&layout->routes[2], 2, 1, theta, -l / std::sin(theta));
    } else {
        theta = SlipHalfTurn(a) * -2.0;
        SetArcRoute(&layout->routes[1], 0, 1, theta, -l / std::sin(theta));
        SetArcRoute(&layout->routes[2], 2, 3, theta, -l / std::sin(theta));
    }
    // Route 3 is the crossing track, whose length is l / cos a.
    SetStraightRoute(&layout->routes[3], 1, 3, l / std::cos(a));
    SetCenter(layout, l / 2, 0.0);
}

// Both arcs leave end 0 toward the same side, and the centre sits on the first arc at a fifth of
// its angle; for the right hand the across value is negated.
void BuildCurvedPoint(t_track_layout *layout, bool left, double a1, double r1, double a2, double r2)
{
    layout->numEnds = 3;
    SetFirstEnd(&layout->ends[0]);
    layout->numRoutes = 2;
    double centerAcross = r1 - std::cos(0.2 * a1) * r1;
    if (left) {
        SetLeftBranchEnd(&layout->ends[1], a1, r1);
        SetLeftBranchEnd(&layout->ends[2], a2, r2);
        SetArcRoute(&layout->routes[0], 0, 1, a1, -r1);
        SetArcRoute(&layout->routes[1], 0, 2, a2, -r2);
        SetCenter(layout, std::sin(0.2 * a1) * r1, centerAcross);
    } else {
        SetRightBranchEnd(&layout->ends[1], a1, r1);
        SetRightBranchEnd(&layout->ends[2], a2, r2);
        SetArcRoute(&layout->routes[0], 0, 1, -a1, r1);
        SetArcRoute(&layout->routes[1], 0, 2, -a2, r2);
        SetCenter(layout, std::sin(0.2 * a1) * r1, -centerAcross);
    }
}

// Ends 1 and 2 are the right and left branches, with route 0 going right and route 1 going left;
// the centre sits on the right arc at a fifth of its angle.
void BuildYPoint(t_track_layout *layout, double al, double rl, double ar, double rr)
{
    layout->numEnds = 3;
    SetFirstEnd(&layout->ends[0]);
    SetRightBranchEnd(&layout->ends[1], ar, rr);
    SetLeftBranchEnd(&layout->ends[2], al, rl);
    layout->numRoutes = 2;
    SetArcRoute(&layout->routes[0], 0, 1, -ar, rr);
    SetArcRoute(&layout->routes[1], 0, 2, al, -rl);
    SetCenter(layout, std::sin(0.2 * ar) * rr, -(rr - std::cos(0.2 * ar) * rr));
}

// The ends are ordered right, straight, left, so route i runs from end 0 to end i + 1.
void BuildThreeWayPoint(t_track_layout *layout, double l, double al, double rl, double ar, double rr)
{
    layout->numEnds = 4;
    SetFirstEnd(&layout->ends[0]);
    SetRightBranchEnd(&layout->ends[1], ar, rr);
    SetStraightFarEnd(&layout->ends[2], l);
    SetLeftBranchEnd(&layout->ends[3], al, rl);
    layout->numRoutes = 3;
    SetArcRoute(&layout->routes[0], 0, 1, -ar, rr);
    SetStraightRoute(&layout->routes[1], 0, 2, l);
    SetArcRoute(&layout->routes[2], 0, 3, al, -rl);
    SetCenter(layout, l / 2, 0.0);
}

bool AllFinite(const double *values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

}  // namespace

void BuildTrackLayout(const t_track_params &params, t_track_layout *layout)
{
    // Zeroing leaves unused ends, routes and the model offset at 0 for every kind.
    std::memset(layout, 0, sizeof(*layout));
    // The p positions follow the reader's parameter order for the kind; for example, a curved
    // piece has p[0] as the radius and p[1] as the angle, while the bridge, tunnel and expandable
    // kinds read none.
    const double *p = params.p;
    switch (params.kind) {
    case TRACK_STRAIGHT:
        BuildStraight(layout, p[0]);
        break;
    case TRACK_CURVED:
        BuildCurved(layout, p[0], p[1]);
        break;
    case TRACK_SINGLE_POINT_LEFT:
    case TRACK_SINGLE_POINT_RIGHT:
        BuildSinglePoint(layout, params.kind == TRACK_SINGLE_POINT_LEFT, p[0], p[1], p[2]);
        break;
    case TRACK_CROSSING:
        BuildCrossingEnds(layout, p[0], p[1]);
        BuildCrossingRoutes(layout, p[0], p[0]);
        break;
    case TRACK_CROSSING_LEFT:
        BuildLeftCrossingEnds(layout, p[0], p[1]);
        // For example, l = 100 and a = 0.5 give a second track of 100 / 0.8776 = 113.9.
        BuildCrossingRoutes(layout, p[0], p[0] / std::cos(p[1]));
        break;
    case TRACK_CROSSING_RIGHT:
        BuildRightCrossingEnds(layout, p[0], p[1]);
        BuildCrossingRoutes(layout, p[0], p[0] / std::cos(p[1]));
        break;
    case TRACK_DOUBLE_SLIP_LEFT:
    case TRACK_DOUBLE_SLIP_RIGHT:
        BuildDoubleSlip(layout, params.kind == TRACK_DOUBLE_SLIP_LEFT, p[0], p[1]);
        break;
    case TRACK_CURVED_POINT_LEFT:
    case TRACK_CURVED_POINT_RIGHT:
        BuildCurvedPoint(layout, params.kind == TRACK_CURVED_POINT_LEFT, p[0], p[1], p[2], p[3]);
        break;
    case TRACK_Y_POINT:
        BuildYPoint(layout, p[0], p[1], p[2], p[3]);
        break;
    case TRACK_THREE_WAY_POINT:
        BuildThreeWayPoint(layout, p[0], p[1], p[2], p[3], p[4]);
        break;
    case TRACK_BRIDGE_STRAIGHT:
        BuildStraight(layout, kBridgeLength);
        break;
    case TRACK_TUNNEL_STRAIGHT:
        BuildStraight(layout, kTunnelLength);
        break;
    case TRACK_SEMAPHORE_STRAIGHT:
        BuildStraight(layout, p[0]);
        layout->modelOffset[0] = kSignalOffset[0];
        layout->modelOffset[1] = kSignalOffset[1];
        break;
    case TRACK_EXPANDABLE:
        BuildStraight(layout, kExpandableLength);
        break;
    default:
        ASSERT(!"a track kind code 0-16");
    }
}

bool IsTrackLayoutValid(const t_track_layout &layout)
{
    // Only the first numEnds ends and numRoutes routes are checked; zeroed slots past them are
    // ignored.
    for (int i = 0; i < layout.numEnds; ++i) {
        const t_catalog_end &end = layout.ends[i];
        if (!AllFinite(end.position, 3) || !AllFinite(end.direction, 3) || !AllFinite(end.side, 3))
            return false;
    }
    for (int i = 0; i < layout.numRoutes; ++i) {
        double length = layout.routes[i].length;
        // A NaN fails isfinite. The length, counted in the thousandths the sections use, must fit
        // in an int32.
        if (!std::isfinite(length) || std::fabs(length) * kDoubleThousandths > INT32_MAX)
            return false;
    }
    return true;
}
