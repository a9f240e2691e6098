#pragma once

#include <cstdint>

// The ray tests the skin generator asks of the application's current scene. The scene
// lives in a library above the terrain, so it registers itself here; while none is
// registered every test answers "no hit", and the terrain shadows only itself.
class CSceneRays {
public:
    virtual ~CSceneRays() = default;
    // A model on the segment start -> end: 1 with the hit model's flag word, else 0.
    virtual int PickModelOnRay(const float[3], const float[3], uint32_t *) { return 0; }
    // A railway object on the segment: 1 with the second distance of the scene's
    // result, else 0.
    virtual int HitsGraphObject(const float[3], const float[3], float *) { return 0; }
};

// The current scene's ray tests, or the no-hit ones.
CSceneRays &CurrentSceneRays();
// Null: no current scene. The caller keeps the object alive while it is registered.
void SetCurrentSceneRays(CSceneRays *scene);
