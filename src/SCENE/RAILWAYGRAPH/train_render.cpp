// Handing a train's vehicles to the scene's drawing: levels of detail, culling and
// the animated parts.

#include "COMMON/camera.h"
#include "COMMON/obb.h"
#include "SCENE/RAILWAYGRAPH/draw_entry.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"

#include <cmath>
#include <cstring>

namespace {

// A vehicle whose box lies this far behind a plane is not drawn.
constexpr float kCullMargin = -0.05f;

// The level of detail of a vehicle at that distance from the camera: 0 finest, 2
// coarsest.
int LevelOfDetail(int detailLevel, float distance)
{
    switch (detailLevel) {
    case 4:
        return distance > 2500.0f ? 2 : distance > 500.0f ? 1 : 0;
    case 3:
        return distance > 2000.0f ? 2 : distance > 300.0f ? 1 : 0;
    case 2:
        return distance > 800.0f ? 2 : 1;
    default:
        return 2;
    }
}

// The world box of the model box under the matrix, and whether every plane keeps
// some of it.
bool IsVisible(const float boxMin[3], const float boxMax[3], const float matrix[4][4], const float (*planes)[4],
               int planeCount)
{
    float worldMin[3];
    float worldMax[3];
    for (int r = 0; r < 3; ++r) {
        worldMin[r] = worldMax[r] = matrix[r][3];
        for (int c = 0; c < 3; ++c) {
            float a = matrix[r][c] * boxMin[c];
            float b = matrix[r][c] * boxMax[c];
            worldMin[r] += std::fmin(a, b);
            worldMax[r] += std::fmax(a, b);
        }
    }
    for (int p = 0; p < planeCount; ++p) {
        const float *plane = planes[p];
        float reach = plane[3];
        for (int k = 0; k < 3; ++k)
            reach += plane[k] * (plane[k] >= 0.0f ? worldMax[k] : worldMin[k]);
        if (reach <= kCullMargin)
            return false;
    }
    return true;
}

void Append(t_draw_entry *entry, IRailwayModel *model, t_mesh_ref *mesh, const float matrix[4][4], t_bitmap *texture)
{
    std::memset(entry, 0, sizeof(*entry));
    entry->model = model;
    entry->mesh = mesh;
    std::memcpy(entry->matrix, matrix, sizeof(entry->matrix));
    entry->texture = texture;
}

// The turn about the vertical (turning x towards z, as the track pieces turn) and the
// lift of an animated part at the time.
void PartTransform(const IRailwayModel *model, float time, float transform[4][4])
{
    float phase = model->GetPhase();
    float first;
    float second;
    model->GetHeights(&first, &second);
    float angle = time + phase;
    float lift = (second - first) + 20.0f + std::fabs(std::sin(angle * 3.0f) * 15.0f);
    float c = std::cos(angle);
    float s = std::sin(angle);
    SetIdentity(transform);
    transform[0][0] = c;
    transform[0][2] = -s;
    transform[2][0] = s;
    transform[2][2] = c;
    transform[1][3] = lift;
}

}  // namespace

void CTrain::Render(CCamera *camera, const float (*planes)[4], int planeCount, t_draw_entry *queue, int *queueCount)
{
    if (m_occupied.num() == 0)
        return;
    float eye[3];
    camera->GetPosition(eye);
    int detailLevel = g_RailwayApp->GetDetailLevel();
    for (t_list_node<CRailwayVehicle *> *node = FirstNode(&m_vehicles); node; node = node->next) {
        CRailwayVehicle *vehicle = node->item;
        float boxMin[3];
        float boxMax[3];
        vehicle->GetMeshBounds(boxMin, boxMax);
        if (!IsVisible(boxMin, boxMax, vehicle->GetWorldMatrix(), planes, planeCount))
            continue;
        float localEye[3];
        float closest[3];
        TransformPoint(vehicle->GetInverseWorldMatrix(), eye, localEye);
        float distance = std::sqrt(PointToOBBLocal(localEye, &vehicle->GetMeshBox(), closest));
        int level = LevelOfDetail(detailLevel, distance);
        if (level > vehicle->GetLastModelIndex())
            level = 0;
        if (*queueCount + 1 >= kMaxDrawEntries)
            continue;
        Append(&queue[(*queueCount)++], vehicle->GetModel(level), vehicle->GetMesh(level), vehicle->GetWorldMatrix(),
               nullptr);
    }
}

void CTrain::BuildRenderList(float time, t_draw_entry *list, int *count)
{
    if (m_occupied.num() == 0)
        return;
    for (t_list_node<CRailwayVehicle *> *node = FirstNode(&m_vehicles); node; node = node->next) {
        CRailwayVehicle *vehicle = node->item;
        IRailwayModel *model = vehicle->GetModel(0);
        if (!(model->GetFlags() & kAnimatedPartFlag) || *count >= kMaxDrawEntries)
            continue;
        float transform[4][4];
        float matrix[4][4];
        PartTransform(model, time, transform);
        MultiplyMatrix(vehicle->GetWorldMatrix(), transform, matrix);
        Append(&list[(*count)++], model, vehicle->GetMesh(0), matrix, m_scene->GetVehiclePartTexture());
    }
}
