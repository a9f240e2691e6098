// What lies under a screen point or on a segment: models through the split tree,
// vehicles through their own hit tests, bridges, and the terrain for the hover text.

#include "SCENE/scene.h"

#include "COMMON/fast_sqrt.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"
#include "SCENE/RAYTRACE/scene_octree.h"
#include "SCENE/scene_files.h"

#include <cstdio>

namespace {

// How far the picks reach from the eye.
constexpr float kPickLength = 9999.0f;
constexpr float kVehiclePickLength = 99999.0f;
// Farther than any hit.
constexpr float kNoHitDistance = 1e9f;
// Ground at or below the base water plane is water; heights are ten units a metre.
constexpr float kBaseWaterLevel = -100.0f;
constexpr float kUnitsPerMetre = 10.0f;

// The segment of the given length from the screen point along its ray; false when the
// application gives no ray.
bool ScreenSegment(float x, float y, float length, float origin[3], float end[3])
{
    float direction[3];
    if (!g_AppServices->ScreenToRay(static_cast<int>(x), static_cast<int>(y), origin, direction))
        return false;
    for (int k = 0; k < 3; ++k)
        end[k] = origin[k] + direction[k] * length;
    return true;
}

// Through the approximate square root (COMMON/fast_sqrt.h).
float FastDistance(const float a[3], const float b[3])
{
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return FastSqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

}  // namespace

CSceneModel *CScene::RayTestModels(const float origin[3], const float end[3], float hit[3])
{
    return m_octree->RayQueryNearest(m_octree->GetRoot(), origin, end, hit);
}

int CScene::PickModelOnRay(const float origin[3], const float end[3], CSceneModel **model)
{
    float hit[3];
    *model = RayTestModels(origin, end, hit);
    return *model ? 1 : 0;
}

CSceneModel *CScene::PickRay(float x, float y, float hit[3])
{
    float origin[3], end[3];
    if (!ScreenSegment(x, y, kPickLength, origin, end))
        return nullptr;
    return RayTestModels(origin, end, hit);
}

CRailwayVehicle *CScene::PickVehicleOnRay(const float origin[3], const float end[3])
{
    CRailwayVehicle *best = nullptr;
    float bestDistance = kNoHitDistance;
    for (t_list_node<CTrain *> *train = FirstNode(m_railway->GetTrains()); train; train = train->next) {
        for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->item->GetVehicles()); node; node = node->next) {
            CRailwayVehicle *vehicle = node->item;
            float local[3];
            if (!vehicle->HitTest(origin, end, local))
                continue;
            // The vehicle answers in its model's frame; distances along the segment
            // are measured in the world.
            float hit[3];
            TransformPoint(vehicle->GetWorldMatrix(), local, hit);
            const float distance = FastDistance(hit, origin);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = vehicle;
            }
        }
    }
    return best;
}

CRailwayVehicle *CScene::PickVehicleAt(float x, float y)
{
    float origin[3], end[3];
    if (!ScreenSegment(x, y, kVehiclePickLength, origin, end))
        return nullptr;
    return PickVehicleOnRay(origin, end);
}

CTrain *CScene::PickTrainAt(float x, float y)
{
    CRailwayVehicle *vehicle = PickVehicleAt(x, y);
    return vehicle ? vehicle->GetTrain() : nullptr;
}

int CScene::HitsGraphObject(const float origin[3], const float end[3], float point[3])
{
    for (t_list_node<CBaseTrack *> *node = FirstNode(m_railway->GetBridges()); node; node = node->next) {
        float t;
        // The bridge answers for the whole line; only its part between the ends counts.
        if (!static_cast<CBridgeTrack *>(node->item)->RayHit(origin, end, &t) || t < 0.0f || t > 1.0f)
            continue;
        for (int k = 0; k < 3; ++k)
            point[k] = origin[k] + t * (end[k] - origin[k]);
        return 1;
    }
    return 0;
}

const char *CScene::DescribeAt(float x, float y)
{
    m_description[0] = '\0';
    float origin[3], end[3];
    if (!ScreenSegment(x, y, kPickLength, origin, end))
        return m_description;

    float hit[3];
    if (CRailwayVehicle *vehicle = PickVehicleOnRay(origin, end)) {
        std::snprintf(m_description, sizeof m_description, "%s (%s)", "This is a train",
                      FileTitleOf(vehicle->GetName()).c_str());
    } else if (CSceneModel *model = RayTestModels(origin, end, hit)) {
        std::snprintf(m_description, sizeof m_description, "%s (%s)", "This is a model",
                      FileTitleOf(model->GetFileName()).c_str());
    } else if (HitTerrain(origin, end, hit)) {
        const float height = GetTerrainHeight(hit[0], hit[2]);
        if (height <= kBaseWaterLevel)
            std::snprintf(m_description, sizeof m_description, "%s", "This is water");
        else
            std::snprintf(m_description, sizeof m_description, "%s (%3.3f m)", "This is terrain",
                          height / kUnitsPerMetre);
    }
    return m_description;
}
