/*
 * Maps a service-train function to its count field in t_level_items. One template serves both
 * mutable and const items, so the two public functions share one switch; a function outside
 * Builder to Bomber yields a null pointer, which LevelFunctionCount reads as 0.
 */
#include "GAME/L_CAMPAIGN/level_functions.h"

#include "GAME/L_CAMPAIGN/level_campaign.h"

#include "SCENE/level_items.h"

namespace {

// The field of either constness.
template <typename Items>
auto *CountField(Items &items, int function)
{
    switch (function) {
    case FUNCTION_BUILDER:
        return &items.build;
    case FUNCTION_REPAIRMAN:
        return &items.repair;
    case FUNCTION_ACTIVATOR:
        return &items.activator;
    case FUNCTION_STOPPER:
        return &items.stop;
    case FUNCTION_BOMBER:
        return &items.bomb;
    default:
        // The null is cast to the field pointer type, const or not, so every return has one type.
        return static_cast<decltype(&items.build)>(nullptr);
    }
}

}  // namespace

int32_t *LevelFunctionCountField(t_level_items &items, int function)
{
    return CountField(items, function);
}

int32_t LevelFunctionCount(const t_level_items &items, int function)
{
    const int32_t *count = CountField(items, function);
    return count ? *count : 0;
}
