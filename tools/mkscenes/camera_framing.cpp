#include "camera_framing.h"

#include "COMMON/angles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFramingPitchDegrees = 30.0f;
// The tangents of half the game's view across and down, and the share of them the
// points may fill: a train stands along its pieces, beyond the points that mark it.
constexpr float kHalfViewAcross = 1.0f;
constexpr float kHalfViewDown = 0.7673f;  // tan 37.5 degrees
constexpr float kFilledShare = 0.8f;
constexpr int kCentringRounds = 4;
// The camera backs away from the points' middle in these steps until they fit.
constexpr float kFramingStep = 25.0f;
constexpr float kNearestFraming = 800.0f;
constexpr float kFarthestFraming = 12000.0f;

struct t_view_axes {
    float ahead[3], across[3], up[3];
};

// The point's place in the view from the eye: across and up as tangents of the angle
// from the view's middle, and its depth.
void ViewPlace(const t_view_axes &axes, const float eye[3], const t_focus_point &p, float &across, float &up,
               float &depth)
{
    const float v[3] = {p.x - eye[0], p.y - eye[1], p.z - eye[2]};
    depth = v[0] * axes.ahead[0] + v[1] * axes.ahead[1] + v[2] * axes.ahead[2];
    across = (v[0] * axes.across[0] + v[2] * axes.across[2]) / depth;
    up = (v[0] * axes.up[0] + v[1] * axes.up[1] + v[2] * axes.up[2]) / depth;
}

// The nearest distance back from the target along the view at which every point lies
// inside the filled share of the view.
float FittingDistance(const std::vector<t_focus_point> &points, const t_view_axes &axes, const float target[3])
{
    float distance = kNearestFraming;
    for (; distance < kFarthestFraming; distance += kFramingStep) {
        const float eye[3] = {target[0] - distance * axes.ahead[0], target[1] - distance * axes.ahead[1],
                              target[2] - distance * axes.ahead[2]};
        bool inside = true;
        for (const t_focus_point &p : points) {
            float across = 0, up = 0, depth = 0;
            ViewPlace(axes, eye, p, across, up, depth);
            inside = inside && depth > 0 && std::abs(across) <= kFilledShare * kHalfViewAcross &&
                     std::abs(up) <= kFilledShare * kHalfViewDown;
        }
        if (inside)
            break;
    }
    return distance;
}

}  // namespace

void FrameFocusPoints(const std::vector<t_focus_point> &points, float headingDegrees, float eye[3], float target[3])
{
    t_focus_point low = points.front(), high = points.front();
    for (const t_focus_point &p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    target[0] = (low.x + high.x) / 2;
    target[1] = (low.y + high.y) / 2;
    target[2] = (low.z + high.z) / 2;
    const float heading = headingDegrees * kRadiansPerDegree, pitch = kFramingPitchDegrees * kRadiansPerDegree;
    const t_view_axes axes = {
        {std::cos(pitch) * std::cos(heading), -std::sin(pitch), std::cos(pitch) * std::sin(heading)},
        {-std::sin(heading), 0.0f, std::cos(heading)},
        {std::sin(pitch) * std::cos(heading), std::cos(pitch), std::sin(pitch) * std::sin(heading)},
    };
    // Near points spread wider than far ones: the view's middle moves onto the middle of
    // what the points cover on screen, and the camera comes as close as they let it, a
    // few times over.
    float distance = 0.0f;
    for (int round = 0; round < kCentringRounds; ++round) {
        distance = FittingDistance(points, axes, target);
        for (int k = 0; k < 3; ++k)
            eye[k] = target[k] - distance * axes.ahead[k];
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const t_focus_point &p : points) {
            float across = 0, up = 0, depth = 0;
            ViewPlace(axes, eye, p, across, up, depth);
            left = std::min(left, across);
            right = std::max(right, across);
            bottom = std::min(bottom, up);
            top = std::max(top, up);
        }
        // The target moves over level ground, so that the camera keeps its height: a
        // step along the heading raises the view's middle by sin(pitch) of the step.
        const float shiftAcross = (left + right) / 2 * distance;
        const float shiftAhead = (bottom + top) / 2 * distance / std::sin(pitch);
        const float alongHeading[3] = {std::cos(heading), 0.0f, std::sin(heading)};
        for (int k = 0; k < 3; ++k)
            target[k] += shiftAcross * axes.across[k] + shiftAhead * alongHeading[k];
    }
    distance = FittingDistance(points, axes, target);
    for (int k = 0; k < 3; ++k)
        eye[k] = target[k] - distance * axes.ahead[k];
}
