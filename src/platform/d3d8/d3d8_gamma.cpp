#include "platform/d3d8/d3d8_device.h"

#include <SDL_video.h>

namespace platform {

void CD3DDevice::SetGammaRamp(uint32_t, const t_gamma_ramp &ramp)
{
    m_gammaRamp = ramp;
    // Only a window system that has gamma ramps takes it (the offscreen driver does not).
    if (m_window)
        SDL_SetWindowGammaRamp(m_window, ramp.red, ramp.green, ramp.blue);
}

void CD3DDevice::GetGammaRamp(t_gamma_ramp *ramp)
{
    *ramp = m_gammaRamp;
}

void CD3DDevice::ReadGammaRamp()
{
    if (SDL_GetWindowGammaRamp(m_window, m_gammaRamp.red, m_gammaRamp.green, m_gammaRamp.blue) == 0)
        return;
    for (int i = 0; i < 256; ++i)
        m_gammaRamp.red[i] = m_gammaRamp.green[i] = m_gammaRamp.blue[i] = static_cast<uint16_t>(i * 257);
}

}  // namespace platform
