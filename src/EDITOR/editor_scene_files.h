#pragma once

// Loading and saving the user scenes under "DATA\SCENES\USER\<name>\scene_scene.dat",
// with names the player chose or typed. A refused name shows its message and touches
// nothing. Each returns false when the editor's command must stop there, true when it
// goes on to the panel.

// Asks for a scene and makes it current with its start camera. A scene that does not
// load shows "Error loading : <path>" and leaves the current one and the level limits
// as they were.
bool LoadUserScene();
// Asks for a name and saves the current scene there, asking before it overwrites. A
// failed save shows "Error saving : <path>"; the old scene stays whole and a folder the
// save made is removed again.
bool SaveUserScene();
