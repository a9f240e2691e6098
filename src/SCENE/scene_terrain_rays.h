#pragma once

#include "SCENE/TERRAIN/scene_rays.h"

#include <cstdint>

class CScene;

// A scene's ray tests in the form the terrain's skin generator asks them: the flag
// word of the model a segment hits, and the height of the point where it meets a
// bridge. The scene's own tests answer with the model and the whole point.
class CSceneTerrainRays : public CSceneRays {
public:
    explicit CSceneTerrainRays(CScene *scene) : m_scene(scene) {}

    int PickModelOnRay(const float start[3], const float end[3], uint32_t *flags) override;
    int HitsGraphObject(const float start[3], const float end[3], float *height) override;

private:
    CScene *m_scene;
};
