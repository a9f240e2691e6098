#pragma once

#include "platform/dialog/dialog_template.h"

// The dialog "Setup": two columns of frames (video mode, geometry detail and sound;
// advanced graphics and other options) and the two buttons in a row at the bottom. The
// controls start without their texts, which the dialog sets as it starts, except the
// sampling radios ("2x2", "3x3", "4x4") and the items of the two lists.
const platform::t_dialog_template &SetupDialogTemplate();
