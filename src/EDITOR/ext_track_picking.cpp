// What the extended track editor's mouse ray meets: the ground at a track level, free
// track ends within reach, segment handles and placed pieces.

#include "EDITOR/ext_track_editor.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/editor_picking.h"
#include "EDITOR/ext_track_segment.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/scene.h"

#include <algorithm>
#include <cmath>

namespace {

// Sections this far around the ray's point are searched for free ends.
constexpr float kSectionMargin = 200.0f;
// A piece lies on a level when its height is this close to it.
constexpr float kLevelTolerance = 1.0f;
// Length of the ray handed to PickTrack.
constexpr float kPickReach = 999999.0f;
// How far along the ray the ground is looked for.
constexpr float kGroundReach = 99999.0f;
// As a height this means no fixed level: GetPlanePos falls back to the terrain, and GetBestTrack
// accepts ends at any height.
constexpr float kNoLevel = -1.0f;

float Distance(const float a[3], const float b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Whether the section lies on the level and its pieces' ends, widened by the margin,
// surround the point in x and z.
bool SectionNear(CTrackSection *section, float level, const float point[3])
{
    // A section's level is its first piece's height. An empty section, or one more than 1 off the
    // level, is never near.
    t_list_node<CBaseTrack *> *first = FirstNode(section->GetTracks());
    if (!first || std::fabs(first->item->GetHeight() - level) > kLevelTolerance)
        return false;
    // These start inverted around the point and are overwritten by the first end. A section whose
    // pieces have no ends fails through any.
    float low[2] = {point[0] + 1.0f, point[2] + 1.0f}, high[2] = {point[0] - 1.0f, point[2] - 1.0f};
    bool any = false;
    for (t_list_node<CBaseTrack *> *node = first; node; node = node->next) {
        for (int i = 0; i < node->item->GetNumEnds(); ++i) {
            const float *p = node->item->GetEnd(i)->position;
            if (!any) {
                low[0] = high[0] = p[0];
                low[1] = high[1] = p[2];
                any = true;
            }
            low[0] = std::min(low[0], p[0]);
            high[0] = std::max(high[0], p[0]);
            low[1] = std::min(low[1], p[2]);
            high[1] = std::max(high[1], p[2]);
        }
    }
    return any && point[0] >= low[0] - kSectionMargin && point[0] <= high[0] + kSectionMargin &&
           point[2] >= low[1] - kSectionMargin && point[2] <= high[1] + kSectionMargin;
}

}  // namespace

// Turns the pointer into a ray with a unit direction. A zero-length reach fails instead of
// dividing by zero. Each success is kept in m_lastRay.
bool CExtTrackEditor::MouseRay(t_mouse_ray *ray)
{
    int x, y;
    EditorHost().GetPointer(&x, &y);
    float reach[3];
    if (!EditorRay(x, y, ray->origin, reach))
        return false;
    const float length = std::sqrt(reach[0] * reach[0] + reach[1] * reach[1] + reach[2] * reach[2]);
    if (length <= 0.0f)
        return false;
    for (int k = 0; k < 3; ++k)
        ray->direction[k] = reach[k] / length;
    m_lastRay = *ray;
    return true;
}

// With a height, returns the ray's point at that height. With kNoLevel, it finds where the ray
// meets the terrain. It then takes the first level in kTrackLevels at or above that hit and
// returns the ray's point at that level. It returns 0 only when the terrain is missed.
int CExtTrackEditor::GetPlanePos(const t_mouse_ray &ray, float point[3], float height)
{
    if (height != kNoLevel) {
        RayAtHeight(ray.origin, ray.direction, height, point);
        return 1;
    }
    float hit[3];
    const float length = kGroundReach;
    const float end[3] = {ray.origin[0] + ray.direction[0] * length, ray.origin[1] + ray.direction[1] * length,
                          ray.origin[2] + ray.direction[2] * length};
    if (!m_scene->HitTerrain(ray.origin, end, hit))
        return 0;
    for (float level : kTrackLevels) {
        if (hit[1] <= level) {
            RayAtHeight(ray.origin, ray.direction, level, point);
            return 1;
        }
    }
    // Above every level, the hit keeps its x and z and takes kTrackLevels[1] as its height.
    point[0] = hit[0];
    point[1] = kTrackLevels[1];
    point[2] = hit[2];
    return 1;
}

// For each track level, gathers every piece of each section near where the ray crosses that level.
// A ray within kLevelRay of horizontal gathers nothing, since it would cross the levels far away.
std::vector<CBaseTrack *> CExtTrackEditor::SelectTracksToConnect(const t_mouse_ray &ray)
{
    std::vector<CBaseTrack *> pieces;
    if (std::fabs(ray.direction[1]) <= kLevelRay)
        return pieces;
    for (float level : kTrackLevels) {
        float point[3];
        RayAtHeight(ray.origin, ray.direction, level, point);
        for (t_list_node<CTrackSection *> *section = FirstNode(m_graph->GetSections()); section;
             section = section->next) {
            if (!SectionNear(section->item, level, point))
                continue;
            for (t_list_node<CBaseTrack *> *node = FirstNode(section->item->GetTracks()); node; node = node->next)
                pieces.push_back(node->item);
        }
    }
    return pieces;
}

// Returns the first gathered piece with a free end within handle reach of where the ray meets that
// piece's own height. The segment's start piece is skipped, and so are pieces more than 1 off
// height unless height is kNoLevel. The end's position and direction are copied out. The first
// match wins, not the nearest overall.
CBaseTrack *CExtTrackEditor::GetBestTrack(const t_mouse_ray &ray, float position[3], float direction[3],
                                          float height)
{
    for (CBaseTrack *piece : SelectTracksToConnect(ray)) {
        const float level = piece->GetHeight();
        if (piece == m_startTrack || (height != kNoLevel && std::fabs(level - height) > kLevelTolerance))
            continue;
        float point[3];
        RayAtHeight(ray.origin, ray.direction, level, point);
        t_track_end *nearest = nullptr;
        for (int i = 0; i < piece->GetNumEnds(); ++i) {
            t_track_end *end = piece->GetEnd(i);
            // Only unlinked ends count, and of those the nearest to the ray point is kept.
            if (!end->linkedTrack && (!nearest || Distance(end->position, point) < Distance(nearest->position, point)))
                nearest = end;
        }
        if (nearest && Distance(nearest->position, point) <= CExtTrackSegment::kHandleReach) {
            std::copy(nearest->position, nearest->position + 3, position);
            std::copy(nearest->direction, nearest->direction + 3, direction);
            return piece;
        }
    }
    return nullptr;
}

// Keeps the segment whose handle is closest to the ray, strictly under kHandleReach. It reseeds
// the snake at that handle, so a Shift drag starts from the handle's direction. *end is written
// only when a segment wins.
CExtTrackSegment *CExtTrackEditor::SelectSegment(const t_mouse_ray &ray, int *end)
{
    CExtTrackSegment *best = nullptr;
    float bestDistance = CExtTrackSegment::kHandleReach;
    for (CExtTrackSegment *segment : m_segments) {
        int handle = 0;
        const float distance = segment->TestSelection(ray.origin, ray.direction, &handle);
        if (distance < bestDistance) {
            best = segment;
            bestDistance = distance;
            *end = handle;
        }
    }
    if (best) {
        float point[3], direction[3];
        if (*end)
            best->GetEnd(point, direction);
        else
            best->GetStart(point, direction);
        InitSnake(point, direction, ExtTrackTimeMs());
    }
    return best;
}

CBaseTrack *CExtTrackEditor::InsideTrack(const t_mouse_ray &ray)
{
    const float reach[3] = {ray.direction[0] * kPickReach, ray.direction[1] * kPickReach,
                            ray.direction[2] * kPickReach};
    return m_graph->PickTrack(ray.origin, reach);
}

// Succeeds only when the piece under the ray is owned by one of this editor's segments that has
// pieces. The owner is looked up in m_segments before it is used. The segment's first piece is
// returned, not the one hit.
CExtTrackSegment *CExtTrackEditor::SelectMidSegment(const t_mouse_ray &ray, CBaseTrack **piece)
{
    CBaseTrack *hit = InsideTrack(ray);
    if (!hit)
        return nullptr;
    auto *owner = static_cast<CExtTrackSegment *>(hit->GetOwner());
    if (std::find(m_segments.begin(), m_segments.end(), owner) == m_segments.end() || owner->Pieces().empty())
        return nullptr;
    *piece = owner->Pieces().front();
    return owner;
}
