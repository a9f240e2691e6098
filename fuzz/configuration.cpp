// The stored configuration record and level states, as the game reads them from the
// settings store: any bytes, any size. The record the game keeps must always be one it
// can use, and a value it cannot use is kept aside whole, never lost.

#include "fuzz_file.h"

#include "COMMON/reporters.h"
#include "MAIN/game_settings.h"
#include "OS/registry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool Holds(const std::string &path, const uint8_t *data, size_t size)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.is_open() && bytes.size() == size && std::equal(bytes.begin(), bytes.end(), data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CFuzzFile store("unused");
    static const int configured = setenv("XDG_CONFIG_HOME", store.Folder().c_str(), 1);
    (void)configured;
    SaveRegistryInfo("configuration", data, static_cast<int>(size));
    SaveRegistryInfo("Player_demolevels", data, static_cast<int>(size));
    t_game_settings settings;
    LoadConfiguration("Player", settings);
    t_config mended = settings.config;
    ValidateConfig(mended);
    ASSERT(std::memcmp(&mended, &settings.config, sizeof mended) == 0);
    const std::string values = store.Folder() + "/junctiva/";
    ASSERT(Holds(values + (size == sizeof(t_config) ? "configuration.bin" : "configuration.unusable.bin"), data, size));
    ASSERT(Holds(values + (size <= sizeof(t_level_states) ? "player_demolevels.bin" : "player_demolevels.unusable.bin"),
                 data, size));
    std::filesystem::remove(values + "configuration.unusable.bin");
    std::filesystem::remove(values + "player_demolevels.unusable.bin");
    return 0;
}
