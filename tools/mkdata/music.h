#pragma once

#include "output_tree.h"

// The eight music tracks "DATA\SOUNDS\MUSIC\music1.wma" .. "music8.wma" (music7 plays in
// the menu): each with its own key, tempo and instruments, 75 to 90 seconds long and
// ending on its tonic, since the end of a track rewinds it.
// Call RequireWmaEncoder first.
void MakeMusic(COutputTree &tree);

// Ends the run, naming what is missing, when FFmpeg lacks the WMA encoder or the ASF
// muxer the music is written with.
void RequireWmaEncoder();
