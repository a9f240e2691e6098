#pragma once

#include "scene_recipes.h"

#include <string>

// The author every sample scene names.
extern const char kSceneAuthor[];

// "info.txt" of the scene in the folder (a host path ending in '/'): STRING tokens, the
// author, the title, the summary, then the description lines. CScene::Save never
// writes it.
void WriteInfoFile(const t_scene_recipe &recipe, const std::string &folder);
