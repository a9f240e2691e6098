#pragma once

#include "COMMON/config_record.h"

#include <cstdint>
#include <string>

// The settings the game keeps between runs: the configuration record it shares with
// the configuration program, and the level progress of the current profile. Both are
// registry values. A record of the wrong size, or level states longer than 256 bytes,
// count as absent and are kept aside (KeepAsideRegistryValue) before anything is
// written in their place; shorter level states give the first levels, the rest 0. A
// value that cannot be kept aside stays as it is: it is not written at all.

constexpr int kLevelStateCount = 256;

// One byte per campaign level of a profile, non-zero once the level is finished.
struct t_level_states {
    uint8_t finished[kLevelStateCount];
};
static_assert(sizeof(t_level_states) == 256, "the level-state value is 256 bytes");

struct t_game_settings {
    t_config config;
    t_level_states levels;
    // Set by LoadConfiguration when the stored value could neither be used nor kept
    // aside: SaveConfiguration leaves it as it is.
    bool leaveStoredConfig;
    bool leaveStoredLevels;
};

// The registry value that holds the profile's level states: "<profile>_demolevels".
std::string LevelStatesValueName(const char *profile);

// Reads the stored record (the game defaults when absent), mends it with ValidateConfig,
// and reads the profile's level states (all zero when absent). Returns 1.
int LoadConfiguration(const char *profile, t_game_settings &settings);

// Writes the record, then the profile's level states, each unless it is to be left as
// stored. 1 when those were written, else 0.
int SaveConfiguration(const char *profile, const t_game_settings &settings);
