/*
 * Counts a loaded scene's trains, track markers and level items into a census that tests compare
 * with a row of the sample scene table. Each track piece is counted by its kind first, since the
 * same marker number means different things on plain track, bridges, and tunnels or points.
 */
#include "mkscenes/scene_census.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/scene.h"

namespace {

// Marker types as level play reads them.
constexpr int32_t kGateMarker = 0;
constexpr int32_t kFirstTeleport = 2, kLastTeleport = 9;
constexpr int32_t kHiddenTrack = 10;
constexpr int32_t kBarred = 11;
constexpr int32_t kLastBuiltBridge = 4;
// Bridge markers 0 to 4 count as built bridges and 5 to 10 as bridges to build; the ranges do not
// overlap.
constexpr int32_t kFirstBridgeToBuild = 5, kLastBridgeToBuild = 10;
constexpr int32_t kJunctionToBuild = 5;

bool IsPlain(CBaseTrack *piece)
{
    int32_t kind = piece->GetCatalogTrack()->GetKind();
    return kind == TRACK_STRAIGHT || kind == TRACK_CURVED || kind == TRACK_EXPANDABLE;
}

}  // namespace

t_scene_census CountScene(CScene *scene)
{
    t_scene_census census = {};
    CRailwayGraph *graph = scene->GetRailwayGraph();
    for (auto *node = FirstNode(graph->GetTrains()); node; node = node->next)
        ++(node->item->GetVehicles()->num() > 1 ? census.trainsToSave : census.serviceTrains);
    for (auto *node = FirstNode(graph->GetTracks()); node; node = node->next) {
        CBaseTrack *piece = node->item;
        int32_t marker = piece->GetMarkerType();
        // The branches exclude one another, so each piece is counted at most once.
        if (IsPlain(piece)) {
            census.gates += marker == kGateMarker;
            census.teleports += marker >= kFirstTeleport && marker <= kLastTeleport;
            census.toBuild += marker == kHiddenTrack;
            census.obstacles += marker == kBarred;
        } else if (piece->IsBridge()) {
            census.bridges += marker >= 0 && marker <= kLastBuiltBridge;
            census.toBuild += marker >= kFirstBridgeToBuild && marker <= kLastBridgeToBuild;
        } else if (piece->IsTunnel() || piece->IsPoint()) {
            census.toBuild += marker == kJunctionToBuild;
        }
    }
    // Reads whatever the global holds now, so the scene's items must be loaded first.
    census.items = g_LevelItems;
    return census;
}
