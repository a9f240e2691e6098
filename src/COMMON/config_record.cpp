#include "COMMON/config_record.h"

namespace {

constexpr uint32_t kResolutionModes = 5;   // the mode table, "640x480" to "1600x1200"
constexpr uint32_t kDefaultResolution = 2;  // 1024 x 768
constexpr uint32_t kDetailLevels = 5;
constexpr uint32_t kHighestDetail = kDetailLevels - 1;
constexpr uint32_t kDefaultFsaaSamples = 2;  // 2 x 2, which the configuration program shows for 0
constexpr float kDefaultGamma = 1.0f;
constexpr float kHighestGamma = 2.5f;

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

bool IsSwitch(uint32_t word)
{
    return word <= 1;
}

bool IsResolution(uint32_t word)
{
    return word < kResolutionModes;
}

bool IsColourDepth(uint32_t word)
{
    return word == 2 || word == 4;
}

bool IsDetail(uint32_t word)
{
    return word <= kHighestDetail;
}

// 0 is the game's own default; the configuration program shows it as 2 x 2.
bool IsKnownFsaaSampling(uint32_t samples)
{
    return samples == 0 || samples == 2 || samples == 3 || samples == 4;
}

bool IsTextureSize(uint32_t word)
{
    return word == 64 || word == 128 || word == 256 || word == 512;
}

// The values each option word may hold; any other becomes the configuration program's
// default. Every word is here but `gamma` and `reserved`, which neither program reads.
const struct {
    uint32_t t_config::*word;
    bool (*allowed)(uint32_t);
} kWordRules[] = {
    {&t_config::resolution, IsResolution},
    {&t_config::bytes_per_pixel, IsColourDepth},
    {&t_config::fullscreen, IsSwitch},
    {&t_config::detail, IsDetail},
    {&t_config::music, IsSwitch},
    {&t_config::sounds, IsSwitch},
    {&t_config::sound_device, IsSwitch},
    {&t_config::antialias, IsSwitch},
    {&t_config::fsaa_samples, IsKnownFsaaSampling},
    {&t_config::no_tex_compress, IsSwitch},
    {&t_config::max_tex_size, IsTextureSize},
    {&t_config::swap_mouse_buttons, IsSwitch},
    {&t_config::reverse_wheel, IsSwitch},
    {&t_config::invert_mouse, IsSwitch},
    {&t_config::soft_cursor, IsSwitch},
    {&t_config::fix_tex_gen, IsSwitch},
    {&t_config::no_shadows, IsSwitch},
};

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
    t_config defaults;
    SetSetupDefaults(defaults);
    for (const auto &rule : kWordRules)
        if (!rule.allowed(config.*rule.word))
            config.*rule.word = defaults.*rule.word;
    if (!(config.gamma >= 0.0f && config.gamma <= kHighestGamma))
        config.gamma = defaults.gamma;
}
