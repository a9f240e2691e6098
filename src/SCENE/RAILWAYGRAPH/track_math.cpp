/*
 * Geometry helpers for the railway's pieces. They fit an oriented box to vertex positions, grow an
 * axis-aligned box to take in another, and meet a ray with a triangle using its edge vectors and
 * barycentric coordinates.
 */
#include "SCENE/RAILWAYGRAPH/track_math.h"

#include "COMMON/reporters.h"

namespace {

// Below this determinant the ray runs along the triangle's plane.
constexpr float kFlatTriangle = 0.0005f;
// How far outside its edges, in barycentric terms, a triangle still counts as met.
constexpr float kEdgeTolerance = 0.001f;

}  // namespace

void BoxOfPoints(const void *points, int stride, int count, float scale, t_obb *box)
{
    float centre[3];
    float axes[3][3];
    // BuildOBB's axes still carry their lengths; the loop splits each into a unit row and a half
    // extent. For example, axis (0, 3, 4) with scale 2 gives row (0, 0.6, 0.8) and extent 10.
    ASSERT(BuildOBB(points, stride, count, centre, axes));
    for (int j = 0; j < 3; ++j) {
        float length = std::sqrt(Dot3(axes[j], axes[j]));
        bool normalised = length >= kShortestVector;
        for (int k = 0; k < 3; ++k)
            box->row[j][k] = normalised ? axes[j][k] / length : axes[j][k];
        // The centre sits in the fourth column of each row.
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

bool RayMeetsTriangle(const float origin[3], const float v[3], const float p0[3], const float p1[3],
                      const float p2[3], bool frontOnly, float *t)
{
    float e1[3];
    float e2[3];
    Subtract3(p1, p0, e1);
    Subtract3(p2, p0, e2);
    float across[3];
    Cross3(across, v, e2);
    float determinant = Dot3(e1, across);
    // The determinant e1 · (v × e2) is negative when the ray sees the back, so frontOnly rejects
    // by sign while the two-sided test rejects only near-zero magnitudes.
    if ((frontOnly ? determinant : std::fabs(determinant)) < kFlatTriangle)
        return false;
    float inverse = 1.0f / determinant;
    float fromCorner[3];
    Subtract3(origin, p0, fromCorner);
    float u = Dot3(fromCorner, across) * inverse;
    if (u < -kEdgeTolerance || u > 1.0f + kEdgeTolerance)
        return false;
    float turned[3];
    Cross3(turned, fromCorner, e1);
    float w = Dot3(v, turned) * inverse;
    if (w < -kEdgeTolerance || u + w > 1.0f + kEdgeTolerance)
        return false;
    *t = Dot3(e2, turned) * inverse;
    return true;
}
