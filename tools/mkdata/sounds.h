#pragma once

#include "output_tree.h"

// The 29 sound effects: the game's event sounds and interface clicks, the teleport
// sounds, the nine machine sounds of every vehicle and the ambient loops of scenery.
// Each is 16-bit mono at kWavRate, peaks 3 dB below full scale, and stays within the
// size the game loads whole rather than streaming.
void MakeSounds(COutputTree &tree);
