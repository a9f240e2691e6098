#pragma once

#include "typeface.h"

#include <map>
#include <string>

class CCatalogTrack;
struct t_model_library;

// What the painters of the interface textures draw from: the typeface, the entries of
// the track catalogue as the game reads it, by name (pieces are drawn from them), and
// the models (vehicles, houses and trees are rendered from them). Painters run at
// once on several threads and only read these.
struct t_paint_inputs {
    CTypeface &typeface;
    const std::map<std::string, const CCatalogTrack *> &pieces;
    const t_model_library &models;
};
