#include "SCENE/SHAPE/shape_plane.h"

#include <cmath>

namespace {

// Below this vertical part the meeting point lies too far away to be picked.
constexpr float kParallelLimit = 0.00005f;

}  // namespace

bool MeetShapePlane(const float origin[3], const float direction[3], float height, float hit[2])
{
    if (!(std::fabs(direction[1]) > kParallelLimit))
        return false;
    float t = (height - origin[1]) / direction[1];
    hit[0] = origin[0] + t * direction[0];
    hit[1] = origin[2] + t * direction[2];
    return true;
}
