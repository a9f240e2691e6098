#pragma once

// The game: one scene and the top-level game module that runs on it, started once at
// the end of start-up and stopped once at shutdown (the application's entry points).

// Makes the scene and the first module and makes both current. In editor mode the
// scene is the editor scene "DATA\SCENES\USER\EDITOR\scene_scene.dat" (one that does
// not load is an assertion failure), the module the editor's, and the camera takes
// the scene's stored view; otherwise the module is the main campaign. A catalogue that
// does not load is shown in an error box naming the file, and the program ends with
// status 255.
void StartGame();
// Ends the module (the application sends it the done event) and deletes its scene;
// nothing when no game runs, so a second call is harmless.
void StopGame();
