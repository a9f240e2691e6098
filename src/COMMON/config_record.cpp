#include "COMMON/config_record.h"

#include <cmath>

namespace {

constexpr uint32_t kResolutionModes = 5;   // the mode table, "640x480" to "1600x1200"
constexpr uint32_t kDefaultResolution = 2;  // 1024 x 768
constexpr uint32_t kDetailLevels = 5;
constexpr uint32_t kHighestDetail = kDetailLevels - 1;
constexpr uint32_t kDefaultFsaaSamples = 2;  // 2 x 2, which the configuration program shows for 0
constexpr float kDefaultGamma = 1.0f;

// The option words both programs agree on; the two sets differ only in `fsaa_samples`.
void SetCommonDefaults(t_config &config)
{
    config.resolution = kDefaultResolution;
    config.bytes_per_pixel = 2;
    config.fullscreen = 1;
    config.detail = kHighestDetail;
    config.music = 1;
    config.sounds = 1;
    config.sound_device = 1;
    config.antialias = 0;
    config.no_tex_compress = 0;
    config.max_tex_size = 512;
    config.reserved = 0;
    config.gamma = kDefaultGamma;
    config.swap_mouse_buttons = 0;
    config.reverse_wheel = 0;
    config.invert_mouse = 0;
    config.soft_cursor = 0;
    config.fix_tex_gen = 0;
    config.no_shadows = 0;
}

bool IsKnownFsaaSampling(uint32_t samples)
{
    return samples == 0 || samples == 2 || samples == 3 || samples == 4;
}

}  // namespace

void SetSetupDefaults(t_config &config)
{
    SetCommonDefaults(config);
    config.fsaa_samples = kDefaultFsaaSamples;
}

void SetGameDefaults(t_config &config)
{
    config = t_config{};
    SetCommonDefaults(config);
    config.fsaa_samples = 0;
}

void ValidateConfig(t_config &config)
{
    if (config.resolution >= kResolutionModes)
        config.resolution = kDefaultResolution;
    if (config.detail > kHighestDetail)
        config.detail = kHighestDetail;
    if (!IsKnownFsaaSampling(config.fsaa_samples))
        config.fsaa_samples = kDefaultFsaaSamples;
    if (!std::isfinite(config.gamma) || config.gamma < 0.0f)
        config.gamma = kDefaultGamma;
}
