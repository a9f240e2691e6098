/*
 * Both tests return the scene's answer and write their output only on a hit; on a miss they return
 * 0 and leave it untouched.
 */
#include "SCENE/scene_terrain_rays.h"

#include "SCENE/scene.h"

int CSceneTerrainRays::PickModelOnRay(const float start[3], const float end[3], uint32_t *flags)
{
    CSceneModel *model = nullptr;
    if (!m_scene->PickModelOnRay(start, end, &model))
        return 0;
    *flags = model->GetFlags();
    return 1;
}

int CSceneTerrainRays::HitsGraphObject(const float start[3], const float end[3], float *height)
{
    float point[3];
    if (!m_scene->HitsGraphObject(start, end, point))
        return 0;
    *height = point[1];
    return 1;
}
