/*
 * Turns a point of the virtual screen into a pick ray through the application's services, then
 * meets that ray with the host scene's terrain or railway graph. Every function reads the scene
 * through EditorHost() and uses it without a null check, so a current scene must exist before any
 * of them is called.
 */
#include "EDITOR/editor_picking.h"

#include "EDITOR/editor_host.h"

#include "COMMON/reporters.h"
#include "OS/app_services.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/scene.h"

namespace {

// The ray's far end is the service's direction scaled by this length, so how far the ray reaches
// depends on the length of that direction.
constexpr float kRayLength = 99999.0f;

}  // namespace

CRailwayGraph *EditorGraph()
{
    CRailwayGraph *graph = EditorHost().GetScene()->GetRailwayGraph();
    ASSERT(graph);
    return graph;
}

bool EditorRay(int x, int y, float origin[3], float reach[3])
{
    float direction[3];
    if (!g_AppServices->ScreenToRay(x, y, origin, direction))
        return false;
    for (int k = 0; k < 3; ++k)
        reach[k] = direction[k] * kRayLength;
    return true;
}

bool ScreenToTerrain(int x, int y, float hit[3])
{
    float origin[3], reach[3];
    if (!EditorRay(x, y, origin, reach))
        return false;
    const float end[3] = {origin[0] + reach[0], origin[1] + reach[1], origin[2] + reach[2]};
    return EditorHost().GetScene()->HitTerrain(origin, end, hit) != 0;
}

CBaseTrack *PickTrackUnder(int x, int y)
{
    float origin[3], reach[3];
    return EditorRay(x, y, origin, reach) ? EditorGraph()->PickTrack(origin, reach) : nullptr;
}

bool IsTrackOccupied(CBaseTrack *piece)
{
    CTrain *train = nullptr;
    // GetOccupyingTrain writes the train it finds into this out-parameter; only its non-zero
    // return is used here.
    return piece->GetOccupyingTrain(&train) != 0;
}
