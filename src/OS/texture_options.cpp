#include "OS/texture_options.h"

#include "OS/app_services.h"
#include "platform/win/memory_status.h"

namespace {

// The game's defaults as far as texture loading reads them; the capability record
// stays zero until the configuration program has stored one.
t_config GameDefaultConfig()
{
    t_config config = {};
    config.max_tex_size = 512;
    return config;
}

}  // namespace

int g_PhysicalMemoryMB = static_cast<int>(platform::TotalPhysicalMemory() >> 20);

int TextureOption(const t_config &config, int kind)
{
    switch (kind) {
    case 0:
        return 2;
    case 1:
        return config.max_tex_size == 512 ? 1024 : static_cast<int>(config.max_tex_size);
    case 2:
        return (config.caps.dxt[0] || config.caps.dxt[4]) && !config.no_tex_compress ? 1 : 0;
    case 3:
        return config.max_tex_size > 512 ? static_cast<int>(config.max_tex_size) : 512;
    case 4:
        return 256;
    default:
        return 0;
    }
}

int IAppServices::GetTextureOption(int kind)
{
    static const t_config defaults = GameDefaultConfig();
    return TextureOption(defaults, kind);
}
