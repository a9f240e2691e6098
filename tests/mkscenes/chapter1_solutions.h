#pragma once

// Scripted solutions of the campaign's chapter 1 (levels 1 to 6, the tutorial levels):
// each does what its level's tutorial asks, step by step, and wins the level.

#include "campaign_player.h"

// The solution of campaign level 1 to 6.
const t_solution &Chapter1Solution(int level);
