// Moving and drawing the fish, one model's buffers bound for all the fish of its kind.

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
constexpr float kPi = 3.14159265358979f;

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

CFishSet::t_model_buffers CFishSet::BuffersOf(int kind) const
{
    const CSceneModel *model = m_models[std::min(kind, kModelCount - 1)];
    const int slot = CSceneModel::kMainMesh;
    ASSERT(model->GetVertexBuffer(slot));
    ASSERT(model->GetIndexBuffer(slot));
    t_model_buffers buffers;
    buffers.vertexCount = model->GetVertexCount(slot);
    buffers.faceCount = model->GetFaceCount(slot);
    buffers.vertices = t_dx8_vbuffer{model->GetVertexBuffer(slot), buffers.vertexCount, model->GetVertexSize(),
                                     model->GetVertexFormat(), 0};
    buffers.indices = t_dx8_ibuffer{model->GetIndexBuffer(slot), buffers.faceCount * 3, 0, 0};
    return buffers;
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
    device->PushVertexShader(first->GetVertexFormat());

    int boundKind = -1;
    t_model_buffers buffers = {};
    for (int i = 0; i < count; ++i) {
        t_fish *one = fish[i];
        if (one->kind != boundKind) {
            boundKind = one->kind;
            buffers = BuffersOf(boundKind);
            device->SetVertexShader(buffers.vertices.fvf);
            device->SetVertexBuffer(0, &buffers.vertices);
            device->SetIndexBuffer(&buffers.indices, 0);
        }
        Swim(one, dt);
        m_grid->Place(one->position, one);
        const float forward[3] = {std::cos(one->heading), 0.0f, std::sin(one->heading)};
        float world[4][4];
        BuildAxleFrame(one->position, forward, world);
        device->SetTransform(TRANSFORM_WORLD, &world[0][0]);
        device->DrawIndexedStream(PRIMITIVE_TRIANGLELIST, 0, buffers.vertexCount, 0, buffers.faceCount);
    }

    device->SetVertexBuffer(0, nullptr);
    device->SetIndexBuffer(nullptr, 0);
    device->SetTransform(TRANSFORM_WORLD, savedWorld);
    device->PopVertexShader();
    device->PopRenderState(RENDERSTATE_CULLMODE);
}
