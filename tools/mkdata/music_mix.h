#pragma once

#include "music_score.h"
#include "music_voices.h"
#include "synth.h"

#include <cstdint>

struct t_stereo {
    t_samples left, right;
};

// The score played by its instruments, placed in the stereo field with a little room
// around them, at kWmaRate; the peak lies 1 dB below full scale and the last moments
// fade to silence.
t_stereo RenderScore(const t_score &score, uint32_t seed);
