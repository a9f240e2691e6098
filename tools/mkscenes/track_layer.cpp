#include "track_layer.h"

#include "build_fail.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"

#include <cmath>

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

// The cosine and sine of the heading, exact on the quarter turns so that lines laid
// along an axis stay on it.
void Heading(float degrees, float *cosine, float *sine)
{
    float quarters = degrees / 90.0f;
    if (quarters == std::floor(quarters)) {
        static const float kCosines[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        int quarter = static_cast<int>(quarters) & 3;
        *cosine = kCosines[quarter];
        *sine = kCosines[(quarter + 3) & 3];
        return;
    }
    *cosine = std::cos(degrees * kDegrees);
    *sine = std::sin(degrees * kDegrees);
}

// The railway file keeps six decimals and its reader makes no negative zero: neither
// does a lay point, so that a saved railway reads back to the same text.
float Unsigned(float value)
{
    return value + 0.0f;
}

}  // namespace

t_lay_point CTrackLayer::Start(float x, float z, float headingDegrees, float height)
{
    float dx, dz;
    Heading(headingDegrees, &dx, &dz);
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
