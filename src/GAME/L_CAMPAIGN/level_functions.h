#pragma once

#include <cstdint>

struct t_level_items;

// The count the level gives of a service-train function (Builder to Bomber); null for
// any other function.
int32_t *LevelFunctionCountField(t_level_items &items, int function);
// Its value; 0 for any other function.
int32_t LevelFunctionCount(const t_level_items &items, int function);
