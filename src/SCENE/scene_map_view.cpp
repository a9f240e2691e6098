// The map overlay: the world from straight above, the camera's heading pointing up.

#include "SCENE/scene.h"

#include "COMMON/camera.h"
#include "COMMON/vector3.h"
#include "DEVICE/rend_device.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"
#include "SCENE/scene_render_local.h"

#include <cmath>

namespace {

constexpr float kMapCameraHeight = 6000.0f;
constexpr float kMapDepth = 10000.0f;
// Below this length the camera looks straight up or down and keeps north up.
constexpr float kShortestHeading = 0.00001f;
// The ground square, translucent dark green.
constexpr float kGroundHalfSide = 5100.0f;
constexpr uint32_t kGroundColour = 0xA000320A;
// Gates blink on while sin(time x 14) > 0, about 2.2 times a second.
constexpr float kGateBlinkRate = 14.0f;

// The marker model's mesh drawn placed by the matrix.
void DrawMarker(CRendDevice *device, CSceneModel *marker, const float *matrix)
{
    device->PushMatrix(matrix, kComposeWithTop);
    device->RenderMesh(marker->GetMesh(CSceneModel::kMainMesh), kTextured);
    device->PopMatrix();
}

// The translucent ground square in its own colour, untextured.
void DrawGround(CRendDevice *device)
{
    CPassStates states(device);
    states.SetStage(0, TEXSTAGESTATE_COLORARG1, TEXARG_DIFFUSE);
    states.SetStage(0, TEXSTAGESTATE_ALPHAARG1, TEXARG_DIFFUSE);
    device->SaveTextureStageState(0);
    device->SetStageColorOp(0, TEXOP_SELECTARG1);
    device->SetStageAlphaOp(0, TEXOP_SELECTARG1);
    device->SetStageTexture(0, nullptr);
    const float square[4][5] = {{-kGroundHalfSide, 0.0f, -kGroundHalfSide, 0.0f, 0.0f},
                                {-kGroundHalfSide, 0.0f, kGroundHalfSide, 0.0f, 0.0f},
                                {kGroundHalfSide, 0.0f, kGroundHalfSide, 0.0f, 0.0f},
                                {kGroundHalfSide, 0.0f, -kGroundHalfSide, 0.0f, 0.0f}};
    // Five floats a vertex: the position and texture coordinates the fan ignores.
    device->DrawPolygon(4, &square[0][0], device->ConvertVertexFlags(VERTEX_POSITION | VERTEX_TEXTURE_1),
                        kGroundColour);
    device->RestoreTextureStageState(0);
}

}  // namespace

int CScene::RenderMapView(CRendDevice *device, CCamera *camera, const float centre[3], float scale, float distance,
                          float, float time, float frameTime)
{
    // The heading takes its side from the direction itself, so that forward points up
    // for every heading.
    float direction[3];
    camera->GetDirection(direction);
    float length = std::sqrt(direction[0] * direction[0] + direction[2] * direction[2]);
    float up[3] = {0.0f, 0.0f, 1.0f};
    if (length >= kShortestHeading) {
        up[0] = direction[0] / length;
        up[2] = direction[2] / length;
    }
    // Looking down, right = up x look.
    const float orientation[9] = {up[2], 0.0f, -up[0], up[0], 0.0f, up[2], 0.0f, -1.0f, 0.0f};
    const float position[3] = {0.0f, kMapCameraHeight, 0.0f};
    CCamera mapCamera;
    mapCamera.Set(position, orientation);

    float savedView[16];
    float savedProjection[16];
    device->GetTransform(TRANSFORM_VIEW, savedView);
    device->GetTransform(TRANSFORM_PROJECTION, savedProjection);
    float view[16];
    mapCamera.GetViewMatrix(view);
    device->SetTransform(TRANSFORM_VIEW, view);
    int width;
    int height;
    device->GetScreenSize(&width, &height);
    const float halfWidth = width * scale * 0.5f;
    const float halfHeight = height * scale * 0.5f;
    // The map is centred where the point lies as the map camera sees it.
    const float offset[3] = {centre[0] - position[0], centre[1] - position[1], centre[2] - position[2]};
    const float x = Dot3(orientation, offset);
    const float y = Dot3(orientation + 3, offset);
    device->SetOrtho(x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight, -kMapDepth, kMapDepth);

    float viewer[3];
    camera->GetPosition(viewer);
    RenderMap(device, &mapCamera, viewer, distance, time, frameTime);

    device->SetTransform(TRANSFORM_VIEW, savedView);
    device->SetTransform(TRANSFORM_PROJECTION, savedProjection);
    return 1;
}

void CScene::RenderMap(CRendDevice *device, CCamera *mapCamera, const float viewer[3], float, float time,
                       float frameTime)
{
    float planes[6][4];
    PlanesOfDevice(device, planes);
    device->Clear(CLEARFLAG_DEPTH, 0, 0, 0);
    CPassStates states(device);
    states.Blend();
    states.Set(RENDERSTATE_LIGHTING, 0);

    states.Set(RENDERSTATE_CULLMODE, CULLMODE_NONE);
    DrawGround(device);

    for (t_list_node<CTrain *> *train = FirstNode(m_railway->GetTrains()); train; train = train->next) {
        TGList<CRailwayVehicle *> *vehicles = train->item->GetVehicles();
        CSceneModel *marker =
            m_markers[vehicles->num() < 2 ? kMarkerMapSingleVehicle : kMarkerMapVehicle];
        for (t_list_node<CRailwayVehicle *> *vehicle = FirstNode(vehicles); vehicle; vehicle = vehicle->next)
            DrawMarker(device, marker, &vehicle->item->GetWorldMatrix()[0][0]);
    }

    states.Set(RENDERSTATE_ALPHAREF, kTrackAlphaReference);
    RenderTrackGeometry(device, planes, 6, mapCamera, time, 0, 0, 0);
    RenderTrackGeometry2(device, planes, 6, mapCamera, time, 0);

    if (std::sin(time * kGateBlinkRate) > 0.0f) {
        for (t_list_node<CBaseTrack *> *gate = FirstNode(&m_mapGates); gate; gate = gate->next) {
            auto *object = dynamic_cast<CSceneModel *>(gate->item->GetMarkerModel());
            if (object)
                DrawMarker(device, m_markers[kMarkerMapGate], &object->GetRenderMatrix()[0][0]);
        }
    }

    const int teleportsDrawn = RenderTeleports(device, viewer, planes, 6, time, frameTime, 0);
    ASSERT(teleportsDrawn);
    const float atViewer[16] = {1.0f, 0.0f, 0.0f, viewer[0], 0.0f, 1.0f, 0.0f, viewer[1],
                                0.0f, 0.0f, 1.0f, viewer[2], 0.0f, 0.0f, 0.0f, 1.0f};
    DrawMarker(device, m_markers[kMarkerMapViewer], atViewer);
}
