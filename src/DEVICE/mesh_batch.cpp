#include "DEVICE/mesh_batch.h"

#include "COMMON/reporters.h"
#include "DEVICE/mesh_server.h"
#include "DEVICE/rend_device.h"
#include "platform/d3d8/d3d8_buffers.h"
#include "platform/d3d8/d3d8_fvf.h"
#include "platform/d3dx/mesh_x.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace platform;

namespace {

// 16-bit indices reach this many vertices of a chunk.
constexpr int kChunkVertices = 65536;

// The inverse transpose of the matrix's 3 x 3 part (its cofactors over its
// determinant); the part itself when it has no inverse.
void NormalMatrix(const float m[4][4], float out[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            out[r][c] = m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
        }
    const float determinant = m[0][0] * out[0][0] + m[0][1] * out[0][1] + m[0][2] * out[0][2];
    if (std::fabs(determinant) < 1e-12f) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out[r][c] = m[r][c];
        return;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r][c] /= determinant;
}

}  // namespace

void CMeshBatch::Begin(CMeshServer *server, t_mesh_ref *mesh)
{
    m_matrices.clear();
    m_server = server;
    m_mesh = mesh;
    m_copy = server->GetMeshCopy(mesh);
    ASSERT(m_copy->vertexCount <= kChunkVertices);
}

void CMeshBatch::Add(const float matrix[4][4])
{
    ASSERT(m_mesh);
    t_placement placement;
    std::memcpy(placement.data(), matrix, sizeof placement);
    m_matrices.push_back(placement);
}

bool CMeshBatch::MayBeVisible(const float viewProjection[16], const t_placement &placement) const
{
    // The box in clip space (placement, then world x view x projection), as its centre
    // and the three half sides' vectors. The view volume is -w <= x, y <= w and
    // 0 <= z <= w; a plane's value is linear over the box, so its largest value at a
    // corner is its value at the centre plus the half sides' terms taken positive. The
    // copy can be left out only when that largest value is beyond the plane. The slack
    // keeps copies that rounding alone would put outside; it is taken at the largest w of
    // any corner.
    const t_mesh_copy &box = *m_copy;
    float centre[4], halfSides[4][3];
    for (int row = 0; row < 4; ++row) {
        float whole[4];
        for (int column = 0; column < 4; ++column)
            whole[column] = viewProjection[row * 4 + 0] * placement[column] +
                            viewProjection[row * 4 + 1] * placement[4 + column] +
                            viewProjection[row * 4 + 2] * placement[8 + column] +
                            (column == 3 ? viewProjection[row * 4 + 3] : 0.0f);
        centre[row] = whole[3];
        for (int axis = 0; axis < 3; ++axis) {
            centre[row] += whole[axis] * 0.5f * (box.boxMin[axis] + box.boxMax[axis]);
            halfSides[row][axis] = whole[axis] * 0.5f * (box.boxMax[axis] - box.boxMin[axis]);
        }
    }
    // Each plane as the weights of x, y, z and w whose sum is at least 0 inside.
    static constexpr float kPlanes[6][4] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1},
                                            {0, -1, 0, 1}, {0, 0, 1, 0}, {0, 0, -1, 1}};
    constexpr float kSlack = 1e-4f;
    float largestW = std::fabs(centre[3]);
    for (int axis = 0; axis < 3; ++axis)
        largestW += std::fabs(halfSides[3][axis]);
    const float margin = kSlack * (largestW + 1.0f);
    for (const float(&plane)[4] : kPlanes) {
        float largest = 0.0f;
        for (int row = 0; row < 4; ++row)
            largest += plane[row] * centre[row];
        for (int axis = 0; axis < 3; ++axis) {
            float side = 0.0f;
            for (int row = 0; row < 4; ++row)
                side += plane[row] * halfSides[row][axis];
            largest += std::fabs(side);
        }
        if (largest < -margin)
            return false;
    }
    return true;
}

int CMeshBatch::PlaceVisible(CRendDevice *device)
{
    float viewProjection[16];
    const bool culling = device->GetViewProjMatrix(viewProjection) != 0;
    m_visible.clear();
    for (const t_placement &placement : m_matrices)
        if (!culling || MayBeVisible(viewProjection, placement))
            m_visible.push_back(placement);
    const int count = static_cast<int>(m_visible.size());
    // The same bytes placed from the same vertices give the same vertices.
    if (m_copy == m_placedCopy && m_visible.size() == m_placedMatrices.size() &&
        (count == 0 ||
         std::memcmp(m_visible.data(), m_placedMatrices.data(), m_visible.size() * sizeof(t_placement)) == 0))
        return count;
    if (m_copy != m_placedCopy)
        m_chunkIndices.clear();
    m_placedCopy = m_copy;
    m_placedMatrices.swap(m_visible);
    const size_t bytes = m_copy->vertices.size();
    m_placed.resize(bytes * count);
    for (int i = 0; i < count; ++i)
        Place(m_placedMatrices[i], m_placed.data() + bytes * i);
    return count;
}

void CMeshBatch::Place(const t_placement &placement, uint8_t *out) const
{
    const float(*matrix)[4] = reinterpret_cast<const float(*)[4]>(placement.data());
    // GL turns normals by the inverse transpose of the placement; a turned and
    // scaled copy's normals keep the length GL would have given them.
    float normalMatrix[3][3];
    NormalMatrix(matrix, normalMatrix);
    const int stride = m_copy->stride, normalOffset = m_copy->normalOffset;
    std::memcpy(out, m_copy->vertices.data(), m_copy->vertices.size());
    for (int i = 0; i < m_copy->vertexCount; ++i, out += stride) {
        float p[3];
        std::memcpy(p, out, sizeof p);
        float moved[3];
        for (int row = 0; row < 3; ++row)
            moved[row] = matrix[row][0] * p[0] + matrix[row][1] * p[1] + matrix[row][2] * p[2] + matrix[row][3];
        std::memcpy(out, moved, sizeof moved);
        if (normalOffset < 0)
            continue;
        float n[3];
        std::memcpy(n, out + normalOffset, sizeof n);
        for (int row = 0; row < 3; ++row)
            moved[row] = normalMatrix[row][0] * n[0] + normalMatrix[row][1] * n[1] + normalMatrix[row][2] * n[2];
        std::memcpy(out + normalOffset, moved, sizeof moved);
    }
}

int CMeshBatch::Draw(CRendDevice *device, const std::function<void(int material)> &setUp)
{
    const std::vector<t_range> &ranges = m_copy->ranges;
    if (setUp)
        return DrawRanges(device, ranges.data(), ranges.data() + ranges.size(), setUp);
    return DrawRanges(device, ranges.data(), ranges.data() + ranges.size(), [this, device](int material) {
        t_bitmap *texture = material >= 0 ? m_server->GetMaterialTexture(m_mesh, material) : nullptr;
        device->SetStageTexture(0, device->GetCachedBitmap(texture));
    });
}

int CMeshBatch::DrawWhole(CRendDevice *device)
{
    const t_range whole = {-1, 0, static_cast<uint32_t>(m_copy->indices.size())};
    return DrawRanges(device, &whole, &whole + 1, [](int) {});
}

int CMeshBatch::DrawRanges(CRendDevice *device, const t_range *begin, const t_range *end,
                           const std::function<void(int material)> &setUp)
{
    if (m_matrices.empty())
        return 1;
    const int copies = PlaceVisible(device);
    if (copies == 0)
        return 1;
    device->PushVertexShader(m_copy->fvf);
    const int perChunk = std::max(1, kChunkVertices / std::max(1, m_copy->vertexCount));
    int drawn = 1;
    for (int first = 0; first < copies && drawn; first += perChunk)
        drawn = DrawChunk(device, begin, end, setUp, first, std::min(perChunk, copies - first));
    device->PopVertexShader();
    return drawn;
}

const uint16_t *CMeshBatch::ChunkIndices(const t_range &range, int count)
{
    auto kept = std::find_if(m_chunkIndices.begin(), m_chunkIndices.end(), [&range](const t_chunk_indices &indices) {
        return indices.firstIndex == range.firstIndex && indices.indexCount == range.indexCount;
    });
    if (kept == m_chunkIndices.end()) {
        m_chunkIndices.push_back(t_chunk_indices{range.firstIndex, range.indexCount, {}});
        kept = m_chunkIndices.end() - 1;
    }
    const uint16_t *in = m_copy->indices.data() + range.firstIndex;
    for (size_t copy = kept->indices.size() / range.indexCount; copy < static_cast<size_t>(count); ++copy) {
        const auto offset = static_cast<uint16_t>(copy * m_copy->vertexCount);
        for (uint32_t i = 0; i < range.indexCount; ++i)
            kept->indices.push_back(static_cast<uint16_t>(in[i] + offset));
    }
    return kept->indices.data();
}

int CMeshBatch::DrawChunk(CRendDevice *device, const t_range *begin, const t_range *end,
                          const std::function<void(int material)> &setUp, int first, int count)
{
    const int vertexCount = m_copy->vertexCount;
    const uint8_t *vertices = m_placed.data() + static_cast<size_t>(first) * vertexCount * m_copy->stride;
    for (const t_range *range = begin; range != end; ++range) {
        if (range->indexCount == 0)
            continue;
        const uint16_t *indices = ChunkIndices(*range, count);
        setUp(range->material);
        if (!device->DrawIndexedPrimitive(PRIMITIVE_TRIANGLELIST, m_copy->fvf, vertices, count * vertexCount, indices,
                                          static_cast<int>(range->indexCount) * count))
            return 0;
    }
    return 1;
}
