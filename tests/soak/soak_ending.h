#pragma once

#include "soak_events.h"
#include "soak_screen.h"

#include <vector>

class CApplication;

// How a game run ends: the long way a person leaves the game. Out of the level (PAUSE,
// "Exit from the level"), the selection screen's quit button, "Yes" to "Quit game ?";
// once the program has quit, a click takes the exit picture away. Each call gives the
// next action for what is on the screen now; attempt counts the calls, so that the
// ways tried in turn differ.
std::vector<t_soak_event> QuitGameAction(CApplication &app, const std::vector<t_soak_target> &targets, int attempt);
