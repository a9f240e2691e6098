#pragma once

// What the main campaign's files share.

#include "GAME/main_campaign.h"

#include <cstdint>

// The one campaign.
extern CMainCampaign *g_MainCampaign;

// The scene folder number under "DATA\SCENES\DEMO\" of campaign index 1 to 12.
int LevelDirectoryNumber(int index);

// The selection screen's button ids.
enum : int {
    BUTTON_LEVEL_1 = 1300,  // to BUTTON_LEVEL_1 + 5
    BUTTON_PREVIOUS_CHAPTER = 1309,
    BUTTON_NEXT_CHAPTER = 1310,
    BUTTON_USER_LEVEL = 1311,  // a hot area without action
    BUTTON_QUIT = 1312,
    BUTTON_CREDITS = 1313,
    BUTTON_LEVEL_COMPLETE = 1364,
};
