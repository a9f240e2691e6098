#pragma once

#include "COMMON/root_object.h"
#include "COMMON/search_tree.h"
#include "COMMON/tarray.h"
#include "DEVICE/rend_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRendDeviceDX8;
struct t_bitmap;
struct t_mesh_copy;
namespace platform {
class CD3DIndexBuffer;
class CD3DVertexBuffer;
class CD3DXMesh;
struct D3DXATTRIBUTERANGE;
struct D3DXMATERIAL;
}  // namespace platform

// The mesh handle: the server's entry of one loaded X file. Callers read it only
// through the server.
struct t_mesh_ref {
    std::unique_ptr<platform::CD3DXMesh> h_mesh;
    int32_t num_materials;
    TArray<t_bitmap *> textures;  // per material, null when it has no texture
    std::vector<t_rend_color> colours;  // per material, its diffuse colour
    float box_min[3];
    float box_max[3];
    float obb[16];    // the oriented-box block, see GetMeshMatrix
    float sphere[4];  // centre, radius
    int32_t vertex_count;
    int32_t face_count;
    int32_t vertex_size;
    int32_t ref_cnt;
    std::string id;  // the file name, the key of the index
    t_tree_node<t_mesh_ref *> *node;
    std::shared_ptr<const t_mesh_copy> copy;  // read at the first GetMeshCopy
};

// The render device's cache of static meshes from X files: asking twice for one file
// name shares one mesh and counts its holders. Names are compared byte for byte,
// letter case included. Each material's texture comes from the device's texture
// server. Main thread only.
//
// A placement matrix is 12 floats, three rows of (a, b, c, d): a point p is placed at
// row . (p.x, p.y, p.z, 1) for each row; the first three rows of an engine matrix.
class CMeshServer : public CRootObject {
public:
    explicit CMeshServer(CRendDeviceDX8 *device);  // the device must not be null
    ~CMeshServer() override;                       // Done

    // Logs "CMeshServer::Done(): %d meshes still allocated !" when any is, then frees
    // every mesh whatever its holders, with its textures.
    virtual void Done();
    // The mesh of the file, loaded unless an entry of the name exists (which gains a
    // holder). Null, with the reason logged and nothing registered, when the file
    // cannot be read. A material texture that cannot be loaded is logged and left
    // out: the material is drawn without texture.
    virtual t_mesh_ref *LoadMesh(const char *name);
    // Drops one holder and returns the holders left; the last one frees the mesh and
    // its textures and ends the handle.
    virtual int ReleaseMesh(t_mesh_ref *handle);

    // The boxes and the sphere of the mesh as loaded, or as the last SetMeshTransform
    // placed it.
    virtual void GetMeshBounds(t_mesh_ref *handle, float min[3], float max[3]);
    // The oriented box block: the t_obb of the vertices (COMMON/obb.h: three rows of
    // unit axis and centre coordinate, then the half extents) and one 0, the shape of
    // a row-major 4 x 4 matrix. An axis shorter than 0.00001 keeps its length with
    // half extent 0. Frames are part of the vertices: this is no frame matrix.
    virtual void GetMeshMatrix(t_mesh_ref *handle, float block[16]);
    virtual void GetMeshSphere(t_mesh_ref *handle, float sphere[4]);
    // The same for the vertices placed by the matrix.
    virtual void ComputeMeshBox(t_mesh_ref *handle, const float *matrix, float min[3], float max[3]);
    virtual void ComputeMeshOBB(t_mesh_ref *handle, const float *matrix, float block[16]);
    // Centre: the mean of the placed positions; radius: the largest distance from it.
    virtual void ComputeMeshSphere(t_mesh_ref *handle, const float *matrix, float sphere[4]);
    // Computes the three into the entry, which the getters above then give.
    virtual void SetMeshTransform(t_mesh_ref *handle, const float *matrix);

    virtual int GetNumMaterials(t_mesh_ref *handle);
    virtual t_bitmap *GetMaterialTexture(t_mesh_ref *handle, int material);
    // The material's diffuse colour as the file gives it (white when it gives none).
    virtual const t_rend_color &GetMaterialColour(t_mesh_ref *handle, int material);
    // One handle per material; null when the mesh has no material.
    virtual t_bitmap **GetMaterialTextures(t_mesh_ref *handle);

    // For callers that draw from the buffers themselves: the buffers (alive as long as
    // the mesh; no reference added), 16-bit indices, three per face, faces sorted by
    // material.
    virtual platform::CD3DVertexBuffer *GetVertexBuffer(t_mesh_ref *handle);
    virtual platform::CD3DIndexBuffer *GetIndexBuffer(t_mesh_ref *handle);
    virtual int GetNumVertices(t_mesh_ref *handle);
    virtual int GetNumFaces(t_mesh_ref *handle);
    // The Direct3D vertex format and its bytes per vertex.
    virtual uint32_t GetMeshFVF(t_mesh_ref *handle);
    virtual int GetVertexSize(t_mesh_ref *handle);
    // The faces and vertices of each material, one range per material in face order.
    virtual const std::vector<platform::D3DXATTRIBUTERANGE> &GetAttributeRanges(t_mesh_ref *handle);
    // The mesh's memory copy (the format must start with an XYZ position), read at the
    // first call and kept with the mesh: later calls give the same one until the mesh
    // is freed. A holder of the pointer keeps the copy alive after that, so a copy is
    // never mistaken for that of a later mesh at the same address.
    std::shared_ptr<const t_mesh_copy> GetMeshCopy(t_mesh_ref *handle);

    // Holders counted by hand; DropMeshRef never frees, and a count below 0 is an
    // assertion failure.
    virtual t_mesh_ref *AddMeshRef(t_mesh_ref *handle);
    virtual int DropMeshRef(t_mesh_ref *handle);

    // Draws with the mesh's own vertex format. textured non-zero: subset -1 draws
    // every material in order, each with its texture on stage 0 (none for a material
    // without), another value that material only. textured 0: the whole mesh in one
    // draw with the textures already bound. The statistics gain the mesh's faces and
    // vertices. A null handle draws nothing; 1, or 0 after a logged drawing error.
    virtual int RenderMesh(t_mesh_ref *handle, int subset, int textured);

    // The segment from start to end against the faces (two-sided; faces thinner than
    // the test's tolerance are never hit): 1 with the hit point, or 0 with hit
    // untouched. First: the first face hit in index order, the vertices placed by the
    // matrix. Nearest: the hit nearest to start, the vertices as stored.
    virtual int IntersectMeshFirst(t_mesh_ref *handle, const float *matrix, const float start[3], const float end[3],
                                   float hit[3]);
    virtual int IntersectMeshNearest(t_mesh_ref *handle, const float start[3], const float end[3], float hit[3]);

    // The entry of the name, or null.
    virtual t_mesh_ref *FindMesh(const char *name);

private:
    // Each material's colour, and its texture from the mesh's directory.
    void LoadMaterials(t_mesh_ref *entry, const std::vector<platform::D3DXMATERIAL> &materials);
    void FreeEntry(t_mesh_ref *entry);
    // The first or the nearest hit of the segment, as the two tests above.
    int HitSegment(t_mesh_ref *handle, const float *matrix, const float start[3], const float end[3], bool nearest,
                   float hit[3]);

    TSearchTree<t_mesh_ref *> m_index;
    CRendDeviceDX8 *m_device;
};
