#include "COMMON/config_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The option words of a defaults record, in record order.
struct t_option_words {
    uint32_t resolution, bytesPerPixel, fullscreen, detail, music, sounds, soundDevice, antialias,
        fsaaSamples, noTexCompress, maxTexSize, reserved;
    float gamma;
    uint32_t swapMouse, reverseWheel, invertMouse, softCursor, fixTexGen, noShadows;
};

void ExpectOptionWords(const t_config &config, const t_option_words &expected)
{
    EXPECT_EQ(config.resolution, expected.resolution);
    EXPECT_EQ(config.bytes_per_pixel, expected.bytesPerPixel);
    EXPECT_EQ(config.fullscreen, expected.fullscreen);
    EXPECT_EQ(config.detail, expected.detail);
    EXPECT_EQ(config.music, expected.music);
    EXPECT_EQ(config.sounds, expected.sounds);
    EXPECT_EQ(config.sound_device, expected.soundDevice);
    EXPECT_EQ(config.antialias, expected.antialias);
    EXPECT_EQ(config.fsaa_samples, expected.fsaaSamples);
    EXPECT_EQ(config.no_tex_compress, expected.noTexCompress);
    EXPECT_EQ(config.max_tex_size, expected.maxTexSize);
    EXPECT_EQ(config.reserved, expected.reserved);
    EXPECT_EQ(config.gamma, expected.gamma);
    EXPECT_EQ(config.swap_mouse_buttons, expected.swapMouse);
    EXPECT_EQ(config.reverse_wheel, expected.reverseWheel);
    EXPECT_EQ(config.invert_mouse, expected.invertMouse);
    EXPECT_EQ(config.soft_cursor, expected.softCursor);
    EXPECT_EQ(config.fix_tex_gen, expected.fixTexGen);
    EXPECT_EQ(config.no_shadows, expected.noShadows);
}

}  // namespace

// A fresh machine: 1024 x 768, 16-bit colour, fullscreen, detail 4, music and sounds on,
// textures up to 512, gamma 1.0; the game has no capability record yet.
TEST(ConfigRecord, GameDefaultsZeroTheCapabilityRecord)
{
    t_config config;
    std::memset(&config, 0xAB, sizeof config);
    SetGameDefaults(config);
    ExpectOptionWords(config, {2, 2, 1, 4, 1, 1, 1, 0, 0, 0, 512, 0, 1.0f, 0, 0, 0, 0, 0, 0});
    const t_dev_caps zero = {};
    EXPECT_EQ(std::memcmp(&config.caps, &zero, sizeof zero), 0);
}

TEST(ConfigRecord, SetupDefaultsKeepTheCapabilityRecord)
{
    t_config config = {};
    config.caps.max_tex_size = 2048;
    config.caps.dxt[0] = 1;
    config.reserved = 7;
    SetSetupDefaults(config);
    ExpectOptionWords(config, {2, 2, 1, 4, 1, 1, 1, 0, 2, 0, 512, 0, 1.0f, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(config.caps.max_tex_size, 2048u);
    EXPECT_EQ(config.caps.dxt[0], 1u);
}

namespace {

// The option words by their place in the record: word i is bytes 4i to 4i + 3.
uint32_t Word(const t_config &config, int index)
{
    uint32_t word;
    std::memcpy(&word, reinterpret_cast<const unsigned char *>(&config) + 4 * index, 4);
    return word;
}

void SetWord(t_config &config, int index, uint32_t word)
{
    std::memcpy(reinterpret_cast<unsigned char *>(&config) + 4 * index, &word, 4);
}

uint32_t FloatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}

// A record in range whose every option word differs from the defaults it could be
// mended to, with a capability record.
t_config InRange()
{
    t_config config = {};
    const uint32_t words[19] = {4, 4, 0, 1, 0, 0, 0, 1, 3, 1, 128, 77, FloatWord(1.7f), 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 19; ++i)
        SetWord(config, i, words[i]);
    config.caps.max_tex_size = 1234;
    return config;
}

}  // namespace

// Any stored word, one at a time: the word takes its default (the configuration
// program's: resolution 2, 16-bit colour, fullscreen, detail 4, music and sounds on,
// 2 x 2 sampling, textures up to 512, gamma 1.0, the other switches off), every other
// byte is kept. `reserved` is read by neither program and kept; gamma 0x80000000 is
// -0.0, in range.
TEST(ConfigRecord, ValidateBringsEveryOptionWordIntoItsValues)
{
    const uint32_t kDefaults[19] = {2, 2, 1, 4, 1, 1, 1, 0, 2, 0, 512, 0, FloatWord(1.0f), 0, 0, 0, 0, 0, 0};
    const int kReserved = 11;
    const int kGamma = 12;
    for (int index = 0; index < 19; ++index) {
        for (uint32_t stored : {0xFFFFFFFFu, 0x80000000u, 0x7F000000u}) {
            t_config config = InRange();
            SetWord(config, index, stored);
            t_config expected = config;
            if (index == kReserved || (index == kGamma && stored == 0x80000000u))
                SetWord(expected, index, stored);
            else
                SetWord(expected, index, kDefaults[index]);
            ValidateConfig(config);
            EXPECT_EQ(Word(config, index), Word(expected, index)) << "word " << index << " stored " << stored;
            EXPECT_EQ(std::memcmp(&config, &expected, sizeof config), 0) << "word " << index << " stored " << stored;
        }
    }
}

// The edges of each word's values: what lies inside is kept, what lies just outside
// takes the default.
TEST(ConfigRecord, ValidateKeepsEveryAllowedValue)
{
    struct t_case {
        const char *why;
        void (*set)(t_config &config);
        bool kept;
    } cases[] = {
        {"resolution 0", [](t_config &c) { c.resolution = 0; }, true},
        {"resolution 5", [](t_config &c) { c.resolution = 5; }, false},
        {"2 bytes per pixel", [](t_config &c) { c.bytes_per_pixel = 2; }, true},
        {"3 bytes per pixel", [](t_config &c) { c.bytes_per_pixel = 3; }, false},
        {"detail 0", [](t_config &c) { c.detail = 0; }, true},
        {"detail 5", [](t_config &c) { c.detail = 5; }, false},
        {"sampling 0, the game's default", [](t_config &c) { c.fsaa_samples = 0; }, true},
        {"sampling 4", [](t_config &c) { c.fsaa_samples = 4; }, true},
        {"sampling 1", [](t_config &c) { c.fsaa_samples = 1; }, false},
        {"sampling 5", [](t_config &c) { c.fsaa_samples = 5; }, false},
        {"textures up to 64", [](t_config &c) { c.max_tex_size = 64; }, true},
        {"textures up to 512", [](t_config &c) { c.max_tex_size = 512; }, true},
        {"textures up to 100", [](t_config &c) { c.max_tex_size = 100; }, false},
        {"textures up to 1024", [](t_config &c) { c.max_tex_size = 1024; }, false},
        {"textures up to 0", [](t_config &c) { c.max_tex_size = 0; }, false},
        {"gamma 0", [](t_config &c) { c.gamma = 0.0f; }, true},
        {"gamma 2.5", [](t_config &c) { c.gamma = 2.5f; }, true},
        {"gamma just above 2.5", [](t_config &c) { c.gamma = std::nextafter(2.5f, 3.0f); }, false},
        {"gamma -1", [](t_config &c) { c.gamma = -1.0f; }, false},
        {"gamma NaN", [](t_config &c) { c.gamma = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"gamma +inf", [](t_config &c) { c.gamma = std::numeric_limits<float>::infinity(); }, false},
        {"gamma -inf", [](t_config &c) { c.gamma = -std::numeric_limits<float>::infinity(); }, false},
        {"fullscreen 2", [](t_config &c) { c.fullscreen = 2; }, false},
        {"no shadows 2", [](t_config &c) { c.no_shadows = 2; }, false},
    };
    for (const t_case &c : cases) {
        t_config config = InRange();
        c.set(config);
        const t_config stored = config;
        ValidateConfig(config);
        EXPECT_EQ(std::memcmp(&config, &stored, sizeof config) == 0, c.kept) << c.why;
    }
}
