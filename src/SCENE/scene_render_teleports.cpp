// The teleports: their model under running caustics, and at high detail a second,
// turning and breathing copy inside it.

#include "SCENE/scene.h"

#include "DEVICE/rend_device.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/scene_render_local.h"

#include <cmath>

namespace {

constexpr int kTeleportTexture = 253;
// The caustics run at 32 pictures a second.
constexpr float kCausticRate = 32.0f;
// The inner copy: drawn from this detail level up, its scale and its turn.
constexpr int kInnerCopyDetail = 3;
constexpr float kInnerScale = 0.85f;
constexpr float kInnerBreath = 0.25f;
constexpr float kInnerTurnRate = -0.4f;

}  // namespace

// Draws each teleport inside the planes, blended without depth writes, lit only when both the flag
// and the lighting switch allow. Stage 1 modulates the teleport texture when it exists; stage 0
// takes a caustic frame for each teleport.
int CScene::RenderTeleports(CRendDevice *device, const float *, const float (*planes)[4], int planeCount, float time,
                            float, int lit)
{
    CPassStates states(device);
    const bool lighting = lit && g_AppServices->GetRenderSwitch(IAppServices::kSwitchLighting);
    states.Set(RENDERSTATE_LIGHTING, lighting ? 1 : 0);
    states.Set(RENDERSTATE_ZWRITEENABLE, 0);
    states.Blend();
    if (lighting)
        EnableSceneLight(device, MakeSceneLight(g_AppServices->GetLightDiffuse(), g_AppServices->GetLightAmbient(),
                                              m_lightDirection));
    device->SaveTextureStageState(1);
    BindAppTexture(device, 1, kTeleportTexture);
    device->SetTextureStageOperation(1,
                                     g_AppServices->GetAppTexture(kTeleportTexture) ? TEXOP_MODULATE : TEXOP_DISABLE);
    // The detail level is read once for all teleports.
    const bool innerCopy = g_RailwayApp->GetDetailLevel() >= kInnerCopyDetail;

    for (t_list_node<t_teleport *> *node = FirstNode(&m_teleports); node; node = node->next) {
        t_teleport *teleport = node->item;
        CSceneModel *model = teleport->model;
        const float *sphere = model->GetWorldSphere();
        if (!SphereInPlanes(planes, planeCount, sphere, sphere[3], 0.0f))
            continue;
        // The frame uses the counter stored by the previous draw, so it trails the current time by
        // one draw.
        BindBitmap(device, 0, g_AppServices->GetCausticTexture(teleport->phase + teleport->frameCounter));
        model->Render(device, 0, CSceneModel::kMainMesh, 1);
        if (innerCopy) {
            // The scale breathes between 0.85 and 1.1; for example, at time π/2 it is 0.85 + 0.25
            // = 1.1.
            const float scale = kInnerScale + std::fabs(kInnerBreath * std::sin(time));
            const float turn = time * kInnerTurnRate;
            const float c = std::cos(turn) * scale;
            const float s = std::sin(turn) * scale;
            // Turned about the vertical axis and scaled, inside the model's placement.
            const float inner[16] = {c,  0.0f, s, 0.0f, 0.0f, scale, 0.0f, 0.0f,
                                     -s, 0.0f, c, 0.0f, 0.0f, 0.0f,  0.0f, 1.0f};
            // The model's placement is pushed first, so the inner turn and scale act in the
            // model's own frame.
            device->PushMatrix(&model->GetRenderMatrix()[0][0], kComposeWithTop);
            device->PushMatrix(inner, kComposeWithTop);
            device->RenderMesh(model->GetMesh(CSceneModel::kMainMesh), 0);
            device->PopMatrix();
            device->PopMatrix();
        }
        // For example, time 2.5 gives counter 80 at 32 frames a second.
        teleport->frameCounter = static_cast<int32_t>(time * kCausticRate);
        teleport->lastDrawTime = time;
    }
    // Stage 1 is unbound before its saved state is restored, so it does not carry the teleport
    // texture into later passes.
    device->SetStageTexture(1, nullptr);
    device->RestoreTextureStageState(1);
    return 1;
}
