#pragma once

#include "COMMON/dev_caps.h"

#include <cstddef>
#include <cstdint>

// The configuration record shared by the game and the configuration program, stored
// whole as the registry value "configuration": 19 option words, then a copy of the
// capability record of a windowed 320 x 200 device made by the configuration program.
// Little-endian, no padding. The option words without a note are switches, 0 or 1.
struct t_config {
    uint32_t resolution;          // 0 "640x480", 1 "800x600", 2 "1024x768", 3 "1200x1024", 4 "1600x1200"
    uint32_t bytes_per_pixel;     // 2 or 4
    uint32_t fullscreen;
    uint32_t detail;              // 0 to 4
    uint32_t music;
    uint32_t sounds;
    uint32_t sound_device;        // the configuration program stores `sounds` here too
    uint32_t antialias;
    uint32_t fsaa_samples;        // 2, 3 or 4; 0 in the game's defaults
    uint32_t no_tex_compress;
    uint32_t max_tex_size;        // 64, 128, 256 or 512
    uint32_t reserved;            // any: read by neither program
    float gamma;                  // 0 to 2.5
    uint32_t swap_mouse_buttons;
    uint32_t reverse_wheel;
    uint32_t invert_mouse;
    uint32_t soft_cursor;
    uint32_t fix_tex_gen;
    uint32_t no_shadows;
    t_dev_caps caps;
};

static_assert(sizeof(float) == 4, "gamma is a 32-bit float");
static_assert(sizeof(t_config) == 660, "the configuration record is 660 bytes");
static_assert(offsetof(t_config, gamma) == 48, "configuration record layout");
static_assert(offsetof(t_config, no_shadows) == 72, "configuration record layout");
static_assert(offsetof(t_config, caps) == 76, "configuration record layout");

// The name both programs store the record under.
constexpr char kConfigurationValueName[] = "configuration";

// The 19 option words as the configuration program first shows them; `caps` is left
// as it is.
void SetSetupDefaults(t_config &config);

// The record the game starts from when none is stored: the game's option words, with
// `reserved` and `caps` zeroed (no capability record: textures count as uncompressible).
void SetGameDefaults(t_config &config);

// Brings every option word into the values both programs can use, whatever a stored
// record holds: a word outside the values noted above (`gamma` NaN included) takes the
// configuration program's default. `caps` is kept as read.
void ValidateConfig(t_config &config);
