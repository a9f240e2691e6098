#include "DEVICE/d3d8_render.h"

#include "DEVICE/particle_renderer.h"
#include "DEVICE/particle_system.h"

#include <new>

// The device's particle systems and its particle renderer around resets. The systems
// answer PARTICLESYSTEM_OK (0) for success, the renderer 1.

namespace {

// What the device asks of every new system; the system does not use them.
constexpr int kSystemSize = 512;
constexpr float kSystemRange = 99999.0f;

// Runs the operation on every system of the list; 1 when it succeeded on each.
template <typename t_operation>
int EverySystem(TGList<CParticleSystem *> &systems, t_operation operation)
{
    int succeeded = 1;
    systems.push_state();
    systems.to_head();
    for (int i = systems.num(); i > 0; --i) {
        succeeded &= operation(systems.copy_item()) ? 1 : 0;
        systems.succ();
    }
    systems.pop_state();
    return succeeded;
}

}  // namespace

CParticleSystem *CRendDeviceDX8::CreateParticleSystem()
{
    auto *system = new (std::nothrow) CParticleSystem(this, p_render);
    ASSERT(system);
    ASSERT(system->Init(kSystemSize, kSystemSize, kSystemRange) == PARTICLESYSTEM_OK);
    system->node = particle_systems.add_tail(system);
    return system;
}

void CRendDeviceDX8::DeleteParticleSystem(CParticleSystem *system)
{
    particle_systems.delete_node(system->node);
    delete system;
}

void CRendDeviceDX8::DeleteParticleSystems()
{
    while (particle_systems.num() > 0) {
        particle_systems.to_head();
        DeleteParticleSystem(particle_systems.copy_item());
    }
}

int CRendDeviceDX8::InvalidateParticles()
{
    int succeeded = EverySystem(particle_systems, [](CParticleSystem *system) {
        return system->InvalidateDeviceObjects() == PARTICLESYSTEM_OK;
    });
    if (p_render)
        succeeded &= p_render->InvalidateDeviceObjects() == 1;
    return succeeded;
}

int CRendDeviceDX8::RestoreParticles()
{
    int succeeded = EverySystem(particle_systems, [this](CParticleSystem *system) {
        return system->RestoreDeviceObjects(device) == PARTICLESYSTEM_OK;
    });
    if (p_render)
        succeeded &= p_render->RestoreDeviceObjects(device) == 1;
    return succeeded;
}
