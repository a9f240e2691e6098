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
    m_copies = 0;
    m_placed.clear();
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
    const auto &ranges = server->GetAttributeRanges(mesh);
    for (const D3DXATTRIBUTERANGE &range : ranges)
        m_ranges.push_back({static_cast<int>(range.AttribId), range.FaceStart * 3, range.FaceCount * 3});
    if (ranges.empty())
        m_ranges.push_back({-1, 0, static_cast<uint32_t>(faces) * 3});
}

void CMeshBatch::Add(const float matrix[4][4])
{
    ASSERT(m_mesh);
    // GL turns normals by the inverse transpose of the placement; a turned and scaled
    // copy's normals keep the length GL would have given them.
    float normalMatrix[3][3];
    NormalMatrix(matrix, normalMatrix);
    const size_t bytes = m_vertices.size();
    m_placed.resize(m_placed.size() + bytes);
    uint8_t *out = m_placed.data() + m_placed.size() - bytes;
    std::memcpy(out, m_vertices.data(), bytes);
    for (int i = 0; i < m_vertexCount; ++i, out += m_stride) {
        float p[3];
        std::memcpy(p, out, sizeof p);
        float placed[3];
        for (int row = 0; row < 3; ++row)
            placed[row] = matrix[row][0] * p[0] + matrix[row][1] * p[1] + matrix[row][2] * p[2] + matrix[row][3];
        std::memcpy(out, placed, sizeof placed);
        if (m_normalOffset < 0)
            continue;
        float n[3];
        std::memcpy(n, out + m_normalOffset, sizeof n);
        for (int row = 0; row < 3; ++row)
            placed[row] = normalMatrix[row][0] * n[0] + normalMatrix[row][1] * n[1] + normalMatrix[row][2] * n[2];
        std::memcpy(out + m_normalOffset, placed, sizeof placed);
    }
    ++m_copies;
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
    if (m_copies == 0)
        return 1;
    device->PushVertexShader(m_fvf);
    const int perChunk = std::max(1, kChunkVertices / std::max(1, m_vertexCount));
    int drawn = 1;
    for (int first = 0; first < m_copies && drawn; first += perChunk)
        drawn = DrawChunk(device, begin, end, setUp, first, std::min(perChunk, m_copies - first));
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
