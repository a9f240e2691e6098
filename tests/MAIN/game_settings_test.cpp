/*
 * Checks loading and saving of game settings through a file store under XDG_CONFIG_HOME: a
 * 660-byte configuration record and, for each profile, a 256-byte level-states value whose file
 * name the tests expect in lower case. A load takes the record whole when its size is exactly
 * right and mends out-of-range fields. A value of the wrong size counts as absent, is moved to an
 * unusable copy and logged once, and the next save writes a fresh value in its place. Saving
 * returns 1 on success and 0 when the store cannot be written.
 */
#include "MAIN/game_settings.h"
#include "settings_fixture.h"

#include "OS/registry.h"
#include "support/captured_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using GameSettings = SettingsTest;

// Files the fixture's folder writes under config/junctiva are read back through this path, so both
// name the same store.
std::string StorePath(const std::string &fileName)
{
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/junctiva/" + fileName;
}

// The bytes of a file of the store; empty when it is missing.
std::vector<unsigned char> StoredBytes(const std::string &fileName)
{
    std::ifstream in(StorePath(fileName), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int LogLines(const CapturedLog &log)
{
    return static_cast<int>(std::count(log.str().begin(), log.str().end(), '\n'));
}

// Starts from the setup defaults and sets fields unlike the game defaults (resolution 4 against 2,
// gamma 1.7 against 1.0), so a loaded copy can be told from a defaulted one.
t_config StoredRecord()
{
    t_config config = {};
    SetSetupDefaults(config);
    config.resolution = 4;
    config.bytes_per_pixel = 4;
    config.fullscreen = 0;
    config.gamma = 1.7f;
    config.fsaa_samples = 3;
    config.caps.dxt[0] = 1;
    return config;
}

int LoadedLevelByte(const char *profile, int index)
{
    t_game_settings settings;
    LoadConfiguration(profile, settings);
    return settings.levels.finished[index];
}

}  // namespace

TEST_F(GameSettings, AbsentValuesGiveTheGameDefaults)
{
    t_game_settings settings;
    // Filled with 0x5A so any byte the load leaves untouched breaks the comparisons.
    std::memset(&settings, 0x5A, sizeof settings);
    EXPECT_EQ(LoadConfiguration("Anna", settings), 1);
    t_config defaults;
    SetGameDefaults(defaults);
    EXPECT_EQ(std::memcmp(&settings.config, &defaults, sizeof defaults), 0);
    EXPECT_EQ(settings.config.resolution, 2u);
    EXPECT_EQ(settings.config.bytes_per_pixel, 2u);
    EXPECT_EQ(settings.config.max_tex_size, 512u);
    EXPECT_EQ(settings.config.gamma, 1.0f);
    const t_level_states none = {};
    EXPECT_EQ(std::memcmp(&settings.levels, &none, sizeof none), 0);
}

TEST_F(GameSettings, StoredRecordIsTakenWholeAndSavedBack)
{
    const t_config stored = StoredRecord();
    ASSERT_EQ(SaveRegistryInfo("configuration", &stored, 660), 1);
    t_game_settings settings;
    LoadConfiguration("Anna", settings);
    EXPECT_EQ(std::memcmp(&settings.config, &stored, sizeof stored), 0);

    // The same float expression on both sides must survive the save bit for bit for the exact
    // comparison to hold.
    settings.config.gamma = 1.0f + 0.1f + 0.1f + 0.1f;
    settings.levels.finished[7] = 1;
    ASSERT_EQ(SaveConfiguration("Anna", settings), 1);

    t_config written;
    int size = 660;
    ASSERT_EQ(LoadRegistryInfo("configuration", &written, &size), 1);
    EXPECT_EQ(size, 660);
    EXPECT_EQ(written.gamma, 1.0f + 0.1f + 0.1f + 0.1f);
    EXPECT_EQ(written.caps.dxt[0], 1u);
    EXPECT_EQ(written.resolution, 4u);
    EXPECT_EQ(LoadedLevelByte("Anna", 7), 1);
}

// A record one byte short or long, from another version or a damaged store, counts as
// absent rather than as a record read in part; it is kept aside before the exit's
// save writes the defaults in its place.
TEST_F(GameSettings, ARecordOfAnotherSizeIsKeptAsideAndCountsAsAbsent)
{
    // 659 and 661 are one byte off, 0 and 1 far short; each loads as defaults, logs one line, and
    // at save is moved whole to configuration.unusable.bin while a full 660-byte record is
    // written.
    for (int size : {659, 661, 0, 1}) {
        std::vector<unsigned char> bytes(static_cast<size_t>(size), 0x33);
        ASSERT_EQ(SaveRegistryInfo("configuration", bytes.data(), size), 1);

        CapturedLog log;
        t_game_settings settings;
        LoadConfiguration("Anna", settings);
        EXPECT_EQ(settings.config.resolution, 2u) << size;
        EXPECT_EQ(settings.config.gamma, 1.0f) << size;
        EXPECT_EQ(settings.config.caps.dxt[0], 0u) << size;
        EXPECT_EQ(LogLines(log), 1) << size << ": " << log.str();
        ASSERT_EQ(SaveConfiguration("Anna", settings), 1);

        EXPECT_EQ(StoredBytes("configuration.unusable.bin"), bytes) << size;
        EXPECT_EQ(StoredBytes("configuration.bin").size(), 660u) << size;
        // Removing the kept copy frees its name for the next size; left in place, the next
        // keep-aside would need another name.
        std::filesystem::remove(StorePath("configuration.unusable.bin"));
    }
}

// The level states are read with a 256-byte limit: a shorter value gives its levels
// and the rest are unfinished; a longer one is kept aside, and the profile starts with
// no finished levels.
TEST_F(GameSettings, ShortLevelStatesKeepTheirLevelsAndLongOnesAreKeptAside)
{
    // Up to 256 bytes are taken as read, the rest of the 256 staying 0; 257 or more keeps none, is
    // moved aside and logs one line. The save always writes 256 bytes.
    const struct {
        size_t size;
        size_t levelsKept;
        bool keptAside;
    } cases[] = {{255, 255, false}, {1, 1, false}, {0, 0, false}, {256, 256, false}, {257, 0, true}, {4096, 0, true}};
    for (const auto &c : cases) {
        std::vector<unsigned char> stored(c.size);
        for (size_t i = 0; i < c.size; ++i)
            stored[i] = static_cast<unsigned char>(1 + i % 200);
        ASSERT_EQ(SaveRegistryInfo("Anna_demolevels", stored.data(), static_cast<int>(c.size)), 1);

        CapturedLog log;
        t_game_settings settings;
        LoadConfiguration("Anna", settings);
        for (size_t i = 0; i < 256; ++i)
            ASSERT_EQ(settings.levels.finished[i], i < c.levelsKept ? stored[i] : 0) << c.size << " level " << i;
        ASSERT_EQ(SaveConfiguration("Anna", settings), 1);

        std::vector<unsigned char> written = StoredBytes("anna_demolevels.bin");
        ASSERT_EQ(written.size(), 256u) << c.size;
        EXPECT_TRUE(std::equal(written.begin(), written.begin() + c.levelsKept, stored.begin())) << c.size;
        if (c.keptAside) {
            EXPECT_EQ(StoredBytes("anna_demolevels.unusable.bin"), stored) << c.size;
            EXPECT_EQ(LogLines(log), 1) << c.size << ": " << log.str();
            std::filesystem::remove(StorePath("anna_demolevels.unusable.bin"));
        } else {
            EXPECT_EQ(LogLines(log), 0) << c.size << ": " << log.str();
        }
    }
}

// With every name a value could be kept aside as taken, an unusable value stays as it
// is, one line says so, and the exit's save writes the other value but never this one.
TEST_F(GameSettings, AValueThatCannotBeKeptAsideStaysAsItIs)
{
    const struct {
        const char *name;
        const char *file;  // without ".bin"
        size_t size;
        const char *other;  // the file of the value that is written
        size_t otherSize;
    } cases[] = {{"configuration", "configuration", 659, "anna_demolevels.bin", 256},
                 {"Anna_demolevels", "anna_demolevels", 300, "configuration.bin", 660}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(StorePath(""));
        const std::vector<unsigned char> stored(c.size, 0x44);
        ASSERT_EQ(SaveRegistryInfo(c.name, stored.data(), static_cast<int>(c.size)), 1);
        const std::string file = c.file;
        // The plain unusable name and the copies numbered 2 to 99 are all taken, leaving no name
        // to move the value to; no copy numbered 100 is tried.
        m_folder.Write("config/junctiva/" + file + ".unusable.bin", "taken");
        for (int copy = 2; copy <= 99; ++copy)
            m_folder.Write("config/junctiva/" + file + ".unusable-" + std::to_string(copy) + ".bin", "taken");

        CapturedLog log;
        t_game_settings settings;
        LoadConfiguration("Anna", settings);
        EXPECT_EQ(log.str(), "The stored value \"" + std::string(c.name) +
                                 "\" cannot be used and cannot be kept aside: it stays as it is, not written over\n");
        settings.levels.finished[3] = 1;
        settings.config.gamma = 1.5f;
        ASSERT_EQ(SaveConfiguration("Anna", settings), 1);

        // The unusable value keeps its bytes, and the other value is still saved at its full size.
        EXPECT_EQ(StoredBytes(file + ".bin"), stored);
        EXPECT_EQ(StoredBytes(c.other).size(), c.otherSize);
        EXPECT_EQ(StoredBytes(file + ".unusable-99.bin"), std::vector<unsigned char>({'t', 'a', 'k', 'e', 'n'}));
        EXPECT_FALSE(std::filesystem::exists(StorePath(file + ".unusable-100.bin")));
    }
}

TEST_F(GameSettings, StoredRecordIsMended)
{
    t_config stored = StoredRecord();
    // Each out-of-range field is reset on its own: resolution 9 to 2, detail 7 to 4, gamma -1 to
    // 1.0, while bytes_per_pixel 4 from the record is kept.
    stored.resolution = 9;
    stored.detail = 7;
    stored.gamma = -1.0f;
    SaveRegistryInfo("configuration", &stored, 660);
    t_game_settings settings;
    LoadConfiguration("Anna", settings);
    EXPECT_EQ(settings.config.resolution, 2u);
    EXPECT_EQ(settings.config.detail, 4u);
    EXPECT_EQ(settings.config.gamma, 1.0f);
    EXPECT_EQ(settings.config.bytes_per_pixel, 4u);
}

// Each profile has a value of its own, named after it; a new profile's value is
// written at its first save.
TEST_F(GameSettings, LevelStatesArePerProfile)
{
    // The value name is the profile name with _demolevels appended, case kept; the file read back
    // elsewhere is lower case.
    EXPECT_EQ(LevelStatesValueName("Anna"), "Anna_demolevels");
    t_game_settings settings;
    LoadConfiguration("Anna", settings);
    settings.levels.finished[0] = 1;
    settings.levels.finished[255] = 1;
    ASSERT_EQ(SaveConfiguration("Anna", settings), 1);

    unsigned char bytes[256];
    int size = 256;
    ASSERT_EQ(LoadRegistryInfo("Anna_demolevels", bytes, &size), 1);
    EXPECT_EQ(size, 256);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[255], 1);
    EXPECT_EQ(bytes[1], 0);

    EXPECT_EQ(LoadedLevelByte("Anna", 255), 1);
    // A profile never saved reads its level 255 as 0.
    EXPECT_EQ(LoadedLevelByte("Bert", 255), 0);
}

TEST_F(GameSettings, SaveFailsWhenTheStoreCannotBeWritten)
{
    // A plain file where the store's folder belongs makes the save fail and return 0.
    m_folder.Write("config/junctiva", "a file where the folder belongs");
    t_game_settings settings;
    LoadConfiguration("Anna", settings);
    EXPECT_EQ(SaveConfiguration("Anna", settings), 0);
}
