#pragma once

#include "music_score.h"
#include "synth.h"

#include <cstdint>

// The instruments of the music, at the music's sample rate, which the stored files
// keep.
constexpr int kWmaRate = 44100;

// One note at full velocity as mono samples: held for `held` seconds, then the
// instrument's own ring or release. The seed feeds the instruments that use noise
// (plucked string, breath, drums). Drums ignore the pitch and the held time.
t_samples PlayNote(e_voice voice, int pitch, float held, uint32_t seed);

// Where an instrument sits in the mix.
struct t_voice_placing {
    float gain;
    float pan;      // -1 left .. 1 right
    float reverb;   // share sent to the room
};
t_voice_placing PlacingOf(e_voice voice);
