/*
 * Translates the engine's material, clip-plane, light and gamma calls into device calls. Colours
 * are converted field by field, and lights are copied as raw bytes with only the type renumbered.
 * Every device result is reduced to 1 or 0 through Succeeded. Gamma rebuilds the whole 256-entry
 * ramp from the gamma value instead of adjusting the current one.
 */
#include "DEVICE/d3d8_render.h"

#include "platform/d3d8/d3d8_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The material, user clip planes, lights and the display gamma.

using namespace platform;

namespace {

// An F10 press can take the configured gamma to 0, whose ramp is black and stays
// black at the next start; gammas below this give its ramp.
constexpr float kMinGamma = 0.1f;

t_color_value ToD3D(const t_rend_color &color)
{
    return {color.r, color.g, color.b, color.a};
}

t_rend_color FromD3D(const t_color_value &color)
{
    return {color.r, color.g, color.b, color.a};
}

}  // namespace

int CRendDeviceDX8::SetMaterial(const t_rend_color *diffuse, const t_rend_color *ambient, const t_rend_color *specular,
                                const t_rend_color *emissive)
{
    ASSERT(device);
    // The specular power is always written as 0, so each call replaces whatever power the material
    // had.
    t_d3d_material material = {ToD3D(*diffuse), ToD3D(*ambient), ToD3D(*specular), ToD3D(*emissive), 0.0f};
    return Succeeded(device->SetMaterial(material));
}

int CRendDeviceDX8::GetMaterial(t_rend_color *diffuse, t_rend_color *ambient, t_rend_color *specular,
                                t_rend_color *emissive)
{
    ASSERT(device);
    t_d3d_material material;
    if (!Succeeded(device->GetMaterial(&material)))
        return 0;
    *diffuse = FromD3D(material.diffuse);
    *ambient = FromD3D(material.ambient);
    *specular = FromD3D(material.specular);
    *emissive = FromD3D(material.emissive);
    return 1;
}

uint32_t CRendDeviceDX8::GetClipPlaneEnable()
{
    ASSERT(device);
    uint32_t mask = 0;
    // A failed read gives 0, the same as no planes enabled.
    return Succeeded(device->GetRenderState(D3DRS_CLIPPLANEENABLE, &mask)) ? mask : 0;
}

int CRendDeviceDX8::SetClipPlaneEnable(uint32_t mask)
{
    ASSERT(device);
    return Succeeded(device->SetRenderState(D3DRS_CLIPPLANEENABLE, mask));
}

int CRendDeviceDX8::GetClipPlane(int index, float *plane)
{
    ASSERT(device);
    return Succeeded(device->GetClipPlane(static_cast<uint32_t>(index), plane));
}

int CRendDeviceDX8::SetClipPlane(int index, const float *plane)
{
    ASSERT(device);
    return Succeeded(device->SetClipPlane(static_cast<uint32_t>(index), plane));
}

int CRendDeviceDX8::GetClipPlaneCount()
{
    uint32_t mask = GetClipPlaneEnable();
    int count = 0;
    // Counts only the unbroken run of enabled planes from bit 0; a mask of binary 1011 gives 2,
    // because plane 2 is off.
    while (mask & (1u << count))
        ++count;
    return count;
}

int CRendDeviceDX8::SetLight(int index, const t_rend_light *light)
{
    ASSERT(device);
    t_d3d_light d3d;
    std::memcpy(&d3d, light, sizeof d3d);
    // The engine's light type is one less than Direct3D's, so engine type 0 becomes Direct3D type
    // 1. The raw copy needs t_rend_light to share t_d3d_light's byte layout.
    d3d.type = static_cast<D3DLIGHTTYPE>(light->type + 1);
    return Succeeded(device->SetLight(static_cast<uint32_t>(index), d3d));
}

int CRendDeviceDX8::GetLight(int index, t_rend_light *light)
{
    ASSERT(device);
    t_d3d_light d3d;
    if (!Succeeded(device->GetLight(static_cast<uint32_t>(index), &d3d)))
        return 0;
    std::memcpy(light, &d3d, sizeof *light);
    std::memset(light, 0, sizeof d3d.type);
    // Undoes the +1 of SetLight, so a Direct3D type 1 reads back as engine type 0.
    light->type = static_cast<uint8_t>(d3d.type - 1);
    return 1;
}

int CRendDeviceDX8::LightEnable(int index, int on)
{
    ASSERT(device);
    return Succeeded(device->LightEnable(static_cast<uint32_t>(index), on));
}

int CRendDeviceDX8::SetGamma(float gamma)
{
    // Without fullscreen gamma support nothing changes and 0 is returned.
    if (!dev_caps.fullscreen_gamma)
        return 0;
    ASSERT(device);
    t_gamma_ramp ramp;
    device->GetGammaRamp(&ramp);
    // For example, gamma 2.0 gives exponent 0.5. Entry 64 is then pow(64/255, 0.5) * 255 + 0.4 ≈
    // 128.15, truncated to 128.
    double exponent = 1.0 / std::max(gamma, kMinGamma);
    for (int i = 0; i < 256; ++i) {
        int v = static_cast<int>(std::pow(i / 255.0, exponent) * 255 + 0.4);
        // Each 8-bit level is multiplied by 256 to reach the ramp's 16-bit range; the min keeps
        // the top entry at 255 * 256.
        ramp.red[i] = static_cast<uint16_t>(std::min(v, 255) * 256);
    }
    std::copy(ramp.red, ramp.red + 256, ramp.green);
    std::copy(ramp.red, ramp.red + 256, ramp.blue);
    device->SetGammaRamp(D3DSGR_NO_CALIBRATION, ramp);
    return 1;
}
