#pragma once

// The chooser of user scenes: a file-name dialog over the game that lists the scene
// folders under "DATA\SCENES\USER\" and lets the player click one or type a name. It
// runs the main loop until the player accepts or cancels. A folder whose name is
// longer than the name edit holds (126 bytes) is not listed.

// The folder of the user scenes.
constexpr const char *kUserScenesFolder = "DATA\\SCENES\\USER\\";

// The chosen scene name, or null when no modal dialog may come up now, the player
// cancelled, the program is quitting, or the name is refused (see AcceptSceneName).
// The name stays valid until the next call of the same chooser. Opening a chooser
// while one is open is an assertion failure.
const char *ChooseUserScene();
// The same, for the scene about to be saved, in a buffer of its own.
const char *ChooseUserSceneSave();

// True when the name can name a scene folder of its own (platform::IsSafeSceneName);
// otherwise shows the timed message "Invalid scene name : <name>". Every scene path
// formed from a name the player chose or typed is checked here first.
bool AcceptSceneName(const char *name);
