/*
 * Computes a mesh's box, oriented box, sphere and segment hits by locking its vertex and index
 * buffers read-only for the span of each call and reading each position from the first 12 bytes of
 * its vertex. Positions pass through an optional placement matrix, null meaning as stored. The
 * getters return what SetMeshTransform stored in the entry, while the Compute functions and the
 * segment tests read the vertices afresh on every call.
 */
#include "DEVICE/mesh_server.h"

#include "COMMON/obb.h"
#include "COMMON/vector3.h"
#include "platform/d3dx/mesh_x.h"

#include <cmath>
#include <cstring>

// Bounds and segment tests, from the copies in memory of the mesh's buffers.

using namespace platform;

namespace {

// The determinant below which a face lies edge-on to the segment and is skipped, and
// the slack of the barycentric tests, so that a segment through a shared edge hits.
constexpr float kEdgeOn = 0.0005f;
constexpr float kEdgeSlack = 0.001f;
constexpr float kShortestAxis = 0.00001f;

// The mesh's vertices and indices as stored, for the span of one call.
class CReadLock {
public:
    // Both locks are taken in the constructor and released in the destructor, so every return path
    // of a caller unlocks; copying is deleted so the unlock happens only once.
    explicit CReadLock(t_mesh_ref *handle) : m_mesh(handle->h_mesh.get()), m_stride(handle->vertex_size)
    {
        ASSERT(m_mesh->GetVertexBuffer()->Lock(0, 0, &m_vertices, D3DLOCK_READONLY) == D3D_OK);
        uint8_t *indices = nullptr;
        ASSERT(m_mesh->GetIndexBuffer()->Lock(0, 0, &indices, D3DLOCK_READONLY) == D3D_OK);
        m_indices = reinterpret_cast<const uint16_t *>(indices);
    }
    ~CReadLock()
    {
        m_mesh->GetVertexBuffer()->Unlock();
        m_mesh->GetIndexBuffer()->Unlock();
    }
    CReadLock(const CReadLock &) = delete;
    CReadLock &operator=(const CReadLock &) = delete;

    const uint8_t *Vertices() const { return m_vertices; }
    int Stride() const { return m_stride; }
    // Vertex i's position placed by the matrix (null: as stored).
    void Position(int i, const float *matrix, float out[3]) const
    {
        float p[3];
        // memcpy reads the position without assuming the vertex bytes are aligned for float; the
        // format must begin with an XYZ position for these 12 bytes to be one.
        std::memcpy(p, m_vertices + static_cast<size_t>(i) * m_stride, sizeof p);
        if (!matrix) {
            std::memcpy(out, p, sizeof p);
            return;
        }
        // Each output coordinate is one row dotted with (x, y, z, 1): the row (1, 0, 0, 5) moves x
        // by 5.
        for (int row = 0; row < 3; ++row) {
            const float *r = &matrix[row * 4];
            out[row] = r[0] * p[0] + r[1] * p[1] + r[2] * p[2] + r[3];
        }
    }
    // The stored 16-bit index, widened to int.
    int Index(int i) const { return m_indices[i]; }

private:
    CD3DXMesh *m_mesh;
    int m_stride;
    uint8_t *m_vertices = nullptr;
    const uint16_t *m_indices = nullptr;
};

void Subtract(float out[3], const float a[3], const float b[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}

}  // namespace

void CMeshServer::GetMeshBounds(t_mesh_ref *handle, float min[3], float max[3])
{
    std::memcpy(min, handle->box_min, sizeof handle->box_min);
    std::memcpy(max, handle->box_max, sizeof handle->box_max);
}

void CMeshServer::GetMeshMatrix(t_mesh_ref *handle, float block[16])
{
    std::memcpy(block, handle->obb, sizeof handle->obb);
}

void CMeshServer::GetMeshSphere(t_mesh_ref *handle, float sphere[4])
{
    std::memcpy(sphere, handle->sphere, sizeof handle->sphere);
}

void CMeshServer::ComputeMeshBox(t_mesh_ref *handle, const float *matrix, float min[3], float max[3])
{
    CReadLock lock(handle);
    for (int k = 0; k < 3; ++k) {
        // Starting at plus and minus 1e9 lets the first vertex replace both; a mesh without
        // vertices keeps these values, min above max.
        min[k] = 1e9f;
        max[k] = -1e9f;
    }
    for (int i = 0; i < handle->vertex_count; ++i) {
        float p[3];
        lock.Position(i, matrix, p);
        for (int k = 0; k < 3; ++k) {
            min[k] = std::fmin(min[k], p[k]);
            max[k] = std::fmax(max[k], p[k]);
        }
    }
}

void CMeshServer::ComputeMeshOBB(t_mesh_ref *handle, const float *matrix, float block[16])
{
    CReadLock lock(handle);
    float centre[3], axes[3][3];
    // The axes come back with lengths that the loop below uses as the half extents.
    BuildOBBPlaced(lock.Vertices(), lock.Stride(), handle->vertex_count,
                   reinterpret_cast<const float(*)[4]>(matrix), centre, axes);
    t_obb box;
    for (int j = 0; j < 3; ++j) {
        // Each axis is normalised and its length becomes its half extent: the axis (0, 3, 0) gives
        // the row (0, 1, 0) and extent 3. An axis shorter than kShortestAxis is not divided, which
        // avoids dividing by nearly zero.
        float length = std::sqrt(Dot3(axes[j], axes[j]));
        bool kept = length >= kShortestAxis;
        for (int k = 0; k < 3; ++k)
            box.row[j][k] = kept ? axes[j][k] / length : axes[j][k];
        // Row j ends with the centre's j-th coordinate.
        box.row[j][3] = centre[j];
        box.extent[j] = kept ? length : 0.0f;
    }
    static_assert(sizeof box + sizeof(float) == 16 * sizeof(float), "the block is a t_obb and one float");
    std::memcpy(block, &box, sizeof box);
    // The sixteenth float lies outside the t_obb and is set to 0 so the whole block is written.
    block[15] = 0.0f;
}

void CMeshServer::ComputeMeshSphere(t_mesh_ref *handle, const float *matrix, float sphere[4])
{
    CReadLock lock(handle);
    // Sums in double so that many vertices add up without float rounding growing with the count.
    double sum[3] = {0, 0, 0};
    for (int i = 0; i < handle->vertex_count; ++i) {
        float p[3];
        lock.Position(i, matrix, p);
        for (int k = 0; k < 3; ++k)
            sum[k] += p[k];
    }
    for (int k = 0; k < 3; ++k)
        sphere[k] = static_cast<float>(sum[k] / handle->vertex_count);
    float radiusSquared = 0.0f;
    // A second pass places each vertex again and keeps the largest squared distance, taking one
    // square root at the end; for the example above the radius is 1.
    for (int i = 0; i < handle->vertex_count; ++i) {
        float p[3], offset[3];
        lock.Position(i, matrix, p);
        Subtract(offset, p, sphere);
        radiusSquared = std::fmax(radiusSquared, Dot3(offset, offset));
    }
    sphere[3] = std::sqrt(radiusSquared);
}

void CMeshServer::SetMeshTransform(t_mesh_ref *handle, const float *matrix)
{
    // The three computations each lock the buffers on their own, one after another, with the same
    // matrix, so the stored box, block and sphere describe one placement.
    ComputeMeshBox(handle, matrix, handle->box_min, handle->box_max);
    ComputeMeshOBB(handle, matrix, handle->obb);
    ComputeMeshSphere(handle, matrix, handle->sphere);
}

int CMeshServer::IntersectMeshFirst(t_mesh_ref *handle, const float *matrix, const float start[3],
                                    const float end[3], float hit[3])
{
    return HitSegment(handle, matrix, start, end, false, hit);
}

int CMeshServer::IntersectMeshNearest(t_mesh_ref *handle, const float start[3], const float end[3], float hit[3])
{
    // A null placement: the nearest test always reads the vertices as stored.
    return HitSegment(handle, nullptr, start, end, true, hit);
}

// Moeller-Trumbore on each face in index order. Only hits on the segment count
// (0 <= t <= 1): a pick must not find what lies behind its start or past its end.
int CMeshServer::HitSegment(t_mesh_ref *handle, const float *matrix, const float start[3], const float end[3],
                            bool nearest, float hit[3])
{
    CReadLock lock(handle);
    float d[3];
    // d spans the whole segment, so t runs from 0 at start to 1 at end and the hit is start + t *
    // d.
    Subtract(d, end, start);
    float best = -1.0f;
    for (int face = 0; face < handle->face_count; ++face) {
        float p0[3], p1[3], p2[3];
        lock.Position(lock.Index(3 * face), matrix, p0);
        lock.Position(lock.Index(3 * face + 1), matrix, p1);
        lock.Position(lock.Index(3 * face + 2), matrix, p2);
        float e1[3], e2[3], p[3], s[3], q[3];
        Subtract(e1, p1, p0);
        Subtract(e2, p2, p0);
        Cross3(p, d, e2);
        float det = Dot3(e1, p);
        // A determinant near zero means the segment runs parallel to the face's plane; dividing by
        // it would blow up, so the face is skipped.
        if (det > -kEdgeOn && det < kEdgeOn)
            continue;
        Subtract(s, start, p0);
        // u and w are the barycentric weights of p1 and p2; the face is hit when both are at least
        // 0 and they sum to at most 1, each bound loosened by kEdgeSlack.
        float u = Dot3(s, p) / det;
        if (u < -kEdgeSlack || u > 1.0f + kEdgeSlack)
            continue;
        Cross3(q, s, e1);
        float w = Dot3(d, q) / det;
        if (w < -kEdgeSlack || u + w > 1.0f + kEdgeSlack)
            continue;
        float t = Dot3(e2, q) / det;
        // Example: start (0,0,-1), end (0,0,1) and a face in the plane z = 0 around the origin
        // give t = 0.5 and the hit (0,0,0).
        if (t < 0.0f || t > 1.0f)
            continue;
        // best starts at -1, below any accepted t, so the first hit always sets it; later hits
        // replace it only when nearer to start.
        if (best < 0.0f || t < best)
            best = t;
        // The first-hit test stops at the first face accepted in index order, which need not be
        // the nearest.
        if (!nearest)
            break;
    }
    // Without a hit, hit is left as the caller gave it.
    if (best < 0.0f)
        return 0;
    for (int k = 0; k < 3; ++k)
        hit[k] = start[k] + best * d[k];
    return 1;
}
