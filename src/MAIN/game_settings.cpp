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
    const int config = LoadRegistryExactly(kConfigurationValueName, &settings.config, sizeof settings.config);
    if (config != 1)
        SetGameDefaults(settings.config);
    settings.leaveStoredConfig = config < 0;
    ValidateConfig(settings.config);
    // A shorter value holds the first levels, as a read with the record's size as its
    // limit gives them; a longer one is kept aside before the exit writes this one.
    const std::string levels = LevelStatesValueName(profile);
    settings.levels = t_level_states{};
    int size = sizeof settings.levels;
    settings.leaveStoredLevels =
        !LoadRegistryInfo(levels.c_str(), &settings.levels, &size) && KeepAsideRegistryValue(levels.c_str()) < 0;
    return 1;
}

int SaveConfiguration(const char *profile, const t_game_settings &settings)
{
    if (!settings.leaveStoredConfig &&
        !SaveRegistryInfo(kConfigurationValueName, &settings.config, sizeof settings.config))
        return 0;
    return settings.leaveStoredLevels ||
           SaveRegistryInfo(LevelStatesValueName(profile).c_str(), &settings.levels, sizeof settings.levels);
}
