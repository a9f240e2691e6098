#pragma once

class CCamera;
class CRendDevice;

// The scene as the application's loop, camera and loading screen use it: the current
// level's world.
class IAppScene {
public:
    virtual ~IAppScene() = default;

    // One simulation step of step seconds ending at time (both 0 for the zero step).
    virtual void SimulateStep(float time, float step) = 0;
    virtual void UpdateVehicleMatrices(float time) = 0;
    virtual void UpdateVehicleSounds() = 0;
    virtual void Render(CRendDevice *device, float farDistance, float viewValue, CCamera *camera, float time,
                        float frameLength, int flags) = 0;
    virtual void RenderMapView(CRendDevice *device, CCamera *camera, const float centre[3], float scale,
                               float farDistance, float viewValue, float time, float frameLength) = 0;
    // The train that owns the first railway vehicle on the segment, or null.
    virtual void *PickVehicleOnRay(const float start[3], const float end[3]) = 0;
    virtual float GetTerrainHeight(float x, float z) = 0;
    // 1 with the hit point when the segment meets the terrain.
    virtual int HitTerrain(const float start[3], const float end[3], float hit[3]) = 0;
    virtual void OnDetailLevelChanged() = 0;
};
