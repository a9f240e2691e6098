#pragma once

// The game built on top of the application: the editor's toolbars and input, the game's
// first module, the main menu and the options menu as the application's entry points,
// and the campaign's level play. The game program installs them before start-up; so
// does anything else that runs the program in-process.
void InstallGameEntryPoints();
