// A segment drawn: its handles' direction lines, the candidate circles of the selected
// segment, its approximation in outline, and the grab helpers of its handles.

#include "EDITOR/ext_track_draw.h"
#include "EDITOR/ext_track_segment.h"

#include "DEVICE/rend_device.h"
#include "DEVICE/rend_types.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kHandleLineColour = 0xF040;
constexpr uint32_t kCircleColour = 0x00FF00;
constexpr uint32_t kSelectedOutline = 0x7F7F7F;
constexpr uint32_t kOtherOutline = 0x7F007F;
constexpr uint32_t kHandleHelperColour = 0xFF0000;
// Handle lines run this far along the handle's direction from its point.
constexpr float kHandleLineLength = 20.0f;
// The candidate circles are drawn this much inside the path's radius.
constexpr float kCircleInset = 17.0f;
// Each rail of an outline lies this far to either side of the route, so the two rails are 40
// apart.
constexpr float kOutlineHalfWidth = 20.0f;
// Arc routes and S_DrawArc arcs are drawn with this many line steps, which is eleven points.
constexpr int kArcSteps = 10;

// A point of the piece's own frame carried into the world by its entry frame.
void ToWorld(const t_track_input &frame, const double local[3], float world[3])
{
    // Builds the piece's frame: x along the entry direction, z against the side axis, and y = z x
    // x. That y is the up axis because direction x side is up.
    const float *x = frame.direction;
    const float z[3] = {-frame.side[0], -frame.side[1], -frame.side[2]};
    const float y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
    for (int k = 0; k < 3; ++k)
        world[k] = static_cast<float>(frame.position[k] + local[0] * x[k] + local[1] * y[k] + local[2] * z[k]);
}

// The two rails of the shadow as line steps along its route.
void DrawOutline(CRendDevice *device, const CShadowTrack &shadow, uint32_t colour)
{
    // Only the first route is outlined, the one that the shadow's exit frame ends.
    const t_catalog_route &route = shadow.entry->GetLayout().routes[0];
    // An arc of radius 0 has no centre, so it is drawn as a single straight step like any other
    // route.
    const bool arc = route.type == ROUTE_ARC && route.radius != 0.0;
    const int steps = arc ? kArcSteps : 1;
    const float *from = shadow.entryFrame.position, *to = shadow.exitFrame.position;
    const float along[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    // Holds each rail's last point, so a line is added only from the second point on.
    float previous[2][3] = {};
    for (int i = 0; i <= steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        float rail[2][3];
        for (int r = 0; r < 2; ++r) {
            // r = 0 gives the rail at -20 and r = 1 the rail at +20.
            const double offset = r ? kOutlineHalfWidth : -kOutlineHalfWidth;
            if (arc) {
                // Round the centre at end 0 + radius x side (side -z in the piece's frame).
                const double a = route.angle * f;
                // The rail's distance from the centre. At angle 0 the local point is (0, 0,
                // offset), so the rail starts beside end 0; with an offset of 0 it would trace the
                // route itself.
                const double radial = route.radius + offset;
                const double local[3] = {-radial * std::sin(a), 0.0, radial * std::cos(a) - route.radius};
                ToWorld(shadow.entryFrame, local, rail[r]);
            } else {
                // A straight piece is one step from the entry position to the exit position,
                // shifted along the entry frame's side axis.
                for (int k = 0; k < 3; ++k)
                    rail[r][k] = static_cast<float>(from[k] + along[k] * f + offset * shadow.entryFrame.side[k]);
            }
            if (i > 0)
                device->AddLine3D(previous[r], rail[r], colour);
            std::copy(rail[r], rail[r] + 3, previous[r]);
        }
    }
}

void DrawHandleLine(CRendDevice *device, const float point[3], const float direction[3])
{
    const float tip[3] = {point[0] + kHandleLineLength * direction[0], point[1] + kHandleLineLength * direction[1],
                          point[2] + kHandleLineLength * direction[2]};
    device->AddLine3D(point, tip, Opaque(kHandleLineColour));
}

}  // namespace

void CExtTrackSegment::Render(t_game_event *, int selected)
{
    // Texture stage 0 is unbound and lighting is switched off so the lines are drawn unlit. The
    // lighting state is pushed first and popped only after FlushLines3D, so the queued lines are
    // drawn while lighting is off.
    CRendDevice *device = g_RendDevice;
    if (!device)
        return;
    device->SetStageTexture(0, nullptr);
    device->PushRenderState(RENDERSTATE_LIGHTING);
    device->SetRenderState(RENDERSTATE_LIGHTING, 0);
    const t_segment_geometry &g = m_geometry;
    DrawHandleLine(device, g.end, g.endDir);
    DrawHandleLine(device, g.start, g.startDir);
    // Only the selected segment shows its four candidate circles, both sides at the start and at
    // the end, drawn 17 inside the radius (339 at radius 356).
    if (selected) {
        float startCentres[2][3], endCentres[2][3];
        Centres(startCentres, endCentres);
        for (int side = 0; side < 2; ++side) {
            DrawCircle(device, startCentres[side], g.radius - kCircleInset, Opaque(kCircleColour));
            DrawCircle(device, endCentres[side], g.radius - kCircleInset, Opaque(kCircleColour));
        }
    }
    const uint32_t outline = Opaque(selected ? kSelectedOutline : kOtherOutline);
    for (const CShadowTrack &shadow : m_shadows)
        DrawOutline(device, shadow, outline);
    device->FlushLines3D();
    device->PopRenderState(RENDERSTATE_LIGHTING);
}

void CExtTrackSegment::RenderDragHelpers(t_game_event *, const float origin[3], const float direction[3])
{
    CRendDevice *device = g_RendDevice;
    if (!device)
        return;
    const t_segment_geometry &g = m_geometry;
    // The end handle's helper faces against endDir, and the start's faces along startDir.
    const float towardsEnd[3] = {-g.endDir[0], -g.endDir[1], -g.endDir[2]};
    const float *points[2] = {g.start, g.end};
    const float *facing[2] = {g.startDir, towardsEnd};
    for (int i = 0; i < 2; ++i) {
        // Each handle is tested on its own and gets its own opacity from its distance, so both
        // helpers can show at once.
        const float distance = DistanceToRay(points[i], origin, direction);
        if (distance <= kHelperReach)
            DrawHalfDisc(device, points[i], facing[i], kHandleHelperColour, HelperOpacity(distance));
    }
}

void CExtTrackSegment::S_DrawPoint(const float point[3], uint32_t colour)
{
    CRendDevice *device = g_RendDevice;
    if (!device)
        return;
    // The cross lies in the horizontal plane, with arms of 5 along x and z. Its lines are queued
    // here and not flushed.
    constexpr float kArm = 5.0f;
    for (int axis : {0, 2}) {
        float from[3] = {point[0], point[1], point[2]}, to[3] = {point[0], point[1], point[2]};
        from[axis] -= kArm;
        to[axis] += kArm;
        device->AddLine3D(from, to, colour);
    }
}

void CExtTrackSegment::S_DrawArc(const float centre[3], const float v1[3], const float v2[3], float radius,
                                 uint32_t colour)
{
    CRendDevice *device = g_RendDevice;
    if (!device)
        return;
    // The arc starts at v1's heading, atan2(z, x), and sweeps S_Angle's result in kArcSteps equal
    // steps; with a sweep of pi each step adds pi/10. The points keep the centre's height, and
    // only v1's heading is used, not its length.
    const float sweep = S_Angle(v1, v2);
    const float first = std::atan2(v1[2], v1[0]);
    float previous[3] = {};
    for (int i = 0; i <= kArcSteps; ++i) {
        const float angle = first + sweep * i / kArcSteps;
        const float next[3] = {centre[0] + radius * std::cos(angle), centre[1], centre[2] + radius * std::sin(angle)};
        if (i > 0)
            device->AddLine3D(previous, next, colour);
        std::copy(next, next + 3, previous);
    }
}
