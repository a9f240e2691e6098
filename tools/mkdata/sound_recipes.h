#pragma once

#include "synth.h"

#include <vector>

// How the game plays a sound: once for an event, or looped while its source lasts.
enum class e_sound_use { once, loop };

// One sound effect: the path the game reads it from, how it is played, and how it is
// made (at kWavRate, any level: the samples are normalised when written). A loop's
// recipe returns exactly one period that joins its own start (KeepLastPeriod).
struct t_sound_recipe {
    const char *path;
    e_sound_use use;
    t_samples (*make)();
};

// The game's event sounds (DATA\SOUNDS\GAME) and the two interface clicks (DATA\SOUNDS\UI).
std::vector<t_sound_recipe> GameSoundRecipes();
// The nine machine sounds every railway vehicle carries (DATA\SOUNDS\MACHINES).
std::vector<t_sound_recipe> MachineSoundRecipes();
// The loops that scenery models play (DATA\SOUNDS\AMBIENT).
std::vector<t_sound_recipe> AmbientSoundRecipes();
