#pragma once

// What the scene's drawing files share: the switches they pass the device and the
// models, states changed for one pass and put back at its end, visibility tests
// against frustum planes, and textures by handle.

#include "DEVICE/rend_device.h"

#include <cstdint>

class CCamera;
class CGridBlock;
struct t_bitmap;

// RenderMesh's textured and CSceneModel::Render's option: every material with its texture.
constexpr int kTextured = 1;
// CSceneModel::Render's setMatrix: the mesh placed by the model's matrix.
constexpr int kPlaceByMatrix = 1;
// The alpha test's reference for the track: only what is mostly opaque is drawn.
constexpr intptr_t kTrackAlphaReference = 100;

// Pushes each state before it changes it and pops them all, last first, when it goes,
// so that a pass leaves the device as it found it.
class CPassStates {
public:
    explicit CPassStates(CRendDevice *device) : m_device(device) {}
    ~CPassStates();
    CPassStates(const CPassStates &) = delete;
    CPassStates &operator=(const CPassStates &) = delete;

    void Set(int state, intptr_t value);
    void SetStage(int stage, int state, int value);
    // Alpha blending with source alpha over inverse source alpha.
    void Blend();

private:
    static constexpr int kMaxPushed = 24;
    struct t_pushed {
        int stage;  // -1 for a render state
        int state;
    };
    CRendDevice *m_device;
    t_pushed m_pushed[kMaxPushed];
    int m_count = 0;
};

// The terrain's light on what stands on it: a skin of the terrain projected from
// above onto stage 1, whose alpha (the light term the skin generator paints, 1 where
// nothing shades the ground) darkens the colour of what is drawn. Skin 0 holds the
// light at the ground, skin 1 the light high above it. Off, touching nothing, when
// the device has a single stage, the projected-texture switch is off or the terrain
// has no skin; the stage is put back when the object goes.
class CProjectedSkin {
public:
    // Things farther than this from the eye take the light of skin 1.
    static constexpr float kNearDistance = 200.0f;
    static constexpr int kStage = 1;

    // Off as well without a terrain.
    CProjectedSkin(CRendDevice *device, CGridBlock *terrain, CCamera *camera);
    ~CProjectedSkin();
    CProjectedSkin(const CProjectedSkin &) = delete;
    CProjectedSkin &operator=(const CProjectedSkin &) = delete;

    bool IsOn() const { return m_on; }
    // The skin for something at that distance from the eye; none while off.
    t_bitmap *SkinFor(float distance) const;
    // Projects the skin (0 or 1); nothing while off.
    void Bind(int skin);

private:
    CRendDevice *m_device;
    CPassStates m_states;
    t_bitmap *m_skins[2] = {};
    float m_savedTransform[16] = {};
    bool m_on = false;
};

// Inside every plane (a x + b y + c z + d >= -margin for the centre, less the radius).
bool SphereInPlanes(const float (*planes)[4], int planeCount, const float centre[3], float radius, float margin);
// Some corner of the box inside every plane.
bool BoxInPlanes(const float (*planes)[4], int planeCount, const float boxMin[3], const float boxMax[3]);
// The six planes of the device's current view and projection, inside where >= 0.
void PlanesOfDevice(CRendDevice *device, float planes[6][4]);
// The application's texture on the stage; none leaves the stage untextured.
void BindAppTexture(CRendDevice *device, int stage, int index);
void BindBitmap(CRendDevice *device, int stage, t_bitmap *bitmap);
// The distance from the point to the nearest point of the box (0 inside).
float DistanceToBox(const float point[3], const float boxMin[3], const float boxMax[3]);
// The scene light's form: the sun, a directional light shining along the direction
// (every model in the level lit alike, faces turned to it brightest).
t_rend_light MakeSceneLight(const float diffuse[3], const float ambient[3], const float direction[3]);
// The light as light 0, on.
void EnableSceneLight(CRendDevice *device, const t_rend_light &light);
// Light 0 off.
void DisableSceneLight(CRendDevice *device);
