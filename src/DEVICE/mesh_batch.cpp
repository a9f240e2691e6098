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

// Reads a buffer's memory copy; the read-only lock uploads nothing.
template <typename T>
std::vector<T> ReadBuffer(CD3DBuffer *buffer, size_t count)
{
    std::vector<T> out;
    uint8_t *data = nullptr;
    if (!buffer || buffer->Lock(0, 0, &data, D3DLOCK_READONLY) != D3D_OK)
        return out;
    const size_t available = buffer->Length() / sizeof(T);
    out.resize(std::min(count, available));
    std::memcpy(out.data(), data, out.size() * sizeof(T));
    buffer->Unlock();
    return out;
}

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
    if (mesh == m_mesh && server == m_server)
        return;
    m_server = server;
    m_mesh = mesh;
    m_ranges.clear();
    m_fvf = server->GetMeshFVF(mesh);
    ASSERT((m_fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ);
    m_stride = server->GetVertexSize(mesh);
    m_vertexCount = server->GetNumVertices(mesh);
    ASSERT(m_vertexCount <= kChunkVertices);
    m_normalOffset = (m_fvf & D3DFVF_NORMAL) ? 12 : -1;
    m_vertices = ReadBuffer<uint8_t>(server->GetVertexBuffer(mesh), static_cast<size_t>(m_vertexCount) * m_stride);
    const int faces = server->GetNumFaces(mesh);
    m_indices = ReadBuffer<uint16_t>(server->GetIndexBuffer(mesh), static_cast<size_t>(faces) * 3);
    ASSERT(m_vertices.size() == static_cast<size_t>(m_vertexCount) * m_stride);
    ASSERT(m_indices.size() == static_cast<size_t>(faces) * 3);
    for (int axis = 0; axis < 3; ++axis) {
        m_boxMin[axis] = m_vertexCount > 0 ? std::numeric_limits<float>::max() : 0.0f;
        m_boxMax[axis] = m_vertexCount > 0 ? std::numeric_limits<float>::lowest() : 0.0f;
    }
    for (int i = 0; i < m_vertexCount; ++i) {
        float p[3];
        std::memcpy(p, m_vertices.data() + static_cast<size_t>(i) * m_stride, sizeof p);
        for (int axis = 0; axis < 3; ++axis) {
            m_boxMin[axis] = std::min(m_boxMin[axis], p[axis]);
            m_boxMax[axis] = std::max(m_boxMax[axis], p[axis]);
        }
    }
    const auto &ranges = server->GetAttributeRanges(mesh);
    for (const D3DXATTRIBUTERANGE &range : ranges)
        m_ranges.push_back({static_cast<int>(range.AttribId), range.FaceStart * 3, range.FaceCount * 3});
    if (ranges.empty())
        m_ranges.push_back({-1, 0, static_cast<uint32_t>(faces) * 3});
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
    // The box's corners in clip space (placement, then world x view x projection). The
    // view volume is -w <= x, y <= w and 0 <= z <= w; the copy can be left out only when
    // every corner is beyond one and the same of those planes. The slack keeps copies
    // that rounding alone would put outside.
    float whole[4][4];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            whole[row][column] = viewProjection[row * 4 + 0] * placement[column] +
                                 viewProjection[row * 4 + 1] * placement[4 + column] +
                                 viewProjection[row * 4 + 2] * placement[8 + column] +
                                 (column == 3 ? viewProjection[row * 4 + 3] : 0.0f);
    constexpr float kSlack = 1e-4f;
    bool inside[6] = {};
    for (int corner = 0; corner < 8; ++corner) {
        const float p[3] = {(corner & 1) ? m_boxMax[0] : m_boxMin[0], (corner & 2) ? m_boxMax[1] : m_boxMin[1],
                            (corner & 4) ? m_boxMax[2] : m_boxMin[2]};
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = whole[row][0] * p[0] + whole[row][1] * p[1] + whole[row][2] * p[2] + whole[row][3];
        const float w = clip[3], margin = kSlack * (std::fabs(w) + 1.0f);
        inside[0] = inside[0] || clip[0] + w >= -margin;
        inside[1] = inside[1] || w - clip[0] >= -margin;
        inside[2] = inside[2] || clip[1] + w >= -margin;
        inside[3] = inside[3] || w - clip[1] >= -margin;
        inside[4] = inside[4] || clip[2] >= -margin;
        inside[5] = inside[5] || w - clip[2] >= -margin;
    }
    return std::all_of(inside, inside + 6, [](bool side) { return side; });
}

int CMeshBatch::PlaceVisible(CRendDevice *device)
{
    float viewProjection[16];
    const bool culling = device->GetViewProjMatrix(viewProjection) != 0;
    m_placed.clear();
    int placed = 0;
    for (const t_placement &placement : m_matrices) {
        if (culling && !MayBeVisible(viewProjection, placement))
            continue;
        const float(*matrix)[4] = reinterpret_cast<const float(*)[4]>(placement.data());
        // GL turns normals by the inverse transpose of the placement; a turned and
        // scaled copy's normals keep the length GL would have given them.
        float normalMatrix[3][3];
        NormalMatrix(matrix, normalMatrix);
        const size_t bytes = m_vertices.size();
        m_placed.resize(m_placed.size() + bytes);
        uint8_t *out = m_placed.data() + m_placed.size() - bytes;
        std::memcpy(out, m_vertices.data(), bytes);
        for (int i = 0; i < m_vertexCount; ++i, out += m_stride) {
            float p[3];
            std::memcpy(p, out, sizeof p);
            float moved[3];
            for (int row = 0; row < 3; ++row)
                moved[row] = matrix[row][0] * p[0] + matrix[row][1] * p[1] + matrix[row][2] * p[2] + matrix[row][3];
            std::memcpy(out, moved, sizeof moved);
            if (m_normalOffset < 0)
                continue;
            float n[3];
            std::memcpy(n, out + m_normalOffset, sizeof n);
            for (int row = 0; row < 3; ++row)
                moved[row] = normalMatrix[row][0] * n[0] + normalMatrix[row][1] * n[1] + normalMatrix[row][2] * n[2];
            std::memcpy(out + m_normalOffset, moved, sizeof moved);
        }
        ++placed;
    }
    return placed;
}

int CMeshBatch::Draw(CRendDevice *device, const std::function<void(int material)> &setUp)
{
    if (setUp)
        return DrawRanges(device, m_ranges.data(), m_ranges.data() + m_ranges.size(), setUp);
    return DrawRanges(device, m_ranges.data(), m_ranges.data() + m_ranges.size(), [this, device](int material) {
        t_bitmap *texture = material >= 0 ? m_server->GetMaterialTexture(m_mesh, material) : nullptr;
        device->SetStageTexture(0, device->GetCachedBitmap(texture));
    });
}

int CMeshBatch::DrawWhole(CRendDevice *device)
{
    const t_range whole = {-1, 0, static_cast<uint32_t>(m_indices.size())};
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
    device->PushVertexShader(m_fvf);
    const int perChunk = std::max(1, kChunkVertices / std::max(1, m_vertexCount));
    int drawn = 1;
    for (int first = 0; first < copies && drawn; first += perChunk)
        drawn = DrawChunk(device, begin, end, setUp, first, std::min(perChunk, copies - first));
    device->PopVertexShader();
    return drawn;
}

int CMeshBatch::DrawChunk(CRendDevice *device, const t_range *begin, const t_range *end,
                          const std::function<void(int material)> &setUp, int first, int count)
{
    const uint8_t *vertices = m_placed.data() + static_cast<size_t>(first) * m_vertexCount * m_stride;
    for (const t_range *range = begin; range != end; ++range) {
        if (range->indexCount == 0)
            continue;
        m_chunkIndices.resize(static_cast<size_t>(range->indexCount) * count);
        uint16_t *out = m_chunkIndices.data();
        const uint16_t *in = m_indices.data() + range->firstIndex;
        for (int copy = 0; copy < count; ++copy) {
            const auto offset = static_cast<uint16_t>(copy * m_vertexCount);
            for (uint32_t i = 0; i < range->indexCount; ++i)
                *out++ = static_cast<uint16_t>(in[i] + offset);
        }
        setUp(range->material);
        if (!device->DrawIndexedPrimitive(PRIMITIVE_TRIANGLELIST, m_fvf, vertices, count * m_vertexCount,
                                          m_chunkIndices.data(), static_cast<int>(m_chunkIndices.size())))
            return 0;
    }
    return 1;
}
