// Whether a piece may lie where it is: above the ground, not too high over it, and
// clear of the pieces it is not joined to.

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"

namespace {

// Routes are sampled at least this often.
constexpr double kSampleSpacing = 20.0;
// The highest a piece may lie above the ground.
constexpr float kMaxClearance = 10.0f;

const float kNoOffset[3] = {0.0f, 0.0f, 0.0f};

// Whether the track at height y may lie over ground at height g: sample `index` of
// the route's `last` + 1.
bool ClearsGround(CBaseTrack *piece, float y, float g, int index, int last)
{
    bool tooHigh = y - g > kMaxClearance;
    if (piece->IsTunnel())
        return !tooHigh;
    if (piece->IsBridge())
        return (index == 0 || index == last) ? !tooHigh : g < y;
    return g < y && !tooHigh;
}

bool IsLinkedTo(CBaseTrack *piece, CBaseTrack *other)
{
    for (int i = 0; i < piece->GetNumEnds(); ++i)
        if (piece->GetLinkedTrack(i) == other)
            return true;
    return false;
}

}  // namespace

int CRailwayGraph::TestGroundClearance(CBaseTrack *piece, IRailwayScene *scene, t_graph_result *result)
{
    int routes = piece->IsPlainStraight() ? 1 : piece->GetNumRoutes();
    for (int route = 0; route < routes; ++route) {
        double length = piece->GetRouteLength(route);
        int steps = static_cast<int>(length / kSampleSpacing + 1.0);
        for (int i = 0; i <= steps; ++i) {
            double point[3];
            piece->GetRoutePoint(route, length * i / steps, point);
            float y = static_cast<float>(point[1]);
            float g = scene ? scene->GetTerrainHeight(static_cast<float>(point[0]), static_cast<float>(point[2]))
                            : 0.0f;
            if (!ClearsGround(piece, y, g, i, steps)) {
                SetResult(result, GRAPH_GROUND_CLEARANCE, piece, nullptr);
                return 0;
            }
        }
    }
    return 1;
}

// Boxes are compared strictly in x and z only: levels above one another are told
// apart by the oriented boxes.
int CRailwayGraph::TestOverlap(CBaseTrack *piece, t_graph_result *result)
{
    float pieceMin[3];
    float pieceMax[3];
    piece->GetBounds(pieceMin, pieceMax);
    for (t_list_node<CTrackSection *> *node = FirstNode(&m_sections); node; node = node->next) {
        CTrackSection *section = node->item;
        float boxMin[3];
        float boxMax[3];
        section->GetBounds(boxMin, boxMax);
        if (!(boxMin[0] < pieceMax[0] && boxMax[0] > pieceMin[0] && boxMin[2] < pieceMax[2] &&
              boxMax[2] > pieceMin[2]))
            continue;
        for (t_list_node<CBaseTrack *> *member = FirstNode(section->GetTracks()); member; member = member->next) {
            CBaseTrack *other = member->item;
            if (other == piece || IsLinkedTo(piece, other))
                continue;
            if (OBBOverlap(&piece->GetCollisionBox(), kNoOffset, &other->GetCollisionBox(), kNoOffset, 0.0f)) {
                SetResult(result, GRAPH_TRACK_OVERLAP, piece, other);
                return 0;
            }
        }
    }
    return 1;
}

int CRailwayGraph::CanMoveTrack(CBaseTrack *piece, IRailwayScene *scene, t_graph_result *result)
{
    return TestGroundClearance(piece, scene, result) && TestOverlap(piece, result);
}

int CRailwayGraph::TestPlacement(CBaseTrack *piece, IRailwayScene *scene)
{
    t_graph_result scratch;
    return CanMoveTrack(piece, scene, &scratch);
}
