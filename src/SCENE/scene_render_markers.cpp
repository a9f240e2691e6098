// Pointer markers and boxes the game modules and editors draw over the frame: the
// arrow markers, standing or bobbing, under a white light, and a box's edges.

#include "SCENE/scene.h"

#include "COMMON/obb.h"
#include "DEVICE/rend_device.h"
#include "OS/app_services.h"
#include "SCENE/MODEL/box_lines.h"
#include "SCENE/scene_render_local.h"

#include <cmath>

namespace {

constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};

}  // namespace

float CScene::ArrowBob(float time)
{
    // fabs folds the sine's negative half upward, so the arrow bounces between 0 and
    // kArrowBobHeight twice per sine period.
    return std::fabs(std::sin(time * kArrowBobRate) * kArrowBobHeight);
}

void CScene::RenderMarkerAt(CRendDevice *device, int marker, const float position[3])
{
    CSceneModel *model = m_markers[marker];
    // A pure translation, so the marker keeps its model's own size and orientation.
    const float matrix[4][4] = {
        {1.0f, 0.0f, 0.0f, position[0]},
        {0.0f, 1.0f, 0.0f, position[1]},
        {0.0f, 0.0f, 1.0f, position[2]},
        {0.0f, 0.0f, 0.0f, 1.0f},
    };
    model->SetMatrix(matrix, 0);
    CPassStates states(device);
    const int lighting = g_AppServices->GetRenderSwitch(IAppServices::kSwitchLighting);
    states.Set(RENDERSTATE_LIGHTING, lighting);
    // The marker is lit white whatever the scene's diffuse colour, with the application's ambient
    // light and the scene's light direction.
    if (lighting)
        EnableSceneLight(device, MakeSceneLight(kWhite, g_AppServices->GetLightAmbient(), m_lightDirection));
    model->Render(device, kTextured, CSceneModel::kMainMesh, kPlaceByMatrix);
    // Light 0 is turned off on return even if the scene had it on; the lighting render state
    // itself is popped by states.
    if (lighting)
        DisableSceneLight(device);
}

void CScene::RenderArrow(CRendDevice *device, const float position[3])
{
    RenderMarkerAt(device, kMarkerArrow, position);
}

void CScene::RenderVArrow(CRendDevice *device, const float position[3], float time)
{
    t_rend_color saved[4];
    // The current material is saved and put back after the draw, so the white material applies to
    // this arrow only.
    device->GetMaterial(&saved[0], &saved[1], &saved[2], &saved[3]);
    const t_rend_color white = {1.0f, 1.0f, 1.0f, 1.0f};
    const t_rend_color none = {0.0f, 0.0f, 0.0f, 0.0f};
    device->SetMaterial(&white, &white, &none, &none);
    const float raised[3] = {position[0], position[1] + ArrowBob(time), position[2]};
    RenderMarkerAt(device, kMarkerVerticalArrow, raised);
    device->SetMaterial(&saved[0], &saved[1], &saved[2], &saved[3]);
}

void CScene::DrawBox(CRendDevice *device, uint32_t colour, const t_obb &box)
{
    // Corner i lies at the far end of axis j when bit j of i is set.
    float corners[8][3];
    // The corner index bits choose the sign per axis: corner 5 (binary 101) lies at +x, −y, +z
    // extents from the centre held in row[k][3].
    for (int corner = 0; corner < 8; ++corner)
        for (int k = 0; k < 3; ++k) {
            corners[corner][k] = box.row[k][3];
            for (int axis = 0; axis < 3; ++axis)
                corners[corner][k] +=
                    box.row[k][axis] * ((corner >> axis) & 1 ? box.extent[axis] : -box.extent[axis]);
        }
    AddBoxEdges3D(device, corners, colour);
    // Flushed at once, so the box draws now rather than with lines queued later.
    device->FlushLines3D();
}
