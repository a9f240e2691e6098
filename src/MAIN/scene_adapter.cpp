/*
 * Passes each call the application's loop, camera and picking make straight on to the wrapped
 * scene, which the constructor asserts is not null. Only picking and terrain add anything. A
 * picked vehicle comes back as its train, untyped. The terrain queries fall back to a value of
 * their own when the scene has no terrain.
 */
#include "MAIN/scene_adapter.h"

#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/scene.h"

CSceneAdapter::CSceneAdapter(CScene *scene) : m_scene(scene)
{
    ASSERT(scene);
}

void CSceneAdapter::SimulateStep(float time, float step)
{
    m_scene->SimulateStep(time, step);
}

// The time argument is dropped; the scene updates its vehicle matrices without it.
void CSceneAdapter::UpdateVehicleMatrices(float)
{
    m_scene->UpdateVehicleMatrices();
}

void CSceneAdapter::UpdateVehicleSounds()
{
    m_scene->UpdateVehicleSounds();
}

void CSceneAdapter::Render(CRendDevice *device, float farDistance, float viewValue, CCamera *camera, float time,
                           float frameLength, int flags)
{
    m_scene->Render(device, farDistance, viewValue, camera, time, frameLength, flags);
}

void CSceneAdapter::RenderMapView(CRendDevice *device, CCamera *camera, const float centre[3], float scale,
                                  float farDistance, float viewValue, float time, float frameLength)
{
    m_scene->RenderMapView(device, camera, centre, scale, farDistance, viewValue, time, frameLength);
}

void *CSceneAdapter::PickVehicleOnRay(const float start[3], const float end[3])
{
    CRailwayVehicle *vehicle = m_scene->PickVehicleOnRay(start, end);
    // A ray that meets no vehicle gives null rather than a train.
    return vehicle ? vehicle->GetTrain() : nullptr;
}

float CSceneAdapter::GetTerrainHeight(float x, float z)
{
    CGridBlock *terrain = m_scene->GetTerrain();
    return terrain ? terrain->GetHeight(x, z) : 0.0f;
}

int CSceneAdapter::HitTerrain(const float start[3], const float end[3], float hit[3])
{
    CGridBlock *terrain = m_scene->GetTerrain();
    return terrain ? terrain->HitTest(start, end, 0, hit) : 0;
}

void CSceneAdapter::OnDetailLevelChanged()
{
    m_scene->OnDetailLevelChanged();
}
