#include "MAIN/game_settings.h"

#include "OS/registry.h"

#include <cstring>
#include <vector>

namespace {

const char kConfigurationValue[] = "configuration";
const char kLevelStatesSuffix[] = "_demolevels";

// Fills the object from the value only when the value holds exactly its size: a value
// one byte longer does not fit the buffer, so a longer one is also refused.
bool LoadExactly(const char *name, void *object, int size)
{
    std::vector<unsigned char> buffer(static_cast<size_t>(size) + 1);
    int read = static_cast<int>(buffer.size());
    if (!LoadRegistryInfo(name, buffer.data(), &read) || read != size)
        return false;
    std::memcpy(object, buffer.data(), static_cast<size_t>(size));
    return true;
}

}  // namespace

std::string LevelStatesValueName(const char *profile)
{
    return std::string(profile) + kLevelStatesSuffix;
}

int LoadConfiguration(const char *profile, t_game_settings &settings)
{
    if (!LoadExactly(kConfigurationValue, &settings.config, sizeof settings.config))
        SetGameDefaults(settings.config);
    ValidateConfig(settings.config);
    if (!LoadExactly(LevelStatesValueName(profile).c_str(), &settings.levels, sizeof settings.levels))
        settings.levels = t_level_states{};
    return 1;
}

int SaveConfiguration(const char *profile, const t_game_settings &settings)
{
    if (!SaveRegistryInfo(kConfigurationValue, &settings.config, sizeof settings.config))
        return 0;
    return SaveRegistryInfo(LevelStatesValueName(profile).c_str(), &settings.levels, sizeof settings.levels);
}
