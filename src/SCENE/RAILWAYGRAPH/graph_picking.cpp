// Finding pieces under the pointer, and the ends of a piece nearest and farthest
// from a point.

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"
#include "SCENE/RAILWAYGRAPH/set_road.h"
#include "SCENE/RAILWAYGRAPH/track_math.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"

#include <cmath>
#include <limits>

namespace {

// Pieces stand at exactly one of these heights.
constexpr float kTrackLevels[] = {10.0f, 305.0f};
// A ray whose unit direction climbs less than this runs level and meets no level.
constexpr float kLevelRay = 0.00005f;
// A hit this far beyond the terrain is still taken: a piece sunk in a slope stays
// pickable.
constexpr float kTerrainAllowance = 100.0f;

// The caller's ray in world units. Callers scale the direction freely (the editors
// make it long enough to cross the scene), so the strips are met along the unit
// direction; bridges, tunnels and the terrain test the segment the caller gave.
struct t_pick_ray {
    const float *origin;
    float unit[3];
    float length;  // of the caller's direction
};

// The nearest hit so far. A hit counts when it lies in front of the origin, not
// beyond the limit, and strictly nearer than the best.
struct t_pick {
    CBaseTrack *piece = nullptr;
    float distance = std::numeric_limits<float>::max();
    float limit = std::numeric_limits<float>::max();

    void Offer(CBaseTrack *candidate, float at)
    {
        if (at >= 0.0f && at <= limit && at < distance) {
            piece = candidate;
            distance = at;
        }
    }
};

bool MakeRay(const float origin[3], const float direction[3], t_pick_ray *ray)
{
    ray->origin = origin;
    ray->length = std::sqrt(Dot3(direction, direction));
    if (!(ray->length > 0.0f))
        return false;
    for (int k = 0; k < 3; ++k)
        ray->unit[k] = direction[k] / ray->length;
    return true;
}

bool MeetsSphere(const t_pick_ray &ray, const float centre[3], float radius)
{
    float toCentre[3];
    Subtract3(centre, ray.origin, toCentre);
    float along = Dot3(toCentre, ray.unit);
    return Dot3(toCentre, toCentre) - along * along <= radius * radius;
}

// Where the ray first meets the piece's visible strips in front of its origin, each
// route a triangle strip whose every other triangle is turned round so that all face
// up; false when it misses them.
bool MeetsStrips(CBaseTrack *piece, const t_pick_ray &ray, float *nearest)
{
    const unsigned char *vertices = piece->GetVisibleVertices();
    size_t stride = static_cast<size_t>(VertexLayout.stride);
    bool met = false;
    for (int route = 0; route < piece->GetGeometryCount(); ++route) {
        const t_route_geometry &record = piece->GetRouteGeometry(route);
        for (int i = 0; i + 2 < record.vertexCount; ++i) {
            float corners[3][3];
            for (int j = 0; j < 3; ++j)
                ReadPosition(vertices + (record.firstVertex + i + j) * stride, corners[j]);
            bool odd = i % 2 != 0;
            float t;
            if (RayMeetsTriangle(ray.origin, ray.unit, corners[odd ? 1 : 0], corners[odd ? 0 : 1], corners[2], true,
                                 &t) &&
                t >= 0.0f && (!met || t < *nearest)) {
                *nearest = t;
                met = true;
            }
        }
    }
    return met;
}

// A point or semaphore alone in its section: a click on it switches it.
bool IsLoneSwitchable(CBaseTrack *piece)
{
    return piece->GetSection()->GetTracks()->num() == 1 && (piece->IsPoint() || piece->IsSemaphore());
}

// Hands `meet` each piece of the sections standing on the level whose box the ray
// crosses at that height and whose strips it meets, with where it first meets them.
template <typename Meet>
void MeetLevel(TGList<CTrackSection *> *sections, const t_pick_ray &ray, float level, Meet meet)
{
    if (std::fabs(ray.unit[1]) <= kLevelRay)
        return;
    float t = (level - ray.origin[1]) / ray.unit[1];
    float x = ray.origin[0] + t * ray.unit[0];
    float z = ray.origin[2] + t * ray.unit[2];
    for (t_list_node<CTrackSection *> *node = FirstNode(sections); node; node = node->next) {
        CTrackSection *section = node->item;
        CBaseTrack *first = section->GetFirstTrack();
        if (!first || first->GetHeight() != level)
            continue;
        float boxMin[3];
        float boxMax[3];
        section->GetBounds(boxMin, boxMax);
        if (x < boxMin[0] || x > boxMax[0] || z < boxMin[2] || z > boxMax[2])
            continue;
        for (t_list_node<CBaseTrack *> *track = FirstNode(section->GetTracks()); track; track = track->next) {
            float centre[3];
            float radius;
            track->item->GetBoundingSphere(centre, &radius);
            float at;
            if (MeetsSphere(ray, centre, radius) && MeetsStrips(track->item, ray, &at))
                meet(track->item, at);
        }
    }
}

void Add(const float a[3], const float b[3], float out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] + b[k];
}

float DistanceSquared(const float a[3], const float b[3])
{
    float d[3];
    Subtract3(a, b, d);
    return Dot3(d, d);
}

}  // namespace

CBaseTrack *CRailwayGraph::PickTrack(const float origin[3], const float direction[3])
{
    t_pick_ray ray;
    if (!MakeRay(origin, direction, &ray))
        return nullptr;
    float end[3];
    Add(origin, direction, end);
    t_pick best;
    float ground[3];
    if (m_scene && m_scene->HitTerrain(origin, end, ground))
        best.limit = std::sqrt(DistanceSquared(ground, origin)) + kTerrainAllowance;

    for (float level : kTrackLevels)
        MeetLevel(&m_sections, ray, level, [&best](CBaseTrack *piece, float at) { best.Offer(piece, at); });
    for (t_list_node<CBaseTrack *> *node = FirstNode(&m_bridges); node; node = node->next) {
        float t;
        if (static_cast<CBridgeTrack *>(node->item)->RayHit(origin, end, &t))
            best.Offer(node->item, t * ray.length);
    }
    for (t_list_node<CBaseTrack *> *node = FirstNode(&m_tunnels); node; node = node->next) {
        float distance;
        if (static_cast<CTunnelTrack *>(node->item)->RayHit(origin, end, &distance))
            best.Offer(node->item, distance);
    }
    return best.piece;
}

CBaseTrack *CRailwayGraph::PickTrackAt(const float origin[3], const float direction[3], float level)
{
    t_pick_ray ray;
    if (!MakeRay(origin, direction, &ray))
        return nullptr;
    // A point or semaphore met itself comes before any fork; of the forks, the one whose
    // point lies nearest along the track; then the nearest on the ray.
    CBaseTrack *best = nullptr;
    bool bestItself = false;
    double bestAlong = 0.0;
    float bestDistance = 0.0f;
    MeetLevel(&m_sections, ray, level, [&](CBaseTrack *piece, float at) {
        const bool itself = IsLoneSwitchable(piece);
        const t_fork_place place = itself ? t_fork_place{piece, 0.0} : ForkHolding(piece);
        if (!place.point)
            return;
        const bool better = !best || (itself && !bestItself) ||
                            (itself == bestItself && (place.along < bestAlong ||
                                                      (place.along == bestAlong && at < bestDistance)));
        if (better) {
            best = place.point;
            bestItself = itself;
            bestAlong = place.along;
            bestDistance = at;
        }
    });
    return best;
}

void CRailwayGraph::FindTrackEnds(CBaseTrack *piece, const float point[3], int *nearestEnd,
                                  float farthestPosition[3])
{
    int nearest = 0;
    int farthest = 0;
    float nearestDistance = DistanceSquared(piece->GetEnd(0)->position, point);
    float farthestDistance = nearestDistance;
    for (int end = 1; end < piece->GetNumEnds(); ++end) {
        float distance = DistanceSquared(piece->GetEnd(end)->position, point);
        if (distance < nearestDistance) {
            nearest = end;
            nearestDistance = distance;
        }
        if (distance > farthestDistance) {
            farthest = end;
            farthestDistance = distance;
        }
    }
    *nearestEnd = nearest;
    for (int k = 0; k < 3; ++k)
        farthestPosition[k] = piece->GetEnd(farthest)->position[k];
}
