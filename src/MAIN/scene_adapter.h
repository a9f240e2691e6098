#pragma once

#include "MAIN/app_scene.h"

class CScene;

// A loaded scene as the application's loop, camera and picking ask of it. It does not
// own the scene.
class CSceneAdapter final : public IAppScene {
public:
    explicit CSceneAdapter(CScene *scene);

    void SimulateStep(float time, float step) override;
    void UpdateVehicleMatrices(float time) override;
    void UpdateVehicleSounds() override;
    void Render(CRendDevice *device, float farDistance, float viewValue, CCamera *camera, float time,
                float frameLength, int flags) override;
    void RenderMapView(CRendDevice *device, CCamera *camera, const float centre[3], float scale, float farDistance,
                       float viewValue, float time, float frameLength) override;
    void *PickVehicleOnRay(const float start[3], const float end[3]) override;
    // A scene without terrain is flat ground at height 0 that no ray meets.
    float GetTerrainHeight(float x, float z) override;
    int HitTerrain(const float start[3], const float end[3], float hit[3]) override;
    void OnDetailLevelChanged() override;

private:
    CScene *m_scene;
};
