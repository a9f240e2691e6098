/*
 * Keeps loaded X-file meshes in a search tree ordered by file name, so that LoadMesh finds an
 * existing entry and adds a holder instead of reading the file again. A new entry is filled in
 * order: the mesh from the loader, its counts, each material's colour and texture, then its bounds
 * under the identity placement, and only then is it inserted into the tree. ReleaseMesh and Done
 * take entries out of the tree before FreeEntry releases their textures and deletes them, so
 * FindMesh never returns a freed entry. RenderMesh draws either material by material with
 * textures, or the whole mesh as one indexed triangle list.
 */
#include "DEVICE/mesh_server.h"

#include "COMMON/file_utils.h"
#include "DEVICE/d3d8_render.h"
#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/d3d8_errors.h"
#include "platform/d3dx/d3dx_fvf.h"
#include "platform/d3dx/mesh_x.h"

#include <new>

// Loading, sharing, freeing and drawing; the bounds and the segment tests are in
// mesh_server_bounds.cpp.

using namespace platform;

namespace {

// Orders the tree by the entries' file names with the same CompareNames that FindMesh applies to a
// bare name, so a lookup follows the order that insertions made.
int CompareEntries(t_mesh_ref *const *a, t_mesh_ref *const *b)
{
    return CompareNames((*a)->id.c_str(), (*b)->id.c_str());
}

// The identity placement: the rows (1,0,0,0), (0,1,0,0) and (0,0,1,0) leave every point where it
// is, so the bounds a mesh starts with are those of its stored vertices.
const float kIdentityPlacement[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

}  // namespace

CMeshServer::CMeshServer(CRendDeviceDX8 *device) : m_index(CompareEntries), m_device(device)
{
    ASSERT(m_device);
}

CMeshServer::~CMeshServer()
{
    Done();
}

void CMeshServer::Done()
{
    // The walk goes over a copy of the entries, the index being emptied first.
    TGList<t_mesh_ref *> entries;
    m_index.ToList(entries);
    if (entries.num() > 0)
        DebugLog("CMeshServer::Done(): %d meshes still allocated !", entries.num());
    m_index.RemoveAll();
    for (entries.to_head(); entries.Act(); entries.succ())
        FreeEntry(entries.copy_item());
}

t_mesh_ref *CMeshServer::LoadMesh(const char *name)
{
    // A name already loaded shares its entry: the file is not read again and only the holder count
    // grows.
    t_mesh_ref *found = FindMesh(name);
    if (found) {
        ++found->ref_cnt;
        return found;
    }

    std::vector<D3DXMATERIAL> materials;
    std::unique_ptr<CD3DXMesh> mesh;
    std::string reason;
    // On failure nothing has been allocated or registered yet, so returning null leaves the server
    // unchanged.
    if (D3DXLoadMeshFromX(name, m_device->GetD3DDevice(), &materials, &mesh, &reason) != D3D_OK) {
        DebugLog("CMeshServer::LoadMesh(): cannot load \"%s\": %s", name, reason.c_str());
        return nullptr;
    }
    auto *entry = new (std::nothrow) t_mesh_ref();
    ASSERT(entry);
    entry->h_mesh = std::move(mesh);
    entry->id = name;
    entry->ref_cnt = 1;
    entry->vertex_count = static_cast<int32_t>(entry->h_mesh->GetNumVertices());
    entry->face_count = static_cast<int32_t>(entry->h_mesh->GetNumFaces());
    entry->vertex_size = static_cast<int32_t>(D3DXGetFVFVertexSize(entry->h_mesh->GetFVF()));
    LoadMaterials(entry, materials);
    // Must follow the counts and vertex_size set above, since the bounds read vertex_count
    // vertices at vertex_size bytes each from the locked buffer.
    SetMeshTransform(entry, kIdentityPlacement);
    // The tree node is kept in the entry so that ReleaseMesh can remove it without searching by
    // name.
    entry->node = m_index.Insert(&entry);
    ASSERT(entry->node);
    return entry;
}

void CMeshServer::LoadMaterials(t_mesh_ref *entry, const std::vector<D3DXMATERIAL> &materials)
{
    entry->num_materials = static_cast<int32_t>(materials.size());
    ASSERT(entry->textures.Init(entry->num_materials));
    // The directory keeps its trailing separator, so the texture path doubles it; the
    // name stays as built, since it is the texture server's key, and the path layer
    // reads the doubled separator as one.
    std::vector<char> directory(entry->id.size() + 1);
    // The directory part of a name is never longer than the name, so id.size() + 1 bytes hold it
    // with its terminator.
    ASSERT(SplitPath(entry->id.c_str(), nullptr, 0, directory.data(), directory.size(), nullptr, 0, nullptr, 0));
    for (int i = 0; i < entry->num_materials; ++i) {
        const t_color_value &diffuse = materials[static_cast<size_t>(i)].MatD3D.diffuse;
        // A colour is pushed for every material in order, so colours[i] and textures[i] describe
        // the same material.
        entry->colours.push_back({diffuse.r, diffuse.g, diffuse.b, diffuse.a});
        // Set to null before any texture is tried, so a material with no texture name, or whose
        // texture fails to load, stays null, the value FreeEntry skips.
        entry->textures[i] = nullptr;
        const std::string &texture = materials[static_cast<size_t>(i)].TextureFilename;
        if (texture.empty())
            continue;
        std::string path = std::string(directory.data()) + "\\" + texture;
        entry->textures[i] = m_device->GetBitmap(path.c_str(), 0);
        if (!entry->textures[i])
            DebugLog("CMeshServer::LoadMesh(): cannot load texture \"%s\"", path.c_str());
    }
}

int CMeshServer::ReleaseMesh(t_mesh_ref *handle)
{
    // Returns while other holders remain; only a count reaching 0 removes and frees the entry.
    // Example: two LoadMesh calls of one name give count 2; the first release returns 1, the
    // second frees.
    if (--handle->ref_cnt != 0)
        return handle->ref_cnt;
    // Removed from the tree first, so a later LoadMesh of the same name reads the file afresh
    // instead of finding this entry.
    m_index.Remove(handle->node);
    FreeEntry(handle);
    return 0;
}

void CMeshServer::FreeEntry(t_mesh_ref *entry)
{
    for (int i = 0; i < entry->textures.Num(); ++i)
        if (entry->textures[i])
            m_device->ReleaseBitmap(entry->textures[i]);
    // Deleting the entry destroys its mesh; its memory copy lives on only while some caller still
    // holds the shared pointer.
    delete entry;
}

t_mesh_ref *CMeshServer::FindMesh(const char *name)
{
    auto test = [](t_tree_node<t_mesh_ref *> *node, const char *key) {
        return CompareNames(node->item->id.c_str(), key);
    };
    // A search by bare name: the lambda compares a node's id with the key in the same order
    // CompareEntries gives the tree.
    t_tree_node<t_mesh_ref *> *node = FindWith(m_index.Root(), name, test);
    return node ? node->item : nullptr;
}

int CMeshServer::GetNumMaterials(t_mesh_ref *handle)
{
    return handle->num_materials;
}

t_bitmap *CMeshServer::GetMaterialTexture(t_mesh_ref *handle, int material)
{
    return handle->textures[material];
}

const t_rend_color &CMeshServer::GetMaterialColour(t_mesh_ref *handle, int material)
{
    return handle->colours[static_cast<size_t>(material)];
}

t_bitmap **CMeshServer::GetMaterialTextures(t_mesh_ref *handle)
{
    return handle->textures.Data();
}

CD3DVertexBuffer *CMeshServer::GetVertexBuffer(t_mesh_ref *handle)
{
    return handle->h_mesh->GetVertexBuffer();
}

CD3DIndexBuffer *CMeshServer::GetIndexBuffer(t_mesh_ref *handle)
{
    return handle->h_mesh->GetIndexBuffer();
}

int CMeshServer::GetNumVertices(t_mesh_ref *handle)
{
    return handle->vertex_count;
}

int CMeshServer::GetNumFaces(t_mesh_ref *handle)
{
    return handle->face_count;
}

uint32_t CMeshServer::GetMeshFVF(t_mesh_ref *handle)
{
    return handle->h_mesh->GetFVF();
}

int CMeshServer::GetVertexSize(t_mesh_ref *handle)
{
    return handle->vertex_size;
}

const std::vector<D3DXATTRIBUTERANGE> &CMeshServer::GetAttributeRanges(t_mesh_ref *handle)
{
    return handle->h_mesh->GetAttributeTable();
}

t_mesh_ref *CMeshServer::AddMeshRef(t_mesh_ref *handle)
{
    ++handle->ref_cnt;
    return handle;
}

int CMeshServer::DropMeshRef(t_mesh_ref *handle)
{
    ASSERT(--handle->ref_cnt >= 0);
    return handle->ref_cnt;
}

int CMeshServer::RenderMesh(t_mesh_ref *handle, int subset, int textured)
{
    if (!handle)
        return 1;
    CD3DXMesh *mesh = handle->h_mesh.get();
    if (textured) {
        // Subset -1 widens to every material: with 3 materials it draws 0, 1 and 2; any other
        // value draws that material alone. A mesh with 0 materials gives last = -1 and draws
        // nothing.
        int first = subset == -1 ? 0 : subset;
        int last = subset == -1 ? handle->num_materials - 1 : subset;
        for (int i = first; i <= last; ++i) {
            m_device->SetStageTexture(0, m_device->GetCachedBitmap(handle->textures[i]));
            mesh->DrawSubset(static_cast<uint32_t>(i));
        }
    } else {
        // The whole mesh in its own format, whatever format the caller left set.
        if (!m_device->SetVertexShader(mesh->GetFVF()) ||
            !m_device->SetStreamSource(0, mesh->GetVertexBuffer(), handle->vertex_size) ||
            !m_device->SetIndices(mesh->GetIndexBuffer(), 0))
            return 0;
        // Draws from vertex 0 over all vertex_count vertices and face_count triangles from index
        // 0: every face in one call.
        HRESULT result = m_device->GetD3DDevice()->DrawIndexedPrimitive(
            D3DPT_TRIANGLELIST, 0, static_cast<uint32_t>(handle->vertex_count), 0,
            static_cast<uint32_t>(handle->face_count));
        if (result != D3D_OK) {
            DebugLog("D3D_error: %s", D3DErrorText(result));
            return 0;
        }
        // After a successful draw the stream and index slots are unbound, so the device is left
        // with none of this mesh's buffers set.
        m_device->SetStreamSource(0, nullptr, 0);
        m_device->SetIndices(nullptr, 0);
    }
    // Counted for the whole mesh in either path, even when a single subset was drawn.
    t_render_stats *stats = m_device->GetRenderStats();
    stats->primitives += handle->face_count;
    stats->vertices += handle->vertex_count;
    return 1;
}
