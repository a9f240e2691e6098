#pragma once

#include "COMMON/tglist.h"

class CRendDevice;
class CParticleEffect;
struct t_bitmap;

// The scene's particle effects: creates effects of nine kinds, updates them all each
// simulation step and draws the visible ones far to near. The manager owns its effects:
// Remove and the destructor delete them, which gives their particle systems back.
class CGrFx {
public:
    // The device must exist (assertion).
    explicit CGrFx(CRendDevice *device);
    virtual ~CGrFx();
    CGrFx(const CGrFx &) = delete;
    CGrFx &operator=(const CGrFx &) = delete;

    // Releases the manager's own texture handle when it holds one.
    void ReleaseTexture();
    // Updates every effect in creation order; the number of effects.
    int UpdateAll(float time, float frameTime);
    // Draws the effects whose box is not behind one of the planes (a, b, c, d; inside
    // where a x + b y + c z + d >= 0) far to near from the eye, at most 2048 of them,
    // and leaves the device's states as it found them. 1.
    int RenderAll(CRendDevice *device, const float eye[3], const float (*planes)[4], int planeCount);
    // Takes the effect out of the list and deletes it.
    void Remove(CParticleEffect *effect);

    // The creators: a listed effect at the origin, or null when the device gives no
    // particle system. The spare arguments are not used.
    CParticleEffect *NewFireworks(void *spare);
    CParticleEffect *NewSmoke(void *spare);   // chimney smoke, light grey
    CParticleEffect *NewSmoke2(void *spare);  // chimney smoke, dark and wider
    CParticleEffect *NewTeleport(void *spare);
    CParticleEffect *NewPuff(void *spare);
    CParticleEffect *NewExplosion(void *spare);
    CParticleEffect *NewSphere(void *spare);
    CParticleEffect *NewSphere2(void *spare);  // the same effect as NewSphere
    // Particles in the colour the integer points at (0xAARRGGBB; 0 when null).
    CParticleEffect *NewCone(const int *color);
    CParticleEffect *NewGate(void *spare);

    // The effects in creation order.
    const TGList<CParticleEffect *> &GetEffects() const { return m_effects; }

private:
    // Lists a new effect; null passes through.
    CParticleEffect *Adopt(CParticleEffect *effect);

    t_bitmap *m_texture = nullptr;
    TGList<CParticleEffect *> m_effects;
    CRendDevice *m_device;
};
