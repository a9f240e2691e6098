// The scenery's shadow as the light sees it, drawn into the device's render texture:
// dark models on white, looking along the light from the eye's place.

#include "SCENE/scene.h"

#include "COMMON/camera.h"
#include "DEVICE/rend_device.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/scene_render_local.h"

namespace {

// The volume the light sees: this far either side of the eye across the light, and
// every depth the scene can have along it.
constexpr float kShadowHalfSide = 2000.0f;
constexpr float kShadowDepth = 99999.0f;
constexpr float kNoLight[3] = {0.0f, 0.0f, 0.0f};

}  // namespace

int CScene::RenderShadowTexture(CRendDevice *device, CCamera *camera)
{
    if (!device->LockRenderTexture())
        return 0;
    float eye[3];
    camera->GetPosition(eye);
    const float along[3] = {eye[0] + m_lightDirection[0], eye[1] + m_lightDirection[1], eye[2] + m_lightDirection[2]};
    CCamera lightCamera;
    lightCamera.LookAt(eye, along, 0.0f);

    float savedView[16];
    float savedProjection[16];
    device->GetTransform(TRANSFORM_VIEW, savedView);
    device->GetTransform(TRANSFORM_PROJECTION, savedProjection);
    float view[16];
    lightCamera.GetViewMatrix(view);
    device->SetTransform(TRANSFORM_VIEW, view);
    device->SetOrtho(-kShadowHalfSide, kShadowHalfSide, -kShadowHalfSide, kShadowHalfSide, -kShadowDepth,
                     kShadowDepth);
    float planes[6][4];
    PlanesOfDevice(device, planes);
    {
        CPassStates states(device);
        states.Set(RENDERSTATE_LIGHTING, 1);
        states.Set(RENDERSTATE_ZENABLE, 0);
        device->Clear(CLEARFLAG_COLOR, 255, 255, 255);
        // Lit by nothing, every model is its shadow.
        EnableSceneLight(device, MakeSceneLight(kNoLight, kNoLight, m_lightDirection));
        for (t_list_node<CSceneModel *> *node = FirstNode(&m_sceneryModels); node; node = node->next)
            if (BoxInPlanes(planes, 6, node->item->GetBoxMin(), node->item->GetBoxMax()))
                node->item->Render(device, 0, CSceneModel::kMainMesh, kPlaceByMatrix);
        DisableSceneLight(device);
    }
    device->SetTransform(TRANSFORM_VIEW, savedView);
    device->SetTransform(TRANSFORM_PROJECTION, savedProjection);
    device->UnlockRenderTexture();
    return 1;
}
