// The frame's passes in their order, under the scene light.

#include "SCENE/scene.h"

#include "COMMON/camera.h"
#include "DEVICE/rend_device.h"
#include "OS/app_services.h"
#include "SCENE/FLOCKSET/birds_set.h"
#include "SCENE/FLOCKSET/fish_set.h"
#include "SCENE/FX/gr_fx.h"
#include "SCENE/SKYBOX/skybox.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/scene_render_local.h"

#include <strings.h>

namespace {

// The terrain's detail texture repeats this many times across it.
constexpr float kTerrainSkinScale = 50.0f;
// Alpha test references: cut-out models keep what is barely visible; the track and the
// queued meshes drawn after it (kTrackAlphaReference) only what is mostly opaque.
constexpr intptr_t kModelAlphaReference = 4;
// The plane count passed with planes to every culled pass below.
constexpr int kFrustumPlanes = 6;

// Fish and birds are drawn at the highest detail level only.
constexpr int kFlockDetailLevel = 4;
// Skies under which no bird flies.
const char *const kSkiesWithoutBirds[] = {"DATA\\SKYBOXES\\skybox5.txt", "DATA\\SKYBOXES\\skybox7.txt"};

// Compares case-insensitively against the whole list path, so the same sky file written in another
// letter case still keeps the birds away.
bool SkyWithoutBirds(const char *listPath)
{
    for (const char *sky : kSkiesWithoutBirds)
        if (strcasecmp(listPath, sky) == 0)
            return true;
    return false;
}

int Switch(int which)
{
    return g_AppServices->GetRenderSwitch(which);
}

}  // namespace

void CScene::BuildSceneLight()
{
    // Rebuilt every frame from the application's current light colours, so a change to them shows
    // on the next frame.
    m_sceneLight = MakeSceneLight(g_AppServices->GetLightDiffuse(), g_AppServices->GetLightAmbient(), m_lightDirection);
}

void CScene::Render(CRendDevice *device, float viewDistance, float secondDistance, CCamera *camera, float time,
                    float frameTime, int noTerrain)
{
    camera->GetInverseViewMatrix(m_cameraInverse);
    BuildSceneLight();

    // The states frame pushes (fill mode, lighting) are popped only when Render returns, after
    // every pass has drawn.
    CPassStates frame(device);
    if (Switch(IAppServices::kSwitchWireframe))
        frame.Set(RENDERSTATE_FILLMODE, FILLMODE_WIREFRAME);
    const int lighting = Switch(IAppServices::kSwitchLighting);
    frame.Set(RENDERSTATE_LIGHTING, lighting);
    if (lighting)
        EnableSceneLight(device, m_sceneLight);
    // Lighting is turned off on the device directly, not through frame, for terrain, sky and
    // flocks; it comes back on after them only when the lighting switch asked for it.
    device->SetRenderState(RENDERSTATE_LIGHTING, 0);

    if (Switch(IAppServices::kSwitchTerrain) && !noTerrain) {
        m_terrain->SetSkinScale(kTerrainSkinScale);
        // The second distance reaches the terrain truncated to an int.
        m_terrain->Render(camera, device, viewDistance, static_cast<int>(secondDistance), 0);
    }
    float eye[3];
    camera->GetPosition(eye);
    if (Switch(IAppServices::kSwitchSky) && GetSkyBox())
        m_skyBox->Render(device, eye);

    float planes[kFrustumPlanes][4];
    camera->GetFrustumPlanes(0.0f, viewDistance, planes);
    // Flocks draw only at exactly detail level 4, and each set only when it exists.
    if (Switch(IAppServices::kSwitchFlocks) && g_AppServices->GetDetailLevel() == kFlockDetailLevel) {
        if (m_fish)
            m_fish->Frame(device, eye, planes, kFrustumPlanes, time, frameTime);
        if (m_birds && !SkyWithoutBirds(m_skyListPath.c_str()))
            m_birds->Frame(device, eye, planes, kFrustumPlanes, time, frameTime);
    }
    if (lighting)
        device->SetRenderState(RENDERSTATE_LIGHTING, 1);

    {
        // alpha's states (reference, test, comparison, stage 0 alpha argument) are popped at the
        // closing brace, before the lines are flushed and the teleports drawn.
        CPassStates alpha(device);
        alpha.Set(RENDERSTATE_ALPHAREF, kModelAlphaReference);
        alpha.Set(RENDERSTATE_ALPHATESTENABLE, 1);
        alpha.Set(RENDERSTATE_ALPHAFUNC, CMPFUNC_GREATER);
        alpha.SetStage(0, TEXSTAGESTATE_ALPHAARG1, TEXARG_TEXTURE);
        RenderModels(device, planes, kFrustumPlanes, camera, time, frameTime, 0, 1);
        // Set straight on the device after the models; because alpha already pushed the reference,
        // the pop brings back the value from before the pass.
        device->SetRenderState(RENDERSTATE_ALPHAREF, kTrackAlphaReference);
        RenderTrackGeometry(device, planes, kFrustumPlanes, camera, time, 1, 1, 1);
        RenderTrackGeometry2(device, planes, kFrustumPlanes, camera, time, 1);
    }
    // Unbinds both stages so that later passes do not draw with the last model or track texture.
    device->SetStageTexture(0, nullptr);
    device->SetStageTexture(1, nullptr);
    device->FlushLines3D();

    RenderTeleports(device, eye, planes, kFrustumPlanes, time, frameTime, 1);
    // Light 0 goes off before the effects, so they draw without the scene light.
    DisableSceneLight(device);
    // Updating and drawing effects sit under separate switches; with updating off, the effects
    // still draw in their last state.
    if (Switch(IAppServices::kSwitchEffectUpdate))
        m_effects->UpdateAll(time, frameTime);
    if (Switch(IAppServices::kSwitchEffectDraw))
        m_effects->RenderAll(device, eye, planes, kFrustumPlanes);
}
