/*
 * Builds and owns one rail vehicle. Create loads every level-of-detail model through the scene and
 * constructs the vehicle only when all of them and their meshes exist. The constructor takes
 * ownership of those models, reads mesh 0's bounds to place the two axle points, and keeps the
 * inverse of the axle frame. SetPlacement multiplies a world axle frame by that inverse to get the
 * world matrix and its inverse, and HitTest uses the inverse. Sounds are loaded at construction
 * and released at destruction.
 */
#include "SCENE/RAILWAYGRAPH/vehicle.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"
#include "SCENE/RAILWAYGRAPH/railway_meshes.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"
#include "SCENE/RAILWAYGRAPH/text_copy.h"
#include "SCENE/RAILWAYGRAPH/track_units.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"

#include <cstdlib>
#include <new>

namespace {

// One path per slot of m_sounds; LoadSounds loads each one into the slot with the same index.
const char *const kSoundPaths[kVehicleSounds] = {
    "DATA\\SOUNDS\\MACHINES\\standing.wav", "DATA\\SOUNDS\\MACHINES\\signal1.wav",
    "DATA\\SOUNDS\\MACHINES\\signal2.wav",  "DATA\\SOUNDS\\MACHINES\\breaking.wav",
    "DATA\\SOUNDS\\MACHINES\\2speed1.wav",  "DATA\\SOUNDS\\MACHINES\\2speed2.wav",
    "DATA\\SOUNDS\\MACHINES\\2speed3.wav",  "DATA\\SOUNDS\\MACHINES\\2speed4.wav",
    "DATA\\SOUNDS\\MACHINES\\trains_collision.wav",
};
// Every sound that loads is given these distances through SetSoundDistances and this gain through
// SetSoundGain.
constexpr float kSoundNear = 50.0f;
constexpr float kSoundFar = 5000.0f;
constexpr float kSoundGain = 0.3f;

}  // namespace

CRailwayVehicle *CRailwayVehicle::Create(IRailwayScene *scene, CTrain *train, const CCatalogTrain *entry)
{
    // A null entry gives a count of 0 and is rejected below without being read. The count must
    // also fit the fixed model arrays, which hold kVehicleLevels entries.
    int count = entry ? entry->GetModelCount() : 0;
    if (!scene || count < 1 || count > kVehicleLevels)
        return nullptr;
    // Zero-filled, so the cleanup loop only ever deletes slots that were filled or are null.
    IRailwayModel *models[kVehicleLevels] = {};
    for (int i = 0; i < count; ++i) {
        models[i] = scene->AddModel(entry->GetModelName(i), 0, 0, 0);
        // A model without a mesh also counts as a failure, because the constructor reads mesh 0
        // for the bounds and stores each level's mesh.
        if (!models[i] || !models[i]->GetMesh()) {
            DebugLog("Cannot load vehicle model '%s'", entry->GetModelName(i));
            // Deletes every model made so far, including the failed one at i. For example, a
            // failure at i = 1 deletes models 0 and 1, so a failed Create leaves nothing behind.
            for (int j = 0; j <= i; ++j)
                delete models[j];
            return nullptr;
        }
    }
    // The vehicle now owns the models, and its destructor deletes them.
    CRailwayVehicle *vehicle = new (std::nothrow) CRailwayVehicle(train, entry, models);
    ASSERT(vehicle);
    return vehicle;
}

CRailwayVehicle::CRailwayVehicle(CTrain *train, const CCatalogTrain *entry, IRailwayModel *const *models)
    : m_entry(entry),
      m_train(train),
      m_node(nullptr),
      m_models{},
      m_meshes{},
      m_lastModel(entry->GetModelCount() - 1),
      m_name(CopyText(entry->GetModelName(entry->GetModelCount() - 1))),
      m_sounds{},
      m_currentSound(-1),
      m_referenceValue(0.0f),
      m_meshBox{}
{
    for (int i = 0; i <= m_lastModel; ++i) {
        m_models[i] = models[i];
        m_meshes[i] = models[i]->GetMesh();
    }
    // Both matrices stay identity until SetPlacement runs, so before placement HitTest treats
    // world coordinates as model coordinates.
    SetIdentity(m_world);
    SetIdentity(m_inverseWorld);

    // Both axles sit at the box's x centre and lowest y. Their z is measured back from the front
    // face (largest z): with z from -6 to 6 and a front axle of 2, the front point has z 4.
    g_RailwayMeshes->GetMeshBounds(m_meshes[0], m_boxMin, m_boxMax);
    float centreX = m_boxMin[0] + (m_boxMax[0] - m_boxMin[0]) * 0.5f;
    const float front[3] = {centreX, m_boxMin[1], m_boxMax[2] - entry->GetFrontAxle()};
    const float back[3] = {centreX, m_boxMin[1], m_boxMax[2] - entry->GetBackAxle()};
    float direction[3];
    for (int k = 0; k < 3; ++k) {
        m_frontAxle[k] = front[k];
        m_backAxle[k] = back[k];
        direction[k] = front[k] - back[k];
    }
    float frame[4][4];
    // The frame stands on the back axle and faces the front one. Its inverse, m_localFrame, maps
    // model points into axle coordinates, which SetPlacement then carries onto world axles.
    BuildAxleFrame(m_backAxle, direction, frame);
    ASSERT(InvertMatrix(frame, m_localFrame));

    // The oriented box of mesh 0, in model space, which HitTest checks first.
    g_RailwayMeshes->GetMeshMatrix(m_meshes[0], &m_meshBox);
    LoadSounds();
}

CRailwayVehicle::~CRailwayVehicle()
{
    // Sounds are released before the models are deleted.
    ReleaseSounds();
    for (int i = 0; i <= m_lastModel; ++i)
        delete m_models[i];
    std::free(m_name);
}

int CRailwayVehicle::HitTest(const float start[3], const float end[3], float hit[3])
{
    float localStart[3];
    float localEnd[3];
    // Both ends are moved into model space, so the box and mesh tests can use the model's own
    // data. As a result, the hit point comes back in model coordinates.
    TransformPoint(m_inverseWorld, start, localStart);
    TransformPoint(m_inverseWorld, end, localEnd);
    const float vector[3] = {localEnd[0] - localStart[0], localEnd[1] - localStart[1], localEnd[2] - localStart[2]};
    // The cheap box rejection comes before the mesh intersection.
    if (!SegmentOBBOverlap(localStart, vector, &m_meshBox))
        return 0;
    return g_RailwayMeshes->IntersectMeshNearest(m_meshes[0], localStart, localEnd, hit);
}

const char *CRailwayVehicle::GetName()
{
    return m_name;
}

float CRailwayVehicle::GetPitch(float value)
{
    if (!m_train)
        return 0.0f;
    // For example, value 5, reference 3 and speed 2 give 2 x 2 x kLengthUnitsPerDistanceUnit.
    return (value - m_referenceValue) * m_train->GetSpeed() * kLengthUnitsPerDistanceUnit;
}

int CRailwayVehicle::LoadSounds()
{
    for (int i = 0; i < kVehicleSounds; ++i) {
        // A null handle is kept as is; every other sound method skips null slots. The method
        // returns 1 whatever loads.
        m_sounds[i] = g_RailwayApp->CreateSound(kSoundPaths[i], 0);
        if (m_sounds[i]) {
            g_RailwayApp->SetSoundDistances(m_sounds[i], kSoundNear, kSoundFar);
            g_RailwayApp->SetSoundGain(m_sounds[i], kSoundGain);
        }
    }
    return 1;
}

int CRailwayVehicle::ReleaseSounds()
{
    for (t_sound_handle &sound : m_sounds) {
        if (sound)
            g_RailwayApp->ReleaseSound(sound);
        // Cleared, so a second call, such as the destructor's, never releases the same handle
        // twice.
        sound = nullptr;
    }
    return 1;
}

int CRailwayVehicle::StopSounds()
{
    // Calls PlaySound with both arguments 0 on each loaded sound; the handles stay loaded, unlike
    // in ReleaseSounds.
    for (t_sound_handle sound : m_sounds)
        if (sound)
            g_RailwayApp->PlaySound(sound, 0, 0);
    return 1;
}

int CRailwayVehicle::IsLocomotive()
{
    return m_entry->GetKind() == VEHICLE_LOCOMOTIVE;
}

IRailwayModel *CRailwayVehicle::GetModel(int level) const
{
    // Slots above m_lastModel were never filled, so the level is asserted to be in range.
    ASSERT(level >= 0 && level <= m_lastModel);
    return m_models[level];
}

t_mesh_ref *CRailwayVehicle::GetMesh(int level) const
{
    ASSERT(level >= 0 && level <= m_lastModel);
    return m_meshes[level];
}

void CRailwayVehicle::GetAxlePoints(float front[3], float back[3]) const
{
    for (int k = 0; k < 3; ++k) {
        front[k] = m_frontAxle[k];
        back[k] = m_backAxle[k];
    }
}

void CRailwayVehicle::GetLocalFrame(float frame[4][4]) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            frame[r][c] = m_localFrame[r][c];
}

void CRailwayVehicle::GetMeshBounds(float boxMin[3], float boxMax[3]) const
{
    for (int k = 0; k < 3; ++k) {
        boxMin[k] = m_boxMin[k];
        boxMax[k] = m_boxMax[k];
    }
}

void CRailwayVehicle::SetPlacement(const t_vehicle_placement &placement)
{
    // The placement's axle point is narrowed to float; its direction is used as given.
    const float back[3] = {static_cast<float>(placement.backAxle[0]), static_cast<float>(placement.backAxle[1]),
                           static_cast<float>(placement.backAxle[2])};
    float frame[4][4];
    BuildAxleFrame(back, placement.direction, frame);
    // world = placement frame x m_localFrame: a model point is first put into axle coordinates,
    // then carried onto the placement's axles. The model's back axle therefore lands on
    // placement.backAxle.
    MultiplyMatrix(frame, m_localFrame, m_world);
    // HitTest reads this inverse to bring world segments into model space.
    ASSERT(InvertMatrix(m_world, m_inverseWorld));
}

t_sound_handle CRailwayVehicle::GetSound(int index) const
{
    ASSERT(index >= 0 && index < kVehicleSounds);
    return m_sounds[index];
}
