#pragma once

#include "platform/dialog/dialog_template.h"

#include <vector>

// The program's icon, drawn here: a small red locomotive on a track under a blue sky,
// in a square with rounded corners, at 16, 32 and 48 pixels.
std::vector<platform::t_dialog_icon> SetupIcons();
