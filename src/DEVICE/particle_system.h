#pragma once

#include "COMMON/tglist.h"

#include <cstdint>

class CRendDevice;
class CParticleRenderer;
namespace platform {
class CD3DDevice;
}

// One particle as the effects keep it. Drawing reads the size, the position, the colour
// and the link.
struct t_particle {
    float size;  // the radius of the drawn triangle's inscribed circle
    float position[3];
    float velocity[3];
    float start_position[3];
    float start_velocity[3];
    float birth_time;  // game seconds
    float fade;        // 1 at birth
    uint32_t color;    // 0xAARRGGBB
    t_particle *next;  // in the live or the spare list
};

// Particle systems report success as Direct3D does (S_OK), unlike the renderer.
constexpr int PARTICLESYSTEM_OK = 0;

// One group of particles, drawn as triangles facing the camera through the device's
// particle renderer. The effects fill and move the lists; records are allocated with
// new, and the system deletes those in its lists when it goes. The render device makes
// and deletes systems (CreateParticleSystem, DeleteParticleSystem); they survive resets.
class CParticleSystem {
public:
    CParticleSystem(CRendDevice *device, CParticleRenderer *renderer);
    virtual ~CParticleSystem();
    CParticleSystem(const CParticleSystem &) = delete;
    CParticleSystem &operator=(const CParticleSystem &) = delete;

    // Empties the system and sets the limit to 10000; the three values are not used.
    // PARTICLESYSTEM_OK.
    virtual int Init(int, int, float);
    // Nothing to make again or to release: PARTICLESYSTEM_OK.
    virtual int RestoreDeviceObjects(platform::CD3DDevice *device);
    virtual int InvalidateDeviceObjects();
    // Every live particle, in list order, as one triangle around its position facing
    // the camera of the device's view, in its colour, with the texture and blending the
    // caller set. Adds live_count primitives and 3 x live_count vertices to the frame
    // statistics, or nothing when the renderer has no batch to give. 1.
    virtual int Render();

    int live_count = 0;  // the particles of the live list
    int limit = 100000;  // for the effects, which never let live_count reach it
    t_particle *live_list = nullptr;
    t_particle *spare_list = nullptr;
    t_list_node<CParticleSystem *> *node = nullptr;  // in the device's list

private:
    CRendDevice *m_device;
    CParticleRenderer *m_renderer;
};
