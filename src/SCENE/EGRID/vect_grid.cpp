/*
 * Writes vertex positions from the elevation grid, recomputes normals from those positions, and
 * interpolates heights from them. Init stores the layout and precomputes reciprocals. RecalcXYZ
 * writes the positions that RecalcNormals and GetElevation later read, so heights and normals
 * follow the elevations only after it has run. The vertex and normal memory is the caller's,
 * reached through byte steps that may differ per array.
 */
#include "SCENE/EGRID/vect_grid.h"

#include "COMMON/reporters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The size of one position or one normal: three floats.
constexpr int kXYZBytes = 3 * sizeof(float);

float Lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}

// Maps a column index onto 0..1: for size 5 this gives 0.25, so column 4 lands on 1.0. A single
// column gives 1, so it never divides by zero.
float Reciprocal(int size)
{
    return size > 1 ? 1.0f / static_cast<float>(size - 1) : 1.0f;
}

// First and one-past-last byte touched by sx x sy records of three floats.
void ByteSpan(const void *base, int step, int rowStep, int sx, int sy, intptr_t *lo, intptr_t *hi)
{
    // Steps may be negative, so the last record may lie below base. With step -12 and sx 3, dx is
    // -24 and lo becomes base - 24.
    const intptr_t b = reinterpret_cast<intptr_t>(base);
    const intptr_t dx = static_cast<intptr_t>(sx - 1) * step;
    const intptr_t dy = static_cast<intptr_t>(sy - 1) * rowStep;
    *lo = b + std::min<intptr_t>(0, dx) + std::min<intptr_t>(0, dy);
    *hi = b + std::max<intptr_t>(0, dx) + std::max<intptr_t>(0, dy) + kXYZBytes;
}

}  // namespace

int CVectGrid::Init(void *vertices, int vertex_step, int vertex_row_step, void *normals, int normal_step,
                    int normal_row_step, int sx, int sy, float spacing, float height_scale, float origin[3],
                    CScalarGrid<float> *grid)
{
    ASSERT(vertices);
    ASSERT(normals);
    ASSERT(grid);
    m_vertices = vertices;
    m_normals = normals;
    m_vertexStep = vertex_step;
    m_normalStep = normal_step;
    m_vertexRowStep = vertex_row_step;
    m_normalRowStep = normal_row_step;
    m_sizeX = sx;
    m_sizeY = sy;
    m_spacing = spacing;
    m_heightScale = height_scale;
    std::copy(origin, origin + 3, m_origin);
    m_grid = grid;
    // RecalcXYZ multiplies by these instead of dividing for every vertex.
    m_invSizeX = Reciprocal(sx);
    m_invSizeY = Reciprocal(sy);
    m_invSpacing = 1.0f / spacing;
    return 1;
}

float *CVectGrid::Vertex(int j, int i) const
{
    return reinterpret_cast<float *>(static_cast<unsigned char *>(m_vertices) +
                                     static_cast<std::ptrdiff_t>(j) * m_vertexStep +
                                     static_cast<std::ptrdiff_t>(i) * m_vertexRowStep);
}

float *CVectGrid::Normal(int j, int i) const
{
    return reinterpret_cast<float *>(static_cast<unsigned char *>(m_normals) +
                                     static_cast<std::ptrdiff_t>(j) * m_normalStep +
                                     static_cast<std::ptrdiff_t>(i) * m_normalRowStep);
}

bool CVectGrid::ClampRect(int from[2], int to[2]) const
{
    // A rectangle starting past the far edge, or ending before 0, is refused. A to of 0 passes,
    // but the loops then run no times.
    if (from[0] >= m_sizeX || from[1] >= m_sizeY || to[0] < 0 || to[1] < 0)
        return false;
    from[0] = std::max(from[0], 0);
    from[1] = std::max(from[1], 0);
    to[0] = std::min(to[0], m_sizeX);
    to[1] = std::min(to[1], m_sizeY);
    return true;
}

void CVectGrid::RecalcXYZ(int from[2], int to[2])
{
    if (!ClampRect(from, to))
        return;
    const int gx = m_grid->SizeX();
    const int gy = m_grid->SizeY();
    for (int i = from[1]; i < to[1]; ++i) {
        for (int j = from[0]; j < to[0]; ++j) {
            // Stretches the elevation grid over the vertex grid. With sx 5 and gx 3, column 1
            // gives fu 0.5: halfway between elevation columns 0 and 1. Column 4 gives fu 2, u 2,
            // and u1 clamped to 2.
            const float fu = (gx - 1) * (j * m_invSizeX);
            const float fv = (gy - 1) * (i * m_invSizeY);
            const int u = static_cast<int>(fu);
            const int v = static_cast<int>(fv);
            const int u1 = std::min(u + 1, gx - 1);
            const int v1 = std::min(v + 1, gy - 1);
            const float a = m_grid->Value(u, v);
            // On the last elevation column or row there is no further sample, so the corner value
            // stands in.
            const float b = u1 > u ? m_grid->Value(u1, v) : a;
            const float c = v1 > v ? m_grid->Value(u, v1) : a;
            const float d = m_grid->Value(u1, v1);
            // Bilinear: interpolate along u on both rows, then along v between them.
            const float h = Lerp(Lerp(a, b, fu - u), Lerp(c, d, fu - u), fv - v);
            float *p = Vertex(j, i);
            p[0] = j * m_spacing + m_origin[0];
            p[1] = h * m_heightScale + m_origin[1];
            p[2] = i * m_spacing + m_origin[2];
        }
    }
}

// A normal is safe to write when its 12 bytes lie outside every position: in an
// array of its own, or behind the position inside the same record.
bool CVectGrid::NormalsCoverPositions() const
{
    intptr_t vLo, vHi, nLo, nHi;
    ByteSpan(m_vertices, m_vertexStep, m_vertexRowStep, m_sizeX, m_sizeY, &vLo, &vHi);
    ByteSpan(m_normals, m_normalStep, m_normalRowStep, m_sizeX, m_sizeY, &nLo, &nHi);
    // Disjoint byte spans mean separate arrays, which cannot cover a position.
    if (nHi <= vLo || vHi <= nLo)
        return false;
    const intptr_t offset = reinterpret_cast<intptr_t>(m_normals) - reinterpret_cast<intptr_t>(m_vertices);
    // When the spans overlap, writing is allowed only if both arrays share one layout and the
    // normal sits wholly after the 12 position bytes within a record. For example, with a step of
    // 24 the offset must lie between 12 and 12.
    const bool behindPosition = m_normalStep == m_vertexStep && m_normalRowStep == m_vertexRowStep &&
                                offset >= kXYZBytes && offset + kXYZBytes <= m_vertexStep;
    return !behindPosition;
}

void CVectGrid::RecalcNormals(int from[2], int to[2])
{
    if (!ClampRect(from, to))
        return;
    if (NormalsCoverPositions()) {
        DebugLog("CVectGrid::RecalcNormals: normals would overwrite vertex positions, left unchanged");
        return;
    }
    for (int i = from[1]; i < to[1]; ++i) {
        for (int j = from[0]; j < to[0]; ++j) {
            float n[3] = {0.0f, 0.0f, 0.0f};
            int used = 0;
            // Each pair runs from the earlier point to the later one; k is its axis
            // (0 for x, 2 for z), and the slope tilts the normal against it.
            auto addPair = [&](int k, const float *p, const float *q) {
                // Each pair adds the unit perpendicular (-dy, d) of its edge in the k-y plane. A
                // flat edge with d > 0 adds (0, 1).
                const float d = q[k] - p[k], dy = q[1] - p[1];
                const float len = std::sqrt(d * d + dy * dy);
                n[k] += -dy / len;
                n[1] += d / len;
                ++used;
            };
            const float *centre = Vertex(j, i);
            if (j >= 1)
                addPair(0, Vertex(j - 1, i), centre);
            if (j + 1 < m_sizeX)
                addPair(0, centre, Vertex(j + 1, i));
            // The row above is used only from row 2 on, so row 0 never serves as a neighbour.
            if (i >= 2)
                addPair(2, Vertex(j, i - 1), centre);
            if (i + 1 < m_sizeY)
                addPair(2, centre, Vertex(j, i + 1));

            float *out = Normal(j, i);
            // With no pair, as for a lone vertex, there is no slope, so the normal points straight
            // up.
            if (used == 0) {
                out[0] = 0.0f;
                out[1] = 1.0f;
                out[2] = 0.0f;
                continue;
            }
            // The summed unit perpendiculars are normalised, so each neighbour pair weighs the
            // same.
            const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (int k = 0; k < 3; ++k)
                out[k] = n[k] / len;
        }
    }
}

float CVectGrid::GetElevation(float x, float z)
{
    // World x and z become fractional vertex indices.
    const float fx = (x - m_origin[0]) * m_invSpacing;
    const float fz = (z - m_origin[2]) * m_invSpacing;
    // Truncation toward zero keeps (-1, 0) in the first cell; the comparisons also
    // turn away values no integer can hold.
    if (!(fx > -1.0f && fx < m_sizeX && fz > -1.0f && fz < m_sizeY))
        return 0.0f;
    // A point 2.5 spacings from the origin in x gives ix 2 and a weight of 0.5 towards column 3.
    const int ix = static_cast<int>(fx);
    const int iz = static_cast<int>(fz);
    // On the last column or row the far index is clamped, and a then stands in for the missing
    // samples.
    const int ix1 = std::min(ix + 1, m_sizeX - 1);
    const int iz1 = std::min(iz + 1, m_sizeY - 1);
    const float a = Vertex(ix, iz)[1];
    const float b = ix1 > ix ? Vertex(ix1, iz)[1] : a;
    const float c = iz1 > iz ? Vertex(ix, iz1)[1] : a;
    const float d = Vertex(ix1, iz1)[1];
    return Lerp(Lerp(a, b, fx - ix), Lerp(c, d, fx - ix), fz - iz);
}
