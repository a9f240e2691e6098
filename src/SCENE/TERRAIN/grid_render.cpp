/*
 * Draws the terrain through the regular grid, with texture coordinates generated from camera-space
 * positions. Render records the camera position and frustum, builds the two texture matrices, and
 * saves then sets each stage's texture-transform flags. BindTextures then sets the stage
 * operations and textures, has the grid draw, and unbinds. After that, Render resets the
 * transforms to identity and restores the saved flags. With noTextures set, only the vertex
 * shader, the grid draw and the vertex buffer are touched.
 */
#include "SCENE/TERRAIN/grid_block.h"

#include "COMMON/camera.h"
#include "COMMON/vector3.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/rend_types.h"
#include "OS/app_services.h"
#include "SCENE/TERRAIN/RGRID/regular_grid.h"

#include <algorithm>

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr int kStages = 2;  // 0 detail, 1 skin

// A texture matrix whose rows s and t are the world-space rows (a 4-float plane each)
// applied after the camera-to-world matrix.
void FromCameraSpace(const float inverseView[16], const float s[4], const float t[4], float out[16])
{
    // Output row r, column c is the plane of row r dotted with column c of inverseView as stored
    // (elements c, 4 + c, 8 + c, 12 + c); rows 2 and 3 stay identity.
    const float *rows[2] = {s, t};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = rows[r][0] * inverseView[c] + rows[r][1] * inverseView[4 + c] +
                             rows[r][2] * inverseView[8 + c] + rows[r][3] * inverseView[12 + c];
    for (int i = 8; i < 16; ++i)
        out[i] = kIdentity[i];
}

}  // namespace

void CGridBlock::TextureMatrices(CCamera *camera, float detail[16], float skin[16])
{
    float inverseView[16];
    std::copy(kIdentity, kIdentity + 16, inverseView);
    camera->GetInverseViewMatrix(inverseView);
    const float *u = m_frame.u, *v = m_frame.v, *origin = m_frame.origin;
    // The detail planes have no constant term, so the pattern is fixed to world position, scaled
    // along u and, mirrored, along v.
    const float detailS[4] = {m_detailScale[0] * u[0], m_detailScale[0] * u[1], m_detailScale[0] * u[2], 0.0f};
    const float detailT[4] = {-m_detailScale[1] * v[0], -m_detailScale[1] * v[1], -m_detailScale[1] * v[2], 0.0f};
    FromCameraSpace(inverseView, detailS, detailT, detail);
    // The skin runs once across the terrain, s from the origin along u, t from 0 to -1
    // along v. The "fixtexgen" setting flips the sign of t's constant term.
    const float vOrigin = m_skinScale[1] * Dot3(v, origin);
    const float skinS[4] = {m_skinScale[0] * u[0], m_skinScale[0] * u[1], m_skinScale[0] * u[2],
                            -m_skinScale[0] * Dot3(u, origin)};
    const float skinT[4] = {-m_skinScale[1] * v[0], -m_skinScale[1] * v[1], -m_skinScale[1] * v[2],
                            g_AppServices->GetFixTexGen() ? -vOrigin : vOrigin};
    FromCameraSpace(inverseView, skinS, skinT, skin);
}

int CGridBlock::Render(CCamera *camera, CRendDevice *device, float viewDistance, int, int noTextures)
{
    // Device and camera are kept even when there is no grid to draw.
    m_device = device;
    m_camera = camera;
    if (!m_rgrid)
        return 1;
    camera->GetPosition(m_viewPosition);
    // The frustum runs from distance 0 to the view distance, and all six planes go to the grid.
    camera->GetFrustumPlanes(0.0f, viewDistance, m_planes);
    m_planeCount = 6;
    m_vertexFormat = device->ConvertVertexFlags(VERTEXFLAG_XYZ);

    int savedFlags[kStages] = {};
    if (!noTextures) {
        float matrices[kStages][16];
        TextureMatrices(camera, matrices[0], matrices[1]);
        for (int stage = 0; stage < kStages; ++stage) {
            // Each stage's transform flags are read before they are changed, so the same values
            // can be put back after drawing.
            savedFlags[stage] = device->GetTextureStageState(stage, TEXSTAGESTATE_TEXTURETRANSFORMFLAGS);
            device->SetTextureStageState(stage, TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, 2);
            device->SetTransform(TRANSFORM_TEXTURE0 + stage, matrices[stage]);
        }
    }
    device->PushVertexShader(m_vertexFormat);
    BindTextures(camera, device, noTextures);
    if (!noTextures)
        for (int stage = 0; stage < kStages; ++stage) {
            // After drawing, each stage's texture transform goes back to identity and its flags to
            // the saved value.
            device->SetTransform(TRANSFORM_TEXTURE0 + stage, kIdentity);
            device->SetTextureStageState(stage, TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, savedFlags[stage]);
        }
    device->PopVertexShader();
    // No vertex buffer is left bound once the terrain is drawn.
    device->SetVertexBuffer(0, nullptr);
    return 1;
}

void CGridBlock::BindTextures(CCamera *, CRendDevice *device, int noTextures)
{
    if (!noTextures) {
        t_bitmap *textures[kStages] = {m_detail, m_skin0};
        for (int stage = 0; stage < kStages; ++stage) {
            // Stage state is saved before the operation changes, so the restore after drawing can
            // put back what was there.
            device->SaveTextureStageState(stage);
            device->SetTextureStageOperation(stage, TEXOP_MODULATE);
        }
        for (int stage = 0; stage < kStages; ++stage)
            device->SetTextureStage(stage, device->GetCachedBitmap(textures[stage]), TEXCOORD_CAMERASPACEPOSITION);
    }
    if (m_rgrid)
        m_rgrid->Render(device, m_viewPosition, m_planes, m_planeCount);
    if (!noTextures)
        for (int stage = 0; stage < kStages; ++stage) {
            // Each texture is unbound before its stage's saved state is restored.
            device->SetTextureStage(stage, nullptr, stage);
            device->RestoreTextureStageState(stage);
        }
}
