// The railway's track strips in three groups, its bridges and the water plane.

#include "SCENE/scene.h"

#include "COMMON/camera.h"
#include "DEVICE/rend_device.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/set_road.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"
#include "SCENE/scene_render_local.h"

#include <cmath>
#include <vector>

namespace {

// The groups: runs of one-route pieces; the other routes of points and the routes of
// crossings; the road a point is set to, its current route and the plain track beyond
// it up to where its branches part, drawn last so that it lies over the routes and the
// branch it shares the ground with. Each holds at most this many runs a frame.
constexpr int kTrackGroups = 3;
constexpr int kGroupCapacity[kTrackGroups] = {512, 2048, 2048};
// Application textures by group, for the two layers; the current route's runs that
// carry a marker take the group's second texture.
constexpr int kFirstLayerTextures[kTrackGroups + 1] = {202, 204, 206, 207};
constexpr int kSecondLayerTextures[kTrackGroups + 1] = {208, 210, 212, 213};
constexpr int kMarkerTextureSlot = kTrackGroups;

constexpr int kMaxBridges = 128;
constexpr int kFirstBridgeTexture = 214;

// The water: a square this far out each way, textured once every 20 units by two
// drifting layers of one texture.
constexpr int kWaterTexture = 254;
constexpr float kWaterHalfSide = 5120.0f;
constexpr float kWaterTexelSpacing = 20.0f;

// Read from the pieces' route records and the points' routes, not copied into the
// run, so that a switch shows in the next frame without the track geometry being built
// again.
int GroupOf(const t_track_run &run)
{
    if (run.multiRoute)
        return run.geometry->active ? 2 : 1;
    return SetRoadLit(run.setBy) ? 2 : 0;
}

// A position and two texture pairs.
struct t_water_vertex {
    float position[3];
    float uv[2][2];
};

}  // namespace

void CScene::DrawTrackGroups(CRendDevice *device, const float (*planes)[4], int planeCount, CCamera *camera,
                             const int *textures)
{
    std::vector<const t_track_run *> groups[kTrackGroups];
    for (t_list_node<t_track_run> *node = FirstNode(&m_trackRuns); node; node = node->next) {
        const t_track_run &run = node->item;
        // A run too short for a triangle draws nothing.
        if (run.vertexCount < 3 || !BoxInPlanes(planes, planeCount, run.boxMin, run.boxMax))
            continue;
        const int g = GroupOf(run);
        if (static_cast<int>(groups[g].size()) < kGroupCapacity[g])
            groups[g].push_back(&run);
    }
    const uint32_t fvf = device->ConvertVertexFlags(VertexLayout.flags);
    device->PushVertexShader(fvf);
    float eye[3];
    camera->GetPosition(eye);
    CProjectedSkin shade(device, m_terrain, camera);
    for (int g = 0; g < kTrackGroups; ++g) {
        CPassStates states(device);
        states.Blend();
        // The track's faded ballast lies over the ground without hiding what is drawn
        // after it; the routes of a point overlap at one height, so the order of the
        // groups, not the depth buffer's rounding, decides which lies on top.
        states.Set(RENDERSTATE_ZWRITEENABLE, 0);
        // Each group starts in the ground's light; from its first run that lies far
        // from the eye on, the rest of the group takes the light from above.
        shade.Bind(0);
        bool farLight = false;
        int bound = -1;
        for (const t_track_run *run : groups[g]) {
            if (shade.IsOn() && !farLight &&
                DistanceToBox(eye, run->boxMin, run->boxMax) > CProjectedSkin::kNearDistance) {
                shade.Bind(1);
                farLight = true;
            }
            int texture = run->marker && g == 2 ? textures[kMarkerTextureSlot] : textures[g];
            if (texture != bound) {
                BindAppTexture(device, 0, texture);
                bound = texture;
            }
            const unsigned char *first = m_trackVertices + static_cast<size_t>(run->firstVertex) * VertexLayout.stride;
            device->DrawPrimitive(PRIMITIVE_TRIANGLESTRIP, fvf, first, run->vertexCount);
        }
    }
    device->PopVertexShader();
}

void CScene::RenderTrackGeometry(CRendDevice *device, const float (*planes)[4], int planeCount, CCamera *camera,
                                 float time,
                                 int bridges, int water, int light)
{
    CPassStates states(device);
    states.Set(RENDERSTATE_LIGHTING, 0);
    if (bridges)
        RenderBridges(device, planes, planeCount, time, light);
    states.Set(RENDERSTATE_ALPHATESTENABLE, 0);
    if (water)
        RenderWater(device, planes, planeCount, time);
    states.Set(RENDERSTATE_ALPHAFUNC, CMPFUNC_ALWAYS);
    if (m_trackVertices)
        DrawTrackGroups(device, planes, planeCount, camera, kFirstLayerTextures);
}

void CScene::RenderTrackGeometry2(CRendDevice *device, const float (*planes)[4], int planeCount, CCamera *camera,
                                  float, int)
{
    CPassStates states(device);
    states.Set(RENDERSTATE_LIGHTING, 0);
    states.Set(RENDERSTATE_ALPHATESTENABLE, 0);
    if (m_trackVertices)
        DrawTrackGroups(device, planes, planeCount, camera, kSecondLayerTextures);
}

void CScene::RenderBridges(CRendDevice *device, const float (*planes)[4], int planeCount, float, int)
{
    // The bodies carry no normals, so they are drawn unlit whatever the light flag.
    const uint32_t fvf = device->ConvertVertexFlags(VertexLayout.flags);
    device->PushVertexShader(fvf);
    int drawn = 0;
    for (t_list_node<CBaseTrack *> *node = FirstNode(m_railway->GetBridges()); node && drawn < kMaxBridges;
         node = node->next) {
        auto *bridge = static_cast<CBridgeTrack *>(node->item);
        float boxMin[3];
        float boxMax[3];
        bridge->GetBodyBounds(boxMin, boxMax);
        if (!bridge->GetPartVertices(0) || !BoxInPlanes(planes, planeCount, boxMin, boxMax))
            continue;
        ++drawn;
        for (int part = 0; part < CBridgeTrack::kPartCount; ++part) {
            if (!bridge->GetPartIndexCount(part))
                continue;
            BindAppTexture(device, 0, kFirstBridgeTexture + part);
            device->DrawIndexedPrimitive(PRIMITIVE_TRIANGLELIST, fvf, bridge->GetPartVertices(part),
                                         bridge->GetPartVertexCount(part), bridge->GetPartIndices(part),
                                         bridge->GetPartIndexCount(part));
        }
    }
    device->PopVertexShader();
}

void CScene::RenderWater(CRendDevice *device, const float (*planes)[4], int planeCount, float time)
{
    const float boxMin[3] = {-kWaterHalfSide, m_waterLevel, -kWaterHalfSide};
    const float boxMax[3] = {kWaterHalfSide, m_waterLevel, kWaterHalfSide};
    if (!BoxInPlanes(planes, planeCount, boxMin, boxMax))
        return;
    // The two layers drift apart: one slowly round, one with a quick small ripple.
    const float drift[2][2] = {
        {std::sin(time / 37.0f + 11.0f), std::cos(time / 39.0f + 77.0f)},
        {std::cos(time / 38.0f + 42.0f) + 0.02f * std::sin(time * 8.0f + 12.0f),
         std::sin(time / 38.0f + 42.0f) + 0.02f * std::cos(time * 8.0f + 103.0f + 200.0f)},
    };
    t_water_vertex square[4];
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0] * kWaterHalfSide;
        const float z = corners[i][1] * kWaterHalfSide;
        square[i].position[0] = x;
        square[i].position[1] = m_waterLevel;
        square[i].position[2] = z;
        for (int layer = 0; layer < 2; ++layer) {
            square[i].uv[layer][0] = x / kWaterTexelSpacing + drift[layer][0];
            square[i].uv[layer][1] = z / kWaterTexelSpacing + drift[layer][1];
        }
    }
    CPassStates states(device);
    states.Set(RENDERSTATE_LIGHTING, 0);
    states.Blend();
    states.Set(RENDERSTATE_ZWRITEENABLE, 0);
    states.Set(RENDERSTATE_CULLMODE, CULLMODE_NONE);
    device->SaveTextureStageState(0);
    device->SaveTextureStageState(1);
    // Each layer its own coordinate set.
    device->SetTextureStage(0, nullptr, 0);
    device->SetTextureStage(1, nullptr, 1);
    BindAppTexture(device, 0, kWaterTexture);
    BindAppTexture(device, 1, kWaterTexture);
    device->SetTextureStageOperation(1, g_AppServices->GetAppTexture(kWaterTexture) ? TEXOP_MODULATE : TEXOP_DISABLE);
    const uint32_t fvf = device->ConvertVertexFlags(VERTEX_POSITION | VERTEX_TEXTURE_1 | VERTEX_TEXTURE_2);
    device->PushVertexShader(fvf);
    device->DrawPrimitive(PRIMITIVE_TRIANGLEFAN, fvf, square, 4);
    device->PopVertexShader();
    device->SetStageTexture(1, nullptr);
    device->RestoreTextureStageState(1);
    device->RestoreTextureStageState(0);
}
