#pragma once

#include "platform/dialog/dialog.h"

class ISetupPlatform;

// The configuration program from start to end, on the dialog given: the engine's lines
// go to standard error (setup_debug_output.h), every error box shows over the dialog
// (setup_error_box.h) and the dialog runs until it ends. The program's exit status: 0
// after a save and when the user closed the dialog; "Quit without saving", graphics
// older than DirectX 8.0 and a failed save end the program at once with 255, the
// game's -1, a failed save once its box is closed.
int RunSetup(platform::IDialog &dialog, ISetupPlatform &platform);
