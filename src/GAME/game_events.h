#pragma once

#include "MAIN/game_module.h"

// The events game modules send each other, beside those the application sends
// (game_module.h). A level reports 4 and 7 to its parent through the child
// notification; the campaign sends itself 4 to 11 and 100 from its menus.
enum : int32_t {
    GAMEEVENT_PAUSE = 3,
    GAMEEVENT_LEVEL_WON = 4,     // from the level: won; the campaign's own: go on after "Level complete"
    GAMEEVENT_LEAVE_LEVEL = 5,
    GAMEEVENT_RESUME = 6,
    GAMEEVENT_LEVEL_LOST = 7,    // from the level: lost; the campaign's own: leave after losing
    GAMEEVENT_RESTART_LEVEL = 8,
    GAMEEVENT_SIMULATION_STARTED = 9,   // the editor's simulation panel
    GAMEEVENT_SIMULATION_STOPPED = 10,
    GAMEEVENT_SKIP_LEVEL = 11,
    GAMEEVENT_START_LEVEL = 100,
};
