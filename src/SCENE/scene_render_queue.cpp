// Drawing the queued meshes: a run of entries of one mesh (with one texture and one
// shade) placed in one batch, each material range drawn once for all of them in the
// run's order; a lone entry from the mesh server's buffers, which are bound once, and a
// texture bound only when it changes. Lit, each material range is drawn in its
// material's colour. A run's batch is the one the same run of the queue had in the last
// frame: it places the copies again unless they are the same, under the same
// placements, so a model moved or removed is drawn where it now is, or not at all.

#include "SCENE/scene.h"

#include "DEVICE/mesh_batch.h"
#include "DEVICE/mesh_server.h"
#include "DEVICE/rend_device.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"
#include "SCENE/scene_render_local.h"
#include "platform/d3dx/mesh_x.h"

#include <algorithm>

namespace {

// Binds what the entries share and draws each one's material ranges; lit, in the
// material's colour (diffuse and ambient alike: the mesh files give no ambient colour).
class CQueueDrawer {
public:
    // blended: the entries are drawn over one another in their order. batches: the
    // queue's, run by run, kept from one frame to the next.
    CQueueDrawer(CRendDevice *device, bool lit, bool blended, std::vector<CMeshBatch> &batches)
        : m_device(device), m_server(device->GetMeshServer()), m_lit(lit), m_blended(blended), m_batches(batches)
    {
        m_device->GetTransform(TRANSFORM_WORLD, m_savedWorld);
        m_device->PushVertexShader(0);
        if (m_lit)
            m_device->GetMaterial(&m_savedMaterial[0], &m_savedMaterial[1], &m_savedMaterial[2], &m_savedMaterial[3]);
    }
    ~CQueueDrawer()
    {
        m_batches.resize(m_batchCount);
        if (m_lit)
            m_device->SetMaterial(&m_savedMaterial[0], &m_savedMaterial[1], &m_savedMaterial[2], &m_savedMaterial[3]);
        m_device->SetVertexBuffer(0, nullptr);
        m_device->SetIndexBuffer(nullptr, 0);
        m_device->PopVertexShader();
        m_device->SetTransform(TRANSFORM_WORLD, m_savedWorld);
    }
    CQueueDrawer(const CQueueDrawer &) = delete;
    CQueueDrawer &operator=(const CQueueDrawer &) = delete;

    // Draws the entries, each run of one mesh, texture and shade together.
    void DrawRuns(const CScene::t_scene_draw_entry *entries, int count)
    {
        for (int first = 0, end = 0; first < count; first = end) {
            const CScene::t_scene_draw_entry &head = entries[first];
            for (end = first + 1; end < count && entries[end].mesh == head.mesh &&
                                  entries[end].texture == head.texture && entries[end].shade == head.shade;
                 ++end) {
            }
            // Blended copies must each be drawn whole before the next: a batch draws
            // one material of every copy before the next material.
            if (end - first == 1 || (m_blended && m_server->GetAttributeRanges(head.mesh).size() > 1)) {
                for (int i = first; i < end; ++i)
                    Draw(entries[i]);
            } else {
                DrawBatch(entries + first, end - first);
            }
        }
    }

private:
    void Draw(const CScene::t_scene_draw_entry &entry)
    {
        if (!entry.mesh)
            return;
        Bind(entry.mesh);
        BindShade(entry.shade);
        m_device->SetTransform(TRANSFORM_WORLD, &entry.matrix[0][0]);
        const auto &ranges = m_server->GetAttributeRanges(entry.mesh);
        if (ranges.empty()) {
            m_device->DrawIndexedStream(PRIMITIVE_TRIANGLELIST, 0, m_vertices.count, 0, m_indices.count / 3);
            return;
        }
        for (const platform::D3DXATTRIBUTERANGE &range : ranges) {
            SetUpMaterial(entry, static_cast<int>(range.AttribId));
            m_device->DrawIndexedStream(PRIMITIVE_TRIANGLELIST, static_cast<int>(range.VertexStart),
                                        static_cast<int>(range.VertexCount), static_cast<int>(range.FaceStart * 3),
                                        static_cast<int>(range.FaceCount));
        }
    }

    // The run placed in a batch under the identity world.
    void DrawBatch(const CScene::t_scene_draw_entry *run, int count)
    {
        if (!run->mesh)
            return;
        BindShade(run->shade);
        float identity[4][4];
        SetIdentity(identity);
        m_device->SetTransform(TRANSFORM_WORLD, &identity[0][0]);
        if (m_batchCount == m_batches.size())
            m_batches.emplace_back();
        CMeshBatch &batch = m_batches[m_batchCount++];
        batch.Begin(m_server, run->mesh);
        for (int i = 0; i < count; ++i)
            batch.Add(run[i].matrix);
        // The batch draws from memory in the mesh's format: the bound buffers are no
        // longer what this drawer last set.
        m_mesh = nullptr;
        batch.Draw(m_device, [this, run](int material) { SetUpMaterial(*run, material); });
    }

    // The texture of the entry's material (or the entry's own) and, lit, its colour.
    void SetUpMaterial(const CScene::t_scene_draw_entry &entry, int material)
    {
        t_bitmap *texture = entry.texture ? entry.texture : m_server->GetMaterialTexture(entry.mesh, material);
        if (texture != m_texture || !m_textureBound) {
            BindBitmap(m_device, 0, texture);
            m_texture = texture;
            m_textureBound = true;
        }
        if (m_lit) {
            const t_rend_color &colour = m_server->GetMaterialColour(entry.mesh, material);
            m_device->SetMaterial(&colour, &colour, &m_savedMaterial[2], &m_savedMaterial[3]);
        }
    }

    void BindShade(t_bitmap *shade)
    {
        if (shade && shade != m_shade) {
            BindBitmap(m_device, CProjectedSkin::kStage, shade);
            m_shade = shade;
        }
    }

    void Bind(t_mesh_ref *mesh)
    {
        if (mesh == m_mesh)
            return;
        m_mesh = mesh;
        m_vertices = t_dx8_vbuffer{m_server->GetVertexBuffer(mesh), m_server->GetNumVertices(mesh),
                                   m_server->GetVertexSize(mesh), m_server->GetMeshFVF(mesh), 0};
        m_indices = t_dx8_ibuffer{m_server->GetIndexBuffer(mesh), m_server->GetNumFaces(mesh) * 3, 0, 0};
        m_device->SetVertexShader(m_vertices.fvf);
        m_device->SetVertexBuffer(0, &m_vertices);
        m_device->SetIndexBuffer(&m_indices, 0);
    }

    CRendDevice *m_device;
    CMeshServer *m_server;
    bool m_lit;
    bool m_blended;
    float m_savedWorld[16];
    t_rend_color m_savedMaterial[4] = {};  // diffuse, ambient, specular, emissive
    t_mesh_ref *m_mesh = nullptr;
    t_dx8_vbuffer m_vertices = {};
    t_dx8_ibuffer m_indices = {};
    t_bitmap *m_texture = nullptr;
    bool m_textureBound = false;
    t_bitmap *m_shade = nullptr;
    std::vector<CMeshBatch> &m_batches;
    size_t m_batchCount = 0;  // of them, used by this queue's runs so far
};

// A mesh server holds one mesh per file name; a missing mesh comes first.
bool MeshOrder(const t_mesh_ref *a, const t_mesh_ref *b)
{
    if (!a || !b)
        return !a && b;
    return a->id < b->id;
}

}  // namespace

void CScene::DrawQueueSorted(CRendDevice *device, t_scene_draw_entry *entries, int count, float,
                             std::vector<CMeshBatch> &batches)
{
    // One mesh's entries together, so that its buffers and textures are bound once;
    // near to far within a mesh. The meshes go in the order of their file names, not of
    // their addresses, which differ from run to run: where two meshes meet at one depth
    // the order decides which shows, and the same view must give the same picture.
    std::sort(entries, entries + count, [](const t_scene_draw_entry &a, const t_scene_draw_entry &b) {
        if (a.mesh != b.mesh)
            return MeshOrder(a.mesh, b.mesh);
        return a.distance < b.distance;
    });
    CQueueDrawer drawer(device, true, false, batches);
    drawer.DrawRuns(entries, count);
}

void CScene::DrawQueueProjected(CRendDevice *device, t_scene_draw_entry *entries, int count, int,
                                std::vector<CMeshBatch> &batches)
{
    // Without depth writes the far meshes hide one another only by their order.
    std::sort(entries, entries + count,
              [](const t_scene_draw_entry &a, const t_scene_draw_entry &b) { return a.distance > b.distance; });
    CPassStates states(device);
    states.Set(RENDERSTATE_LIGHTING, 0);
    states.Set(RENDERSTATE_ZWRITEENABLE, 0);
    states.Set(RENDERSTATE_CULLMODE, CULLMODE_CCW);
    CQueueDrawer drawer(device, false, true, batches);
    drawer.DrawRuns(entries, count);
}
