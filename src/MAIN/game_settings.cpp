#include "MAIN/game_settings.h"

#include "OS/registry.h"

namespace {

const char kLevelStatesSuffix[] = "_demolevels";

}  // namespace

std::string LevelStatesValueName(const char *profile)
{
    return std::string(profile) + kLevelStatesSuffix;
}

int LoadConfiguration(const char *profile, t_game_settings &settings)
{
    if (!LoadRegistryExactly(kConfigurationValueName, &settings.config, sizeof settings.config))
        SetGameDefaults(settings.config);
    ValidateConfig(settings.config);
    if (!LoadRegistryExactly(LevelStatesValueName(profile).c_str(), &settings.levels, sizeof settings.levels))
        settings.levels = t_level_states{};
    return 1;
}

int SaveConfiguration(const char *profile, const t_game_settings &settings)
{
    if (!SaveRegistryInfo(kConfigurationValueName, &settings.config, sizeof settings.config))
        return 0;
    return SaveRegistryInfo(LevelStatesValueName(profile).c_str(), &settings.levels, sizeof settings.levels);
}
