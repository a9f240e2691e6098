#include "SCENE/FX/gr_fx.h"

#include "COMMON/reporters.h"
#include "DEVICE/rend_device.h"
#include "SCENE/FX/particle_effect.h"

CGrFx::CGrFx(CRendDevice *device) : m_device(device)
{
    ASSERT(device);
}

CGrFx::~CGrFx()
{
    ReleaseTexture();
    while (m_effects.num() > 0) {
        m_effects.to_head();
        Remove(m_effects.copy_item());
    }
}

void CGrFx::ReleaseTexture()
{
    if (!m_texture)
        return;
    m_device->ReleaseBitmap(m_texture);
    m_texture = nullptr;
}

int CGrFx::UpdateAll(float time, float frameTime)
{
    m_effects.push_state();
    m_effects.to_head();
    for (int i = m_effects.num(); i > 0; --i) {
        CParticleEffect *effect = m_effects.copy_item();
        m_effects.succ();
        effect->Update(time, frameTime);
    }
    m_effects.pop_state();
    return m_effects.num();
}

void CGrFx::Remove(CParticleEffect *effect)
{
    m_effects.delete_node(effect->node);
    delete effect;
}
