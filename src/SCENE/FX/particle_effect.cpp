#include "SCENE/FX/particle_effect.h"

#include "DEVICE/particle_system.h"
#include "DEVICE/rend_device.h"

CParticleEffect::CParticleEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture, Blend blend)
    : m_device(device), m_system(system), m_texture(texture), m_blend(blend)
{
}

CParticleEffect::~CParticleEffect()
{
    if (m_texture)
        m_device->ReleaseBitmap(m_texture);
    if (m_system)
        m_device->DeleteParticleSystem(m_system);
}

void CParticleEffect::SetPosition(float x, float y, float z)
{
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
}
