/*
 * Builds two axes perpendicular to a direction by crossing it with a fixed auxiliary axis, then
 * crossing again, normalising both only at the end.
 */
#include "COMMON/basis.h"

#include "COMMON/vector3.h"

#include <cmath>

namespace {

constexpr float kNearlyVertical = 0.001f;

}  // namespace

void MakePerpendicularBasis(const float direction[3], float u[3], float v[3])
{
    static const float kUp[3] = {0.0f, 1.0f, 0.0f};
    static const float kAlongX[3] = {1.0f, 0.0f, 0.0f};
    bool nearlyVertical = std::fabs(direction[0]) < kNearlyVertical && std::fabs(direction[2]) < kNearlyVertical;
    Cross3(u, nearlyVertical ? kAlongX : kUp, direction);
    Cross3(v, direction, u);
    NormaliseIfLongEnough(u);
    NormaliseIfLongEnough(v);
}
