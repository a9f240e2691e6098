/*
 * Keeps the registered scene's ray tests, falling back to a default object whose tests report no
 * hit.
 */
#include "SCENE/TERRAIN/scene_rays.h"

namespace {

CSceneRays g_noScene;
CSceneRays *g_currentScene = nullptr;

}  // namespace

CSceneRays &CurrentSceneRays() { return g_currentScene ? *g_currentScene : g_noScene; }

void SetCurrentSceneRays(CSceneRays *scene) { g_currentScene = scene; }
