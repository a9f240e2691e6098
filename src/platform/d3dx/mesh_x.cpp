/*
 * Loads a text X file into one drawable mesh on the device and draws it one material at a time.
 * D3DXLoadMeshFromX reads the file and lets ReadXMesh check and join it into a vertex byte array,
 * 16-bit indices, attribute ranges and materials. It then copies both arrays into managed buffers
 * through Fill and hands them to a CD3DXMesh, which owns them from then on. DrawSubset binds the
 * format, stream and indices and draws the range of one material.
 */
#include "platform/d3dx/mesh_x.h"

#include "platform/d3d8/d3d8_device.h"
#include "platform/d3dx/d3dx_fvf.h"
#include "platform/d3dx/d3dx_texture.h"
#include "platform/d3dx/mesh_x_read.h"
#include "platform/win/files.h"

#include <cstring>

namespace platform {

namespace {

// Fills a new buffer from memory through a lock, as every writer of buffers does.
HRESULT Fill(CD3DBuffer *buffer, const void *data, size_t length)
{
    uint8_t *memory = nullptr;
    HRESULT result = buffer->Lock(0, 0, &memory, 0);
    if (result != D3D_OK)
        return result;
    // The caller creates the buffer with exactly this byte length, so the copy fits.
    std::memcpy(memory, data, length);
    // Unlock's result is returned, so a failed unlock still fails the load.
    return buffer->Unlock();
}

}  // namespace

CD3DXMesh::CD3DXMesh(CD3DDevice *device, uint32_t fvf, uint32_t vertexCount, uint32_t faceCount,
                     CD3DVertexBuffer *vertices, CD3DIndexBuffer *indices, std::vector<D3DXATTRIBUTERANGE> attributes)
    : m_device(device),
      m_fvf(fvf),
      m_vertexCount(vertexCount),
      m_faceCount(faceCount),
      m_vertices(vertices),
      m_indices(indices),
      m_attributes(std::move(attributes))
{
}

CD3DXMesh::~CD3DXMesh()
{
    // Drops the references the constructor took over from D3DXLoadMeshFromX.
    m_vertices->Release();
    m_indices->Release();
}

HRESULT CD3DXMesh::DrawSubset(uint32_t attribId)
{
    // ReadXMesh makes at most one range per material, so at most one range matches.
    for (const D3DXATTRIBUTERANGE &range : m_attributes) {
        if (range.AttribId != attribId)
            continue;
        HRESULT result = m_device->SetVertexShader(m_fvf);
        if (result == D3D_OK)
            result = m_device->SetStreamSource(0, m_vertices, D3DXGetFVFVertexSize(m_fvf));
        if (result == D3D_OK)
            result = m_device->SetIndices(m_indices, 0);
        if (result == D3D_OK)
            result = m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, range.VertexStart, range.VertexCount,
                                                    range.FaceStart * 3, range.FaceCount);
        return result;
    }
    // A material without faces has no range, so nothing is drawn.
    return D3D_OK;
}

HRESULT D3DXLoadMeshFromX(const char *fileName, CD3DDevice *device, std::vector<D3DXMATERIAL> *materials,
                          std::unique_ptr<CD3DXMesh> *mesh, std::string *reason)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, FileKind::Mesh, bytes)) {
        *reason = "the file cannot be read";
        return D3DXERR_INVALIDDATA;
    }
    t_x_mesh_data data;
    if (!ReadXMesh(bytes.data(), bytes.size(), data, *reason))
        return D3DXERR_INVALIDDATA;

    CD3DVertexBuffer *vertices = nullptr;
    // data.vertices holds bytes, so its size is already the buffer's length.
    HRESULT result = device->CreateVertexBuffer(static_cast<uint32_t>(data.vertices.size()), 0, data.fvf,
                                                D3DPOOL_MANAGED, &vertices);
    if (result == D3D_OK)
        result = Fill(vertices, data.vertices.data(), data.vertices.size());
    CD3DIndexBuffer *indices = nullptr;
    if (result == D3D_OK)
        result = device->CreateIndexBuffer(static_cast<uint32_t>(data.indices.size() * sizeof(uint16_t)), 0,
                                           D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices);
    if (result == D3D_OK)
        result = Fill(indices, data.indices.data(), data.indices.size() * sizeof(uint16_t));
    if (result != D3D_OK) {
        *reason = "the device refused the mesh's buffers";
        if (vertices)
            vertices->Release();
        if (indices)
            indices->Release();
        return result;
    }
    // Outputs are written only from here on, so every failure above leaves *mesh and *materials as
    // they were. For example, a position and normal make 24 bytes, so 72 bytes give 3 vertices.
    uint32_t vertexCount = static_cast<uint32_t>(data.vertices.size() / data.vertex_size);
    uint32_t faceCount = static_cast<uint32_t>(data.indices.size() / 3);
    *mesh = std::make_unique<CD3DXMesh>(device, data.fvf, vertexCount, faceCount, vertices, indices,
                                        std::move(data.attributes));
    *materials = std::move(data.materials);
    return D3D_OK;
}

}  // namespace platform
