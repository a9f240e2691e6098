#pragma once

#include "platform/d3d8/d3d8_buffers.h"
#include "platform/d3d8/d3d8_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// X-file meshes, shaped like D3DX's: every mesh of a file, placed by its frames, is
// joined into one mesh whose faces are sorted by material, one subset per material.
// Reading is Assimp's; the file is checked first (mesh_x_check.h).

namespace platform {

class CD3DDevice;

// The faces of one material, FaceStart on, and the vertices they use.
struct D3DXATTRIBUTERANGE {
    uint32_t AttribId;  // the material
    uint32_t FaceStart;
    uint32_t FaceCount;
    uint32_t VertexStart;
    uint32_t VertexCount;
};

// A material as the file gives it; no texture when the name is empty.
struct D3DXMATERIAL {
    t_d3d_material MatD3D;
    std::string TextureFilename;
};

// A static triangle mesh in the device's managed pool: vertices in the mesh's vertex
// format and 16-bit indices, three per face. A read-only Lock of either buffer gives
// its copy in memory without touching GL.
class CD3DXMesh {
public:
    CD3DXMesh(CD3DDevice *device, uint32_t fvf, uint32_t vertexCount, uint32_t faceCount,
              CD3DVertexBuffer *vertices, CD3DIndexBuffer *indices, std::vector<D3DXATTRIBUTERANGE> attributes);
    ~CD3DXMesh();  // releases both buffers
    CD3DXMesh(const CD3DXMesh &) = delete;
    CD3DXMesh &operator=(const CD3DXMesh &) = delete;

    uint32_t GetFVF() const { return m_fvf; }
    uint32_t GetNumVertices() const { return m_vertexCount; }
    uint32_t GetNumFaces() const { return m_faceCount; }
    // No reference is added: the buffers live as long as the mesh.
    CD3DVertexBuffer *GetVertexBuffer() const { return m_vertices; }
    CD3DIndexBuffer *GetIndexBuffer() const { return m_indices; }
    // In material order, only materials that have faces.
    const std::vector<D3DXATTRIBUTERANGE> &GetAttributeTable() const { return m_attributes; }

    // Draws the faces of the material with the mesh's vertex format, buffers and
    // indices, which stay set on the device as D3DX leaves them. D3D_OK and nothing
    // drawn for a material without faces. The device must still exist.
    HRESULT DrawSubset(uint32_t attribId);

private:
    CD3DDevice *m_device;
    uint32_t m_fvf;
    uint32_t m_vertexCount;
    uint32_t m_faceCount;
    CD3DVertexBuffer *m_vertices;
    CD3DIndexBuffer *m_indices;
    std::vector<D3DXATTRIBUTERANGE> m_attributes;
};

// Reads the X file, named as the system names files, into one mesh on the device and
// its materials in the file's order. The vertex format is a position, then a normal,
// a diffuse colour and one pair of texture coordinates when any mesh of the file has
// them (a mesh without gets (0, 0, 0), opaque white, (0, 0)); unused vertices are
// dropped. A file that cannot be read (one without a mesh cannot) or that joins to
// more vertices than kMostMeshVertices (mesh_x_read.h) gives D3DXERR_INVALIDDATA with
// the reason; the device's refusal of a buffer comes back as it gives it.
HRESULT D3DXLoadMeshFromX(const char *fileName, CD3DDevice *device, std::vector<D3DXMATERIAL> *materials,
                          std::unique_ptr<CD3DXMesh> *mesh, std::string *reason);

}  // namespace platform
