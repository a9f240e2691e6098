/*
 * Interpolates the terrain surface inside one grid cell. VertexNormal sums edge cross products
 * towards a vertex's neighbours, with heights stretched by heightScale. InterpolateSurface splits
 * the cell along a diagonal into two triangles. It then blends the corner points and corner
 * normals of the triangle that holds the position.
 */
#include "SCENE/TERRAIN/grid_block.h"

#include "COMMON/reporters.h"
#include "COMMON/vector3.h"

#include <cmath>

namespace {

// out = a + s * (b - c)
void AddScaledDifference(float out[3], const float a[3], float s, const float b[3], const float c[3])
{
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = a[axis] + s * (b[axis] - c[axis]);
}

}  // namespace

void CGridBlock::VertexNormal(int row, int column, float heightScale, float normal[3]) const
{
    const float *u = m_frame.u;
    const float *v = m_frame.v;
    const float *here = &Vertex(row, column).x;
    normal[0] = normal[1] = normal[2] = 0.0f;
    // Each neighbour's term points to the side of v x u. The previous neighbour in row 0
    // or column 0 is never used (index - 1 >= 1), as the terrain has always shaded.
    auto add = [&](int r, int c, bool edgeFirst, const float *axis) {
        float e[3];
        const float *there = &Vertex(r, c).x;
        for (int i = 0; i < 3; ++i)
            e[i] = there[i] - here[i];
        // Stretching only the height part steepens the normal: with heightScale 3, a rise of 1 in
        // 4 acts like 3 in 4.
        e[1] *= heightScale;
        float term[3];
        if (edgeFirst)
            Cross3(term, e, axis);
        else
            Cross3(term, axis, e);
        for (int i = 0; i < 3; ++i)
            normal[i] += term[i];
    };
    // A neighbour outside the grid adds nothing, so border vertices sum fewer terms.
    if (column + 1 <= m_n - 1)
        add(row, column + 1, false, v);
    if (column - 1 >= 1)
        add(row, column - 1, true, v);
    if (row + 1 <= m_n - 1)
        add(row + 1, column, true, u);
    if (row - 1 >= 1)
        add(row - 1, column, false, u);
    NormaliseIfLongEnough(normal);
}

void CGridBlock::InterpolateSurface(float column, float row, float point[3], float normal[3], float heightScale)
{
    ASSERT(m_vertices);
    const float fc = std::floor(column);
    const float fr = std::floor(row);
    ASSERT(fc >= 0.0f && fr >= 0.0f && fc + 1.0f < static_cast<float>(m_n) && fr + 1.0f < static_cast<float>(m_n));
    const int c0 = static_cast<int>(fc);
    const int r0 = static_cast<int>(fr);
    const float dx = column - fc;
    const float dz = row - fr;
    const float *v00 = &Vertex(r0, c0).x;
    const float *v01 = &Vertex(r0, c0 + 1).x;
    const float *v10 = &Vertex(r0 + 1, c0).x;
    const float *v11 = &Vertex(r0 + 1, c0 + 1).x;
    float n01[3], n10[3];
    VertexNormal(r0, c0 + 1, heightScale, n01);
    VertexNormal(r0 + 1, c0, heightScale, n10);
    // The diagonal from (r0, c0+1) to (r0+1, c0) splits the cell: dx 0.25 and dz 0.5 fall in v00's
    // triangle, as 0.5 <= 0.75.
    if (dz <= 1.0f - dx) {
        float n00[3];
        VertexNormal(r0, c0, heightScale, n00);
        // Computes point = v00 + dx(v01 - v00) + dz(v10 - v00); the normal is blended the same
        // way.
        AddScaledDifference(point, v00, dx, v01, v00);
        AddScaledDifference(point, point, dz, v10, v00);
        AddScaledDifference(normal, n00, dx, n01, n00);
        AddScaledDifference(normal, normal, dz, n10, n00);
    } else {
        float n11[3];
        VertexNormal(r0 + 1, c0 + 1, heightScale, n11);
        // Here the weights count from v11: dx 0.75 and dz 0.5 give v11 + 0.25(v10 - v11) + 0.5(v01
        // - v11).
        AddScaledDifference(point, v11, 1.0f - dx, v10, v11);
        AddScaledDifference(point, point, 1.0f - dz, v01, v11);
        AddScaledDifference(normal, n11, 1.0f - dz, n01, n11);
        AddScaledDifference(normal, normal, 1.0f - dx, n10, n11);
    }
    NormaliseIfLongEnough(normal);
}
