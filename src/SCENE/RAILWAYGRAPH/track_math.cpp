#include "SCENE/RAILWAYGRAPH/track_math.h"

#include "COMMON/reporters.h"

void BoxOfPoints(const void *points, int stride, int count, float scale, t_obb *box)
{
    float centre[3];
    float axes[3][3];
    ASSERT(BuildOBB(points, stride, count, centre, axes));
    for (int j = 0; j < 3; ++j) {
        float length = std::sqrt(Dot3(axes[j], axes[j]));
        bool normalised = length >= kShortestVector;
        for (int k = 0; k < 3; ++k)
            box->row[j][k] = normalised ? axes[j][k] / length : axes[j][k];
        box->row[j][3] = centre[j];
        box->extent[j] = normalised ? length * scale : 0.0f;
    }
}

void UniteBoxes(float boxMin[3], float boxMax[3], const float otherMin[3], const float otherMax[3])
{
    for (int k = 0; k < 3; ++k) {
        if (otherMin[k] < boxMin[k])
            boxMin[k] = otherMin[k];
        if (otherMax[k] > boxMax[k])
            boxMax[k] = otherMax[k];
    }
}
