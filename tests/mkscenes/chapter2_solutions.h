#pragma once

// Scripted solutions of the campaign's chapter 2 (levels 7 to 12): each wins its level
// within the level's limits, no train to save lost.

#include "campaign_player.h"

// The solution of campaign level 7 to 12.
const t_solution &Chapter2Solution(int level);
