// The bird flock of the sky: its meshes, its clock and its drawing.

#include "SCENE/FLOCKSET/birds_set.h"

#include "DEVICE/rend_device.h"
#include "SCENE/FLOCKSET/boid.h"
#include "SCENE/FLOCKSET/boid_set.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace {

const float kBoxMin[3] = {-7680.0f, 3900.0f, -7680.0f};
const float kBoxMax[3] = {7680.0f, 4000.0f, 7680.0f};
constexpr const char *kMeshPathFormat = "DATA\\MODELS\\MISC\\bird_%02d.x";
// Wing-beat meshes shown per second.
constexpr float kFlapRate = 10.0f;
// A box counts as behind a plane only when its nearest corner lies this far behind.
constexpr float kPlaneTolerance = -0.05f;

bool BehindAPlane(const float boxMin[3], const float boxMax[3], const float (*planes)[4], int planeCount)
{
    for (int i = 0; i < planeCount; ++i) {
        const float *plane = planes[i];
        float side = plane[3];
        for (int axis = 0; axis < 3; ++axis)
            side += plane[axis] * (plane[axis] >= 0.0f ? boxMax[axis] : boxMin[axis]);
        if (side <= kPlaneTolerance)
            return true;
    }
    return false;
}

}  // namespace

CBirdsSet::CBirdsSet(IFlockScene *scene) : m_scene(scene)
{
    m_boids = new (std::nothrow) CBoidSet(kBoxMin, kBoxMax);
    ASSERT(m_boids);
    for (int i = 0; i < kMeshCount; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, kMeshPathFormat, i + 1);
        m_meshes[i] = m_scene->AddModel(path, 0, 0, 0);
        ASSERT(m_meshes[i]);
    }
}

CBirdsSet::~CBirdsSet()
{
    Release();
}

int CBirdsSet::Init(int)
{
    return 1;
}

void CBirdsSet::Release()
{
    delete m_boids;
    m_boids = nullptr;
    for (CSceneModel *&mesh : m_meshes) {
        delete mesh;
        mesh = nullptr;
    }
}

void CBirdsSet::ClearMembers()
{
    ASSERT(m_boids);
    m_boids->Clear();
}

void CBirdsSet::Create(int count)
{
    ASSERT(m_boids);
    m_boids->Create(count);
}

int CBirdsSet::Frame(CRendDevice *device, const float *, const float (*planes)[4], int planeCount, float time, float)
{
    ASSERT(m_boids);
    m_boids->Update(time);
    Draw(device, planes, planeCount, time);
    return 1;
}

void CBirdsSet::Draw(CRendDevice *device, const float (*planes)[4], int planeCount, float time)
{
    device->PushRenderState(RENDERSTATE_CULLMODE);
    device->SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_NONE);
    for (int i = 0; i < kMeshCount; ++i)
        m_batches[i].Begin(device->GetMeshServer(), m_meshes[i]->GetMesh(CSceneModel::kMainMesh));
    const int beat = static_cast<int>(std::floor(time * kFlapRate));
    TGList<CBoid *> &members = m_boids->GetMembers();
    members.push_state();
    members.to_head();
    for (int i = members.num(); i > 0; --i) {
        const CBoid *boid = members.copy_item();
        members.succ();
        float velocity[3];
        boid->GetVelocity(velocity);
        // The bird's nose along its flight, its back up.
        float matrix[4][4];
        BuildAxleFrame(boid->position, velocity, matrix);
        const int wingBeat = ((boid->phase + beat) % kMeshCount + kMeshCount) % kMeshCount;
        CSceneModel *mesh = m_meshes[wingBeat];
        mesh->SetMatrix(matrix, 0);
        if (BehindAPlane(mesh->GetBoxMin(), mesh->GetBoxMax(), planes, planeCount))
            continue;
        m_batches[wingBeat].Add(matrix);
    }
    members.pop_state();
    // The birds are placed in the batches: the world is the top of the stack, as it
    // was under each bird's own matrix.
    float identity[4][4];
    SetIdentity(identity);
    device->PushMatrix(&identity[0][0], kComposeWithTop);
    for (CMeshBatch &batch : m_batches)
        batch.Draw(device);
    device->PopMatrix();
    device->PopRenderState(RENDERSTATE_CULLMODE);
}
