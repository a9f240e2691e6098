// Moving and drawing the fish, all the fish of a kind in one batch.

#include "SCENE/FLOCKSET/fish_set.h"

#include "DEVICE/rend_device.h"
#include "SCENE/FLOCKSET/fish_heading.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"

#include <algorithm>
#include <cmath>

namespace {

// The sides of the square the fish swim in.
constexpr float kBorder = 5120.0f;

}  // namespace

void CFishSet::Swim(t_fish *fish, float dt)
{
    fish->position[0] += std::cos(fish->heading) * fish->speed * dt;
    fish->position[2] += std::sin(fish->heading) * fish->speed * dt;
    // Off an x side the heading mirrors across the z axis, off a z side across x.
    if (fish->position[0] >= kBorder || fish->position[0] <= -kBorder) {
        fish->position[0] = fish->position[0] >= kBorder ? kBorder : -kBorder;
        fish->heading = WrapHeading(3.0f * kPi - fish->heading);
    }
    if (fish->position[2] >= kBorder || fish->position[2] <= -kBorder) {
        fish->position[2] = fish->position[2] >= kBorder ? kBorder : -kBorder;
        fish->heading = WrapHeading(2.0f * kPi - fish->heading);
    }
}

void CFishSet::Draw(CRendDevice *device, t_fish **fish, int count, float, float dt)
{
    std::sort(fish, fish + count, [](const t_fish *a, const t_fish *b) { return a->kind < b->kind; });
    device->PushRenderState(RENDERSTATE_CULLMODE);
    device->SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_NONE);
    float savedWorld[16];
    device->GetTransform(TRANSFORM_WORLD, savedWorld);
    const CSceneModel *first = m_models[0];
    if (first->GetMaterialCount() > 0)
        device->SetStageTexture(0, device->GetCachedBitmap(first->GetMaterialTextures()[0]));
    // The fish are placed in the batch, so the world stays at identity.
    float identity[4][4];
    SetIdentity(identity);
    device->SetTransform(TRANSFORM_WORLD, &identity[0][0]);

    for (int i = 0; i < count;) {
        const int kind = std::min<int>(fish[i]->kind, kModelCount - 1);
        CMeshBatch &batch = m_batches[kind];
        batch.Begin(device->GetMeshServer(), m_models[kind]->GetMesh(CSceneModel::kMainMesh));
        for (; i < count && std::min<int>(fish[i]->kind, kModelCount - 1) == kind; ++i) {
            t_fish *one = fish[i];
            Swim(one, dt);
            m_grid->Place(one->position, one);
            const float forward[3] = {std::cos(one->heading), 0.0f, std::sin(one->heading)};
            float world[4][4];
            BuildAxleFrame(one->position, forward, world);
            batch.Add(world);
        }
        batch.DrawWhole(device);
    }

    device->SetTransform(TRANSFORM_WORLD, savedWorld);
    device->PopRenderState(RENDERSTATE_CULLMODE);
}
