// The stored configuration record and level states, as the game reads them from the
// settings store: any bytes, any size. The record the game keeps must always be one it
// can use.

#include "fuzz_file.h"

#include "COMMON/reporters.h"
#include "MAIN/game_settings.h"
#include "OS/registry.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CFuzzFile store("unused");
    static const int configured = setenv("XDG_CONFIG_HOME", store.Folder().c_str(), 1);
    (void)configured;
    SaveRegistryInfo("configuration", data, static_cast<int>(size));
    SaveRegistryInfo("Player_demolevels", data, static_cast<int>(size));
    t_game_settings settings;
    LoadConfiguration("Player", settings);
    const t_config &config = settings.config;
    ASSERT(config.resolution <= 4 && config.detail <= 4);
    ASSERT(config.fsaa_samples == 0 || (config.fsaa_samples >= 2 && config.fsaa_samples <= 4));
    ASSERT(std::isfinite(config.gamma) && config.gamma >= 0.0f);
    return 0;
}
