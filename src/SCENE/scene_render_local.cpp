/*
 * Holds the drawing helpers the scene's render files share. CPassStates records each state it
 * pushes and pops them in reverse order in its destructor. CProjectedSkin points texture stage 1
 * at the terrain's skin, using camera-space positions turned into skin coordinates, and restores
 * the stage when it is destroyed. Around these sit frustum-plane extraction and sphere and box
 * tests, bitmap binding through the device's cache, and the construction and switching of the
 * directional scene light in slot 0.
 */
#include "SCENE/scene_render_local.h"

#include "COMMON/camera.h"
#include "COMMON/vector3.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"
#include "SCENE/TERRAIN/grid_block.h"

#include <cmath>
#include <cstring>

namespace {

// The light reaches everything in the scene.
constexpr float kLightRange = 999999.0f;
// Slot 0 is the only light these helpers set and switch.
constexpr int kSceneLight = 0;
constexpr int kShadeStage = CProjectedSkin::kStage;
// Texture coordinates from the camera-space position: s and t of the matrix.
constexpr int kTwoCoordinates = 2;
}  // namespace

CPassStates::~CPassStates()
{
    while (m_count > 0) {
        // Popping last first matters when one state is pushed twice: the oldest saved value has to
        // come back last.
        const t_pushed &pushed = m_pushed[--m_count];
        if (pushed.stage < 0)
            m_device->PopRenderState(pushed.state);
        else
            m_device->PopTextureStageState(pushed.stage, pushed.state);
    }
}

void CPassStates::Set(int state, intptr_t value)
{
    // Holds at most 24 pushes per object; the ASSERT checks this before each push.
    ASSERT(m_count < kMaxPushed);
    m_device->PushRenderState(state);
    // A stage of -1 marks a render state, so the destructor picks PopRenderState for it.
    m_pushed[m_count++] = {-1, state};
    m_device->SetRenderState(state, value);
}

void CPassStates::SetStage(int stage, int state, int value)
{
    ASSERT(m_count < kMaxPushed);
    m_device->PushTextureStageState(stage, state);
    m_pushed[m_count++] = {stage, state};
    m_device->SetTextureStageState(stage, state, value);
}

void CPassStates::Blend()
{
    Set(RENDERSTATE_ALPHABLENDENABLE, 1);
    Set(RENDERSTATE_SRCBLEND, BLENDMODE_SRCALPHA);
    Set(RENDERSTATE_DESTBLEND, BLENDMODE_INVSRCALPHA);
}

CProjectedSkin::CProjectedSkin(CRendDevice *device, CGridBlock *terrain, CCamera *camera)
    : m_device(device), m_states(device)
{
    // Needs a second stage (caps entry 2 or more) because the skin goes to stage 1; any early
    // return leaves m_on false, and the destructor then does nothing.
    if (!terrain || device->GetCapsEntry() < 2 ||
        !g_AppServices->GetRenderSwitch(IAppServices::kSwitchProjectedTextures))
        return;
    for (int i = 0; i < 2; ++i)
        m_skins[i] = terrain->GetSkinTexture(i);
    const float sizeX = terrain->GetSizeX();
    const float sizeZ = terrain->GetSizeZ();
    // Written with ! and > so that a NaN size also turns the skin off, and the divisions below
    // never divide by zero.
    if (!m_skins[0] || !m_skins[1] || !(sizeX > 0.0f) || !(sizeZ > 0.0f))
        return;
    m_on = true;

    // World to skin as the terrain lays its skin: s from the origin along u, t from 0
    // to -1 along v, once across the terrain; the camera-space position is taken back
    // to the world first.
    float frame[9];
    terrain->GetFrame(frame);
    const float *origin = frame, *u = frame + 3, *v = frame + 6;
    // Row 0 gives s = u·(p − origin)/sizeX, so for a unit u a point sizeX along u from the origin
    // maps to s = 1; row 1 gives t = −v·(p − origin)/sizeZ.
    const float toSkin[4][4] = {
        {u[0] / sizeX, u[1] / sizeX, u[2] / sizeX, -Dot3(u, origin) / sizeX},
        {-v[0] / sizeZ, -v[1] / sizeZ, -v[2] / sizeZ, Dot3(v, origin) / sizeZ},
        {0.0f, 0.0f, 1.0f, 0.0f},
        {0.0f, 0.0f, 0.0f, 1.0f},
    };
    float toWorld[4][4];
    SetIdentity(toWorld);
    // Starts from the identity so that only the camera's inverse view overwrites it; the result
    // takes camera-space positions back to the world.
    camera->GetInverseViewMatrix(&toWorld[0][0]);
    float matrix[4][4];
    // toSkin is applied after toWorld: camera space goes to the world, then to skin coordinates.
    MultiplyMatrix(toSkin, toWorld, matrix);

    // The previous stage-1 texture transform is kept here and set back in the destructor.
    device->GetTransform(TRANSFORM_TEXTURE0 + kShadeStage, m_savedTransform);
    device->SetTransform(TRANSFORM_TEXTURE0 + kShadeStage, &matrix[0][0]);
    // Pushed through m_states, so this flag is popped when m_states is destroyed, after the
    // destructor body has run.
    m_states.SetStage(kShadeStage, TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, kTwoCoordinates);
    // Saves the rest of stage 1 so that RestoreTextureStageState can undo the texture, coordinate
    // source and operations set below.
    device->SaveTextureStageState(kShadeStage);
    device->SetTextureStage(kShadeStage, nullptr, TEXCOORD_CAMERASPACEPOSITION);
    device->SetTextureStageOperation(kShadeStage, TEXOP_MODULATE_TEXTUREALPHA);
    // The alpha of what is drawn passes through.
    device->SetTextureStageState(kShadeStage, TEXSTAGESTATE_ALPHAARG1, TEXARG_CURRENT);
    device->SetStageAlphaOp(kShadeStage, TEXOP_SELECTARG1);
    // Starts with skin 0, the light at the ground.
    Bind(0);
}

CProjectedSkin::~CProjectedSkin()
{
    if (!m_on)
        return;
    m_device->SetStageTexture(kShadeStage, nullptr);
    m_device->RestoreTextureStageState(kShadeStage);
    m_device->SetTransform(TRANSFORM_TEXTURE0 + kShadeStage, m_savedTransform);
}

t_bitmap *CProjectedSkin::SkinFor(float distance) const
{
    if (!m_on)
        return nullptr;
    // A distance of exactly 200 still takes skin 0; only things farther away take skin 1.
    return m_skins[distance > kNearDistance ? 1 : 0];
}

void CProjectedSkin::Bind(int skin)
{
    if (m_on)
        BindBitmap(m_device, kShadeStage, m_skins[skin]);
}

bool SphereInPlanes(const float (*planes)[4], int planeCount, const float centre[3], float radius, float margin)
{
    for (int i = 0; i < planeCount; ++i) {
        const float *p = planes[i];
        // For unit normals this is the signed distance. The sphere is out only when it lies wholly
        // behind a plane by more than margin; e.g. distance −12, radius 10 and margin 1 give −2 <
        // −1, so it is out.
        if (p[0] * centre[0] + p[1] * centre[1] + p[2] * centre[2] + p[3] + radius < -margin)
            return false;
    }
    return true;
}

bool BoxInPlanes(const float (*planes)[4], int planeCount, const float boxMin[3], const float boxMax[3])
{
    for (int i = 0; i < planeCount; ++i) {
        const float *p = planes[i];
        // The corner farthest along the plane's normal.
        float x = p[0] >= 0.0f ? boxMax[0] : boxMin[0];
        float y = p[1] >= 0.0f ? boxMax[1] : boxMin[1];
        float z = p[2] >= 0.0f ? boxMax[2] : boxMin[2];
        // If even the farthest corner is behind one plane, the whole box is; a box that passes
        // every plane may still lie outside near the frustum's corners.
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0.0f)
            return false;
    }
    return true;
}

void PlanesOfDevice(CRendDevice *device, float planes[6][4])
{
    float view[4][4];
    float projection[4][4];
    float clip[4][4];
    device->GetTransform(TRANSFORM_VIEW, &view[0][0]);
    device->GetTransform(TRANSFORM_PROJECTION, &projection[0][0]);
    // clip is projection times view, so a world point goes through view first.
    MultiplyMatrix(projection, view, clip);
    // Clip space keeps -w <= x, y <= w and 0 <= z <= w.
    for (int k = 0; k < 4; ++k) {
        planes[0][k] = clip[3][k] + clip[0][k];
        planes[1][k] = clip[3][k] - clip[0][k];
        planes[2][k] = clip[3][k] + clip[1][k];
        planes[3][k] = clip[3][k] - clip[1][k];
        // The near plane is z >= 0 alone (row 2) and the far plane is w − z >= 0, matching the
        // 0..w depth range.
        planes[4][k] = clip[2][k];
        planes[5][k] = clip[3][k] - clip[2][k];
    }
}

void BindBitmap(CRendDevice *device, int stage, t_bitmap *bitmap)
{
    device->SetStageTexture(stage, bitmap ? device->GetCachedBitmap(bitmap) : nullptr);
}

float DistanceToBox(const float point[3], const float boxMin[3], const float boxMax[3])
{
    float squared = 0.0f;
    for (int k = 0; k < 3; ++k) {
        // Per axis, the gap is how far the point lies outside the box's slab, 0 inside; e.g. x = 5
        // against a box spanning 0..3 adds 2.
        const float outside = std::fmax(std::fmax(boxMin[k] - point[k], point[k] - boxMax[k]), 0.0f);
        squared += outside * outside;
    }
    return std::sqrt(squared);
}

void BindAppTexture(CRendDevice *device, int stage, int index)
{
    BindBitmap(device, stage, g_AppServices->GetAppTexture(index));
}

t_rend_light MakeSceneLight(const float diffuse[3], const float ambient[3], const float direction[3])
{
    t_rend_light light;
    // Zeroed so that every field not set below is 0.
    std::memset(&light, 0, sizeof light);
    light.type = LIGHTTYPE_DIRECTIONAL;
    light.diffuse = {diffuse[0], diffuse[1], diffuse[2], 0.0f};
    light.ambient = {ambient[0], ambient[1], ambient[2], 0.0f};
    for (int k = 0; k < 3; ++k)
        light.direction[k] = direction[k];
    light.range = kLightRange;
    return light;
}

void EnableSceneLight(CRendDevice *device, const t_rend_light &light)
{
    device->SetLight(kSceneLight, &light);
    device->LightEnable(kSceneLight, 1);
}

void DisableSceneLight(CRendDevice *device)
{
    device->LightEnable(kSceneLight, 0);
}
