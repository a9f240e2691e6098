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

// Only what would fault is mended; the rest of a stored record is kept as read.
TEST(ConfigRecord, ValidateMendsOnlyWhatWouldFault)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct t_case {
        const char *why;
        uint32_t resolution, detail, fsaaSamples;
        float gamma;
        uint32_t wantResolution, wantDetail, wantFsaaSamples;
        float wantGamma;
    } cases[] = {
        {"all in range", 4, 0, 3, 2.5f, 4, 0, 3, 2.5f},
        {"resolution past the mode table", 9, 4, 2, 1.0f, 2, 4, 2, 1.0f},
        {"resolution 5", 5, 4, 2, 1.0f, 2, 4, 2, 1.0f},
        {"detail past 4", 2, 7, 2, 1.0f, 2, 4, 2, 1.0f},
        {"unknown sampling", 2, 4, 7, 1.0f, 2, 4, 2, 1.0f},
        {"sampling 1", 2, 4, 1, 1.0f, 2, 4, 2, 1.0f},
        {"sampling 0 is the setup's 2 x 2", 2, 4, 0, 1.0f, 2, 4, 0, 1.0f},
        {"gamma NaN", 2, 4, 2, nan, 2, 4, 2, 1.0f},
        {"gamma +inf", 2, 4, 2, inf, 2, 4, 2, 1.0f},
        {"gamma -inf", 2, 4, 2, -inf, 2, 4, 2, 1.0f},
        {"gamma -1", 2, 4, 2, -1.0f, 2, 4, 2, 1.0f},
        {"gamma 0 is allowed", 2, 4, 2, 0.0f, 2, 4, 2, 0.0f},
        {"gamma above 2.5 kept", 2, 4, 2, 3.0f, 2, 4, 2, 3.0f},
    };
    for (const t_case &c : cases) {
        t_config config = {};
        config.resolution = c.resolution;
        config.detail = c.detail;
        config.fsaa_samples = c.fsaaSamples;
        config.gamma = c.gamma;
        config.max_tex_size = 100;
        config.bytes_per_pixel = 3;
        config.reserved = 9;
        config.caps.hw_tnl = 1;
        ValidateConfig(config);
        EXPECT_EQ(config.resolution, c.wantResolution) << c.why;
        EXPECT_EQ(config.detail, c.wantDetail) << c.why;
        EXPECT_EQ(config.fsaa_samples, c.wantFsaaSamples) << c.why;
        EXPECT_EQ(config.gamma, c.wantGamma) << c.why;
        EXPECT_EQ(config.max_tex_size, 100u) << c.why;
        EXPECT_EQ(config.bytes_per_pixel, 3u) << c.why;
        EXPECT_EQ(config.reserved, 9u) << c.why;
        EXPECT_EQ(config.caps.hw_tnl, 1u) << c.why;
    }
}
