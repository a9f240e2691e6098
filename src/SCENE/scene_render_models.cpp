// The models' pass: what culling finds, the game models and the trains, queued and
// drawn near first, far meshes after them, then the trains' vehicles.

#include "SCENE/scene.h"

#include "COMMON/camera.h"
#include "DEVICE/rend_device.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"
#include "SCENE/RAYTRACE/scene_octree.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/scene_render_local.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Game models count as visible this far behind a plane.
constexpr float kGameModelMargin = 0.05f;
// Alpha-test reference set before the near models and again before the vehicles; the far meshes
// get the value on the next line instead.
constexpr intptr_t kNearAlphaReference = 100;
constexpr intptr_t kFarAlphaReference = 4;

// Through the correctly rounded square root.
float ExactDistance(const float a[3], const float b[3])
{
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

}  // namespace

// Appends one model to the draw queue and drops it silently once the queue is full. The far mesh
// (lod 1) is chosen only when the model has one and lies beyond the application's far-mesh
// distance. For example, with that distance at 500, a model at 600 that has a far mesh gets lod 1,
// and one at 400 gets lod 0.
void CScene::QueueModel(CSceneModel *model, float distance)
{
    if (m_drawCount >= kDrawQueueCapacity)
        return;
    int lod = model->GetMesh(CSceneModel::kFarMesh) && distance > g_AppServices->GetFarMeshDistance() ? 1 : 0;
    t_scene_draw_entry &entry = m_drawQueue[m_drawCount++];
    entry.object = model;
    entry.kind = kDrawModel;
    // The marker comes only from the model's first-face-test flag.
    entry.marked = (model->GetFlags() & kModelFlagFirstFaceTest) ? 1 : 0;
    entry.lod = lod;
    entry.distance = distance;
    entry.mesh = model->GetMesh(lod == 1 ? CSceneModel::kFarMesh : CSceneModel::kMainMesh);
    // No texture of its own, so the drawer takes each material's texture from the mesh.
    entry.texture = nullptr;
    entry.shade = nullptr;
    // The render and scale matrices are combined once here, so the drawer needs only the entry's
    // matrix.
    MultiplyMatrix(model->GetRenderMatrix(), model->GetScaleMatrix(), entry.matrix);
}

// Queues the shared arrow marker above a model: over its sphere centre in x and z, and above its
// box top by the lift plus a time-varying bob. The arrow's translation goes in column 3 of an
// identity matrix, the same place QueueParts reads a position from.
void CScene::QueueArrow(CSceneModel *model, const float eye[3], float time)
{
    if (m_drawCount >= kDrawQueueCapacity)
        return;
    CSceneModel *arrow = m_markers[kMarkerArrow];
    const float *sphere = model->GetWorldSphere();
    const float point[3] = {sphere[0], model->GetBoxMax()[1] + kArrowLift + ArrowBob(time), sphere[2]};
    t_scene_draw_entry &entry = m_drawQueue[m_drawCount++];
    entry.object = arrow;
    entry.kind = kDrawModel;
    entry.marked = 0;
    entry.lod = 0;
    // Exact distance to the arrow's own point, so the arrow sorts among the other entries by where
    // it is drawn.
    entry.distance = ExactDistance(point, eye);
    entry.mesh = arrow->GetMesh(CSceneModel::kMainMesh);
    entry.texture = nullptr;
    entry.shade = nullptr;
    SetIdentity(entry.matrix);
    for (int k = 0; k < 3; ++k)
        entry.matrix[k][3] = point[k];
}

// Copies the trains' parts into a queue, stopping when the queue is full; any remaining parts are
// not drawn.
void CScene::QueueParts(const t_draw_entry *parts, int count, const float eye[3], t_scene_draw_entry *queue,
                        int *queueCount)
{
    for (int i = 0; i < count && *queueCount < kDrawQueueCapacity; ++i) {
        const t_draw_entry &part = parts[i];
        // A part's model need not be a scene model; only scene models carry the queued mark to
        // clear.
        if (auto *model = dynamic_cast<CSceneModel *>(part.model))
            model->SetFlags(model->GetFlags() & ~kItemFlagQueued);
        t_scene_draw_entry &entry = queue[(*queueCount)++];
        entry.object = part.model;
        entry.kind = kDrawVehiclePart;
        entry.marked = 0;
        entry.lod = 0;
        // Distance is taken from the translation column of the part's matrix.
        const float position[3] = {part.matrix[0][3], part.matrix[1][3], part.matrix[2][3]};
        entry.distance = ExactDistance(position, eye);
        entry.mesh = part.mesh;
        entry.texture = part.texture;
        entry.shade = nullptr;
        std::memcpy(entry.matrix, part.matrix, sizeof entry.matrix);
    }
}

// Rebuilds the frame's queue from nothing: octree hits, then game models tested against the planes
// on their own, then arrows, then train parts.
void CScene::CollectDrawQueue(CCamera *camera, const float (*planes)[4], int planeCount, uint32_t mask, float time)
{
    m_cullQueue.resize(kRenderQueueCapacity);
    m_drawQueue.resize(kDrawQueueCapacity);
    m_partQueue.resize(kMaxDrawEntries);
    m_drawCount = 0;
    float eye[3];
    camera->GetPosition(eye);

    int culled = 0;
    m_octree->CullFrustum(m_octree->GetRoot(), eye, planes, planeCount, mask, m_cullQueue.data(), &culled);
    for (int i = 0; i < culled; ++i) {
        const t_render_queue_entry &found = m_cullQueue[i];
        // Culling marks what it queues so that a model in several leaves comes once;
        // the mark goes now that the frame has it.
        found.object->SetFlags(found.object->GetFlags() & ~kItemFlagQueued);
        // Other kinds found by culling only lose their mark; they are not queued here.
        if (found.kind == kQueuedModel)
            QueueModel(static_cast<CSceneModel *>(found.object), found.distance);
    }
    for (t_list_node<CSceneModel *> *node = FirstNode(&m_gameModels); node; node = node->next) {
        const float *sphere = node->item->GetWorldSphere();
        // The margin lets a game model slightly behind a plane still count as visible.
        if (SphereInPlanes(planes, planeCount, sphere, sphere[3], kGameModelMargin))
            QueueModel(node->item, ExactDistance(sphere, eye));
    }
    // QueueArrow appends to this same queue, so only the entries queued before it are scanned; the
    // arrows never get arrows of their own.
    const int models = m_drawCount;
    for (int i = 0; i < models; ++i) {
        auto *model = static_cast<CSceneModel *>(m_drawQueue[i].object);
        if (model->GetFlags() & kModelFlagHighlight)
            QueueArrow(model, eye, time);
    }
    // BuildRenderList appends from this running count, so all trains share one part buffer.
    int parts = 0;
    for (t_list_node<CTrain *> *node = FirstNode(m_railway->GetTrains()); node; node = node->next)
        node->item->BuildRenderList(time, m_partQueue.data(), &parts);
    QueueParts(m_partQueue.data(), parts, eye, m_drawQueue.data(), &m_drawCount);
}

// With skipCollect set, the queue built by the previous collection is drawn again. With the models
// switch off, nothing is collected and the queue is emptied.
void CScene::RenderModels(CRendDevice *device, const float (*planes)[4], int planeCount, CCamera *camera, float time,
                          float, int skipCollect, int projected)
{
    // The projection is read now and put back at the end, whatever the passes set.
    float projection[16];
    device->GetTransform(TRANSFORM_PROJECTION, projection);
    // Only a projected pass takes its light from the terrain.
    CGridBlock *lightSource = projected ? m_terrain : nullptr;
    if (!skipCollect) {
        if (g_AppServices->GetRenderSwitch(IAppServices::kSwitchModels))
            CollectDrawQueue(camera, planes, planeCount, ~0u, time);
        else
            m_drawCount = 0;
    }

    CPassStates states(device);
    t_scene_draw_entry *queue = m_drawQueue.data();
    // Moves the lod-0 entries ahead of the far ones without reordering either group; for example,
    // lods [0,1,0,1] become [0,0,1,1], giving a near count of 2.
    t_scene_draw_entry *far =
        std::stable_partition(queue, queue + m_drawCount, [](const t_scene_draw_entry &e) { return e.lod == 0; });
    const int nearCount = static_cast<int>(far - queue);
    states.Set(RENDERSTATE_ALPHAREF, kNearAlphaReference);
    if (nearCount > 0)
        DrawQueueSorted(device, queue, nearCount, time, m_nearBatches);
    device->SetRenderState(RENDERSTATE_ALPHAREF, kFarAlphaReference);
    // Far meshes are drawn whether or not a near one is in view: an overview of
    // distant scenery must not go empty. Unlit, they take the ground's light.
    if (m_drawCount > nearCount) {
        // The blend and the projected shade last only for the far pass.
        CPassStates farStates(device);
        farStates.Blend();
        CProjectedSkin shade(device, lightSource, camera);
        DrawQueueProjected(device, far, m_drawCount - nearCount, shade.IsOn() ? 1 : 0, m_farBatches);
    }

    // Reset even when trains are switched off, so an empty vehicle queue is left behind.
    m_vehicleQueue.resize(kDrawQueueCapacity);
    m_vehicleCount = 0;
    if (g_AppServices->GetRenderSwitch(IAppServices::kSwitchTrains)) {
        device->SetRenderState(RENDERSTATE_ALPHAREF, kNearAlphaReference);
        float eye[3];
        camera->GetPosition(eye);
        int parts = 0;
        m_partQueue.resize(kMaxDrawEntries);
        for (t_list_node<CTrain *> *node = FirstNode(m_railway->GetTrains()); node; node = node->next)
            node->item->Render(camera, planes, planeCount, m_partQueue.data(), &parts);
        QueueParts(m_partQueue.data(), parts, eye, m_vehicleQueue.data(), &m_vehicleCount);
        // Near vehicles in the ground's light, far ones in the light from above.
        CProjectedSkin shade(device, lightSource, camera);
        for (int i = 0; i < m_vehicleCount; ++i)
            m_vehicleQueue[i].shade = shade.SkinFor(m_vehicleQueue[i].distance);
        DrawQueueSorted(device, m_vehicleQueue.data(), m_vehicleCount, time, m_vehicleBatches);
    }
    device->SetTransform(TRANSFORM_PROJECTION, projection);
}
