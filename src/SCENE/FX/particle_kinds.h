#pragma once

#include "SCENE/FX/particle_effect.h"

#include <cstdint>

// The nine effect kinds the manager creates. Each takes its device, particle system and
// texture handle over as CParticleEffect does.

// Particles thrown up a cone and accelerated vertically (upwards for a positive
// acceleration), fading by 0.2 a second.
class CBallisticEffect : public CParticleEffect {
protected:
    CBallisticEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture, float verticalAcceleration);
    bool Advance(t_particle *particle, float time, float frameTime) override;

private:
    float m_verticalAcceleration;
};

// A burst of 250 rising and spreading sparks every 3.5 s, coloured by the time.
class CFireworksEffect : public CBallisticEffect {
public:
    CFireworksEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture);
    void Update(float time, float frameTime) override;

protected:
    void Initialize(t_particle *particle, float time) override;
};

// Ten blue sparks each update that rise and fall back.
class CGateEffect : public CBallisticEffect {
public:
    CGateEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture);
    void Update(float time, float frameTime) override;

protected:
    void Initialize(t_particle *particle, float time) override;
};

// Chimney smoke: a puff every 0.2 s at detail levels 3 and 4 that rises, grows to its
// largest size and then thins out.
class CSmokeEffect : public CParticleEffect {
public:
    CSmokeEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture, float birthSize, float largestSize,
                 uint32_t color);
    void Update(float time, float frameTime) override;

protected:
    bool Advance(t_particle *particle, float time, float frameTime) override;
    void Initialize(t_particle *particle, float time) override;

private:
    float m_birthSize;
    float m_largestSize;
    uint32_t m_color;
};

// A burst of dark smoke every 2 s that thins out at once.
class CExplosionEffect : public CParticleEffect {
public:
    CExplosionEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture);
    void Update(float time, float frameTime) override;

protected:
    bool Advance(t_particle *particle, float time, float frameTime) override;
    void Initialize(t_particle *particle, float time) override;
};

// A burst of green sparks every 2 s that swirl upwards and grow with their height.
class CTeleportEffect : public CParticleEffect {
public:
    CTeleportEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture);
    void Update(float time, float frameTime) override;

protected:
    bool Advance(t_particle *particle, float time, float frameTime) override;
    void Initialize(t_particle *particle, float time) override;
};

// A burst of large green flakes every 2 s, flung wide.
class CPuffEffect : public CParticleEffect {
public:
    CPuffEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture);
    void Update(float time, float frameTime) override;

protected:
    bool Advance(t_particle *particle, float time, float frameTime) override;
    void Initialize(t_particle *particle, float time) override;
};

// A burst every 2 s flying out in every direction, a growing sphere.
class CSphereEffect : public CParticleEffect {
public:
    CSphereEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture);
    void Update(float time, float frameTime) override;

protected:
    bool Advance(t_particle *particle, float time, float frameTime) override;
    void Initialize(t_particle *particle, float time) override;
};

// For 3 s after it starts (again whenever its particles are all gone), rings of
// particles every 0.05 s flying out horizontally from a turning start angle, from
// heights climbing the emitter's first 80 units.
class CConeEffect : public CParticleEffect {
public:
    CConeEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture, uint32_t color);
    void Update(float time, float frameTime) override;

protected:
    bool Advance(t_particle *particle, float time, float frameTime) override;
    void Initialize(t_particle *particle, float time) override;

private:
    uint32_t m_color;
    float m_startTime = 0.0f;
    float m_angle = 0.0f;  // turns by a step with every ring
    int m_ringSize = 0;
};
