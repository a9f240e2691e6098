#pragma once

#include "mkscenes/sample_scenes.h"

class CScene;

// The census of a loaded scene, counted from its railway by the markers level play
// reads, and from g_LevelItems; the folder and level flag are left empty.
t_scene_census CountScene(CScene *scene);
