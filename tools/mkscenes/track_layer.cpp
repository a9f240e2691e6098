#include "track_layer.h"

#include "build_fail.h"

#include "COMMON/angles.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"

#include <cmath>

namespace {

// A closing stretch: straights, then an expandable piece at least this long, which the
// railway stretches onto the end it meets; the target may lie this far off the line.
const char kFillStraight[] = "6101";
const char kFillPiece[] = "expand";
constexpr float kShortestFill = 25.0f;
constexpr float kClosureSlack = 0.5f;

// The railway file keeps six decimals, and a negative zero it writes reads back as a
// different zero once the piece is placed again: no lay point holds one.
float Unsigned(float value)
{
    return value + 0.0f;
}

}  // namespace

t_lay_point CTrackLayer::Start(float x, float z, float headingDegrees, float height)
{
    float dx = std::cos(headingDegrees * kRadiansPerDegree), dz = std::sin(headingDegrees * kRadiansPerDegree);
    // The catalogue's end 0 looks along +x with its side along -z.
    return {{x, height, z}, {dx, 0.0f, dz}, {dz, 0.0f, Unsigned(-dx)}};
}

t_lay_point CTrackLayer::Leaving(CBaseTrack *piece, int end)
{
    const t_track_end *e = piece->GetEnd(end);
    t_lay_point at;
    for (int k = 0; k < 3; ++k) {
        at.position[k] = Unsigned(e->position[k]);
        at.direction[k] = Unsigned(-e->direction[k]);
        at.side[k] = Unsigned(-e->side[k]);
    }
    return at;
}

CBaseTrack *CTrackLayer::Lay(const char *name, t_lay_point &at, int32_t id, double length)
{
    CCatalogTrack *entry = m_graph->FindCatalogTrack(name);
    if (!entry)
        Fail("no track piece \"%s\" in the catalogue", name);
    CBaseTrack *piece = m_graph->CreateTrack(entry, id, at.position, at.direction, at.side, kNoMarker, 0, length);
    if (!piece)
        Fail("the railway refuses a piece \"%s\" at (%.1f, %.1f)", name, at.position[0], at.position[2]);
    if (id >= 0 && piece->GetId() != id)
        Fail("piece \"%s\" took id %d instead of %d", name, piece->GetId(), id);
    m_graph->AutoConnect(piece);
    at = Leaving(piece, 1);
    return piece;
}

CBaseTrack *CTrackLayer::LayTrailing(const char *name, t_lay_point &at)
{
    CCatalogTrack *entry = m_graph->FindCatalogTrack(name);
    if (!entry || !(entry->GetKind() == TRACK_SINGLE_POINT_LEFT || entry->GetKind() == TRACK_SINGLE_POINT_RIGHT))
        Fail("\"%s\" is no single point of the catalogue", name);
    // The toe lies the straight route's length ahead, looking back along the line.
    const double length = entry->GetLayout().routes[0].length;
    t_lay_point toe;
    for (int k = 0; k < 3; ++k) {
        toe.position[k] = at.position[k] + static_cast<float>(length) * at.direction[k];
        toe.direction[k] = Unsigned(-at.direction[k]);
        toe.side[k] = Unsigned(-at.side[k]);
    }
    CBaseTrack *point = Lay(name, toe);
    at = Leaving(point, 0);
    return point;
}

std::vector<CBaseTrack *> CTrackLayer::LayUpTo(t_lay_point &at, const float target[3])
{
    float offset[3] = {target[0] - at.position[0], target[1] - at.position[1], target[2] - at.position[2]};
    float ahead = offset[0] * at.direction[0] + offset[2] * at.direction[2];
    float across = std::fabs(offset[0] * at.direction[2] - offset[2] * at.direction[0]);
    if (across > kClosureSlack || offset[1] != 0.0f || ahead < kShortestFill)
        Fail("(%.1f, %.1f) does not lie straight ahead of (%.1f, %.1f) on the track's line", target[0], target[2],
             at.position[0], at.position[2]);
    const double straight = m_graph->FindCatalogTrack(kFillStraight)->GetLayout().routes[0].length;
    int count = static_cast<int>((ahead - kShortestFill) / straight);
    std::vector<CBaseTrack *> pieces = Repeat(at, kFillStraight, count);
    pieces.push_back(Lay(kFillPiece, at, -1, ahead - count * straight));
    return pieces;
}

std::vector<CBaseTrack *> CTrackLayer::Run(t_lay_point &at, std::initializer_list<const char *> names)
{
    std::vector<CBaseTrack *> pieces;
    for (const char *name : names)
        pieces.push_back(Lay(name, at));
    return pieces;
}

std::vector<CBaseTrack *> CTrackLayer::Repeat(t_lay_point &at, const char *name, int count)
{
    std::vector<CBaseTrack *> pieces;
    for (int i = 0; i < count; ++i)
        pieces.push_back(Lay(name, at));
    return pieces;
}
