/*
 * Builds, once per mesh, a memory copy of its vertex and index buffers with its format, stride,
 * bounding box and per-material index ranges, and caches it in the entry as a shared pointer.
 * Later calls return the cached copy. The copy's box is computed from the stored positions, not
 * from the placed bounds the entry keeps.
 */
#include "DEVICE/mesh_server.h"

#include "COMMON/reporters.h"
#include "DEVICE/mesh_copy.h"
#include "platform/d3d8/d3d8_buffers.h"
#include "platform/d3d8/d3d8_fvf.h"
#include "platform/d3dx/mesh_x.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace platform;

namespace {

// Reads a buffer's memory copy; the read-only lock uploads nothing.
template <typename T>
std::vector<T> ReadBuffer(CD3DBuffer *buffer, size_t count)
{
    std::vector<T> out;
    uint8_t *data = nullptr;
    if (!buffer || buffer->Lock(0, 0, &data, D3DLOCK_READONLY) != D3D_OK)
        return out;
    // The count is clamped to what the buffer holds: a 100-byte buffer read as uint16_t gives at
    // most 50 values. A null buffer or a failed lock gives an empty vector.
    const size_t available = buffer->Length() / sizeof(T);
    out.resize(std::min(count, available));
    std::memcpy(out.data(), data, out.size() * sizeof(T));
    buffer->Unlock();
    return out;
}

void ComputeBox(t_mesh_copy &copy)
{
    for (int axis = 0; axis < 3; ++axis) {
        // With no vertices the box is all zeros; otherwise it starts at the float extremes so the
        // first vertex sets both corners.
        copy.boxMin[axis] = copy.vertexCount > 0 ? std::numeric_limits<float>::max() : 0.0f;
        copy.boxMax[axis] = copy.vertexCount > 0 ? std::numeric_limits<float>::lowest() : 0.0f;
    }
    for (int i = 0; i < copy.vertexCount; ++i) {
        float p[3];
        std::memcpy(p, copy.vertices.data() + static_cast<size_t>(i) * copy.stride, sizeof p);
        for (int axis = 0; axis < 3; ++axis) {
            copy.boxMin[axis] = std::min(copy.boxMin[axis], p[axis]);
            copy.boxMax[axis] = std::max(copy.boxMax[axis], p[axis]);
        }
    }
}

}  // namespace

std::shared_ptr<const t_mesh_copy> CMeshServer::GetMeshCopy(t_mesh_ref *handle)
{
    // Cached: every call after the first returns the same copy.
    if (handle->copy)
        return handle->copy;
    auto copy = std::make_shared<t_mesh_copy>();
    copy->fvf = GetMeshFVF(handle);
    ASSERT((copy->fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ);
    copy->stride = GetVertexSize(handle);
    copy->vertexCount = GetNumVertices(handle);
    // In this vertex format the normal follows the 12-byte position, so its offset is 12 whenever
    // the normal flag is set.
    copy->normalOffset = (copy->fvf & D3DFVF_NORMAL) ? 12 : -1;
    copy->vertices =
        ReadBuffer<uint8_t>(GetVertexBuffer(handle), static_cast<size_t>(copy->vertexCount) * copy->stride);
    const int faces = GetNumFaces(handle);
    copy->indices = ReadBuffer<uint16_t>(GetIndexBuffer(handle), static_cast<size_t>(faces) * 3);
    ASSERT(copy->vertices.size() == static_cast<size_t>(copy->vertexCount) * copy->stride);
    ASSERT(copy->indices.size() == static_cast<size_t>(faces) * 3);
    ComputeBox(*copy);
    const auto &ranges = GetAttributeRanges(handle);
    for (const D3DXATTRIBUTERANGE &range : ranges)
        copy->ranges.push_back({static_cast<int>(range.AttribId), range.FaceStart * 3, range.FaceCount * 3});
    // A mesh without an attribute table gets one range, of material -1, over every index.
    if (ranges.empty())
        copy->ranges.push_back({-1, 0, static_cast<uint32_t>(faces) * 3});
    handle->copy = std::move(copy);
    return handle->copy;
}
