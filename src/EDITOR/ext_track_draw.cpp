// The extended track editor's drawing primitives: opaque lines, circles and the grab
// helpers.

#include "EDITOR/ext_track_draw.h"

#include "COMMON/angles.h"

#include "DEVICE/rend_device.h"
#include "DEVICE/rend_types.h"

#include <algorithm>
#include <cmath>

namespace {

// A filled arc of angle a takes (a / 2 pi) x 30 steps; a circle 20.
constexpr int kFullDiscSteps = 30;
constexpr int kCircleSteps = 20;
constexpr float kHelperLift = 1.0f;
// At the edge of reach, HelperOpacity gives 128 - 127 = 1. A helper there is barely visible but
// not fully transparent.
constexpr int kHelperOpacityAtRay = 128;
constexpr int kHelperOpacityFall = 127;

struct t_coloured_vertex {
    float position[3];
    uint32_t colour;
};

}  // namespace

uint32_t Opaque(uint32_t rgb)
{
    return 0xFF000000u | (rgb & 0xFFFFFFu);
}

// The opacity falls linearly from 128 at the ray. For example, distance 100 gives 128 -
// 127*100/200 = 64.5, truncated to 64, and 200 gives 1. Beyond kHelperReach the result goes
// negative, and DrawHalfDisc clamps that to 0.
int HelperOpacity(float distance)
{
    return static_cast<int>(kHelperOpacityAtRay - kHelperOpacityFall * distance / kHelperReach);
}

float DistanceToRay(const float point[3], const float origin[3], const float direction[3])
{
    const float v[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
    const float length2 = direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2];
    // t places the foot of the perpendicular on the line. It is not clamped, so points behind the
    // origin are measured to the line. A zero-length direction gives t 0 and so the plain distance
    // to the origin. Example: origin 0, direction (0,0,2), point (3,0,4) gives t = 8/4 = 2, off =
    // (3,0,0), distance 3.
    const float t = length2 > 0.0f ? (v[0] * direction[0] + v[1] * direction[1] + v[2] * direction[2]) / length2 : 0.0f;
    const float off[3] = {v[0] - t * direction[0], v[1] - t * direction[1], v[2] - t * direction[2]};
    return std::sqrt(off[0] * off[0] + off[1] * off[1] + off[2] * off[2]);
}

void DrawHalfDisc(CRendDevice *device, const float point[3], const float direction[3], uint32_t rgb, int opacity)
{
    constexpr int kSteps = kFullDiscSteps / 2;
    // The opacity becomes the alpha byte, clamped so that negative or large values cannot spill
    // into the colour bits.
    const uint32_t colour = (static_cast<uint32_t>(std::clamp(opacity, 0, 255)) << 24) | (rgb & 0xFFFFFFu);
    // The heading is taken in the x-z plane and y is ignored. Direction (1,0,0) gives 0 and
    // (0,0,1) gives pi/2.
    const float heading = std::atan2(direction[2], direction[0]);
    // The fan holds a centre vertex plus kSteps + 1 rim vertices: 17 vertices making 15 triangles.
    t_coloured_vertex fan[kSteps + 2];
    fan[0] = {{point[0], point[1] + kHelperLift, point[2]}, colour};
    for (int i = 0; i <= kSteps; ++i) {
        // Angles run from heading - pi/2 to heading + pi/2. i = 0 and i = kSteps are the
        // diameter's ends, and the arc bulges towards the direction.
        const float angle = heading - kPi / 2 + kPi * i / kSteps;
        fan[i + 1] = {{point[0] + kHelperRadius * std::cos(angle), point[1] + kHelperLift,
                       point[2] + kHelperRadius * std::sin(angle)},
                      colour};
    }
    // The device draws in its current vertex format, whatever drew last.
    const uint32_t format = device->ConvertVertexFlags(VERTEXFLAG_XYZ | VERTEXFLAG_DIFFUSE);
    // The pop after drawing restores whatever shader was set before.
    device->PushVertexShader(format);
    device->DrawPrimitive(PRIMITIVE_TRIANGLEFAN, format, fan, kSteps + 2);
    device->PopVertexShader();
}

void DrawCircle(CRendDevice *device, const float centre[3], float radius, uint32_t colour)
{
    // The circle starts at angle 0. The last step, i = kCircleSteps, reaches 2 pi and closes it,
    // giving 20 lines in the horizontal plane at the centre's height.
    float previous[3] = {centre[0] + radius, centre[1], centre[2]};
    for (int i = 1; i <= kCircleSteps; ++i) {
        const float angle = 2 * kPi * i / kCircleSteps;
        const float next[3] = {centre[0] + radius * std::cos(angle), centre[1], centre[2] + radius * std::sin(angle)};
        device->AddLine3D(previous, next, colour);
        std::copy(next, next + 3, previous);
    }
}
