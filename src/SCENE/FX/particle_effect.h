#pragma once

#include "COMMON/tglist.h"

class CRendDevice;
class CParticleSystem;
struct t_bitmap;
struct t_particle;

// One particle effect: a particle system of the device that the effect fills, moves and
// retires in its own Update, the box of its live particles and the texture it draws
// with. The effect manager (CGrFx) creates, lists and deletes effects.
class CParticleEffect {
public:
    // How an effect blends its particles over the scene.
    enum class Blend {
        Additive,     // the manager's setting: one, one
        AlphaOver,    // source alpha, inverse source alpha
        AlphaAdd,     // source alpha, one
    };

    // Takes over the system and the texture handle (null when the texture is missing).
    CParticleEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture, Blend blend);
    // Releases the texture and gives the particle system back to the device.
    virtual ~CParticleEffect();
    CParticleEffect(const CParticleEffect &) = delete;
    CParticleEffect &operator=(const CParticleEffect &) = delete;

    // The live particles.
    int GetParticleCount();
    // Draws the particles with the effect's blending (the caller binds the texture);
    // the particle system's result.
    int Render(CRendDevice *device, int, int);
    // Moves and retires the particles, rebuilds the box around the survivors, then
    // emits by the kind's schedule. Time is game time in seconds.
    virtual void Update(float time, float frameTime) = 0;

    // Where new particles start.
    void SetPosition(float x, float y, float z);
    const float *GetPosition() const { return m_position; }
    // The box of the live particles after the last Update; min above max when empty.
    const float *GetBoxMin() const { return m_boxMin; }
    const float *GetBoxMax() const { return m_boxMax; }
    // The distance from the eye the manager sorted by when it last drew the effect.
    float GetDistanceKey() const { return m_distanceKey; }
    void SetDistanceKey(float key) { m_distanceKey = key; }
    t_bitmap *GetTexture() const { return m_texture; }
    CParticleSystem *GetParticleSystem() const { return m_system; }

    // The effect's node in the manager's list.
    t_list_node<CParticleEffect *> *node = nullptr;

protected:
    // The kind's motion and fading of one particle of age time - birth_time; false
    // retires it.
    virtual bool Advance(t_particle *particle, float time, float frameTime) = 0;
    // The kind's particle at birth; the record's birth time is already set.
    virtual void Initialize(t_particle *particle, float time) = 0;

    // Moves every live particle by the kind, retires those it rejects and rebuilds the
    // box around the rest.
    void AdvanceAll(float time, float frameTime);
    // Up to count new particles, stopping before the live count reaches the system's
    // limit; the number emitted.
    int EmitBurst(float time, int count);
    // True, and the emission time noted, when interval seconds have passed since the
    // last emission or none has been made yet.
    bool IsDue(float time, float interval);

    CRendDevice *m_device;
    CParticleSystem *m_system;

private:
    void ExtendBox(const float *point);

    t_bitmap *m_texture;
    Blend m_blend;
    float m_boxMin[3];
    float m_boxMax[3];
    float m_position[3] = {0.0f, 0.0f, 0.0f};
    float m_distanceKey = 0.0f;
    float m_lastEmission = 0.0f;
    bool m_hasEmitted = false;
};
