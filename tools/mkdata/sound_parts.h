#pragma once

// Pieces several sound effects are built from, at the effects' rate (kWavRate). Times
// are in seconds, frequencies in Hz; each piece is `seconds` long and starts at once.

#include "synth.h"

#include <cstdint>

// Time in seconds of sample i at the effects' rate.
float TimeOf(size_t i);

// Noise between two cut-offs, rising over `attack`, then falling by e every `decay`.
t_samples NoiseBurst(float seconds, float attack, float decay, float lowCut, float highCut, uint32_t seed);

// A blow felt more than heard: a sine falling from `fromHz` towards `toHz`.
t_samples Thump(float seconds, float fromHz, float toHz, float decay);

// Struck metal: inharmonic partials over the fundamental, the higher ones dying sooner.
t_samples MetalRing(float seconds, float fundamental, float decay, uint32_t seed);

// Small knocks (band-passed clicks) at random times, thinning and softening towards the
// end: stones, planks, scrap settling.
t_samples Debris(float seconds, int knocks, float lowHz, float highHz, uint32_t seed);

// A chime: a bell's partials over the frequency.
t_samples Bell(float seconds, float frequency, float decay);

// A bubble closing: a short sine whose pitch rises.
t_samples Bubble(float frequency, float seconds);

// Places a sound at `offset` in both periods of a loop rendered over two periods (see
// KeepLastPeriod). Its part that runs past the end of the buffer is dropped: the first
// period's copy has already carried it into the start of the second.
void MixLooped(t_samples &twoPeriods, const t_samples &sound, size_t offset, size_t period, float gain = 1);
