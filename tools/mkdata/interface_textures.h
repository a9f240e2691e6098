#pragma once

#include "output_tree.h"
#include "typeface.h"

#include <filesystem>

// Every texture of the game's interface and scene that mkdata paints: the 285 entries
// of the game's texture table, the 32 caustics, the file dialog, the splash, loading,
// last and menu pictures and the smoke. Track icons are drawn from the track
// catalogue of the source folder.
void MakeInterfaceTextures(COutputTree &tree, CTypeface &typeface, const std::filesystem::path &sourceFolder);
