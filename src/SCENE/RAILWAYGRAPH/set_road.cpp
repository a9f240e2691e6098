#include "SCENE/RAILWAYGRAPH/set_road.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Two roads lie clearly apart once their beds no longer touch: the visible strip is
// 13.05 + 30 each side of the middle line.
constexpr float kApart = 86.1f;
// The lit stretch starts no piece this far beyond the point (at most four straight
// pieces of 87), so that branches that part slowly, or run side by side, light no
// whole loop.
constexpr double kLongestSetRoad = 300.0;
// The other branches are sampled this often along their middle lines.
constexpr double kSampleStep = 10.0;
// Two points this close to a piece's middle along the track are as near to it: the
// middle piece of an even chain between them.
constexpr double kAsNear = 0.5;

int EndIndex(CBaseTrack *piece, const t_track_end *end)
{
    for (int i = 0; i < piece->GetNumEnds(); ++i)
        if (piece->GetEnd(i) == end)
            return i;
    return -1;
}

void RouteEnds(CBaseTrack *piece, int route, t_track_end **first, t_track_end **second)
{
    int type;
    float angle;
    float radius;
    piece->GetRouteInfo(route, first, second, &type, &angle, &radius);
}

bool RouteLeadsThrough(CBaseTrack *piece, int route, int end)
{
    t_track_end *first;
    t_track_end *second;
    RouteEnds(piece, route, &first, &second);
    return first == piece->GetEnd(end) || second == piece->GetEnd(end);
}

bool IsChoosingEnd(CBaseTrack *point, int end)
{
    for (int route = 0; route < point->GetNumRoutes(); ++route)
        if (!RouteLeadsThrough(point, route, end))
            return true;
    return false;
}

// Steps from a piece's end onto the plain pieces beyond, one piece at a time, staying
// in the section it enters: the chain up to the next junction or signal.
class CRoadWalk {
public:
    explicit CRoadWalk(const t_track_end *from)
        : m_piece(from->linkedTrack), m_near(from->linkedEnd), m_section(m_piece ? m_piece->GetSection() : nullptr)
    {
        StopOffTheRoad();
    }
    CBaseTrack *Piece() const { return m_piece; }
    const t_track_end *NearEnd() const { return m_near; }
    void Next()
    {
        const t_track_end *far = m_piece->GetEnd(m_piece->GetEnd(0) == m_near ? 1 : 0);
        m_near = far->linkedEnd;
        m_piece = far->linkedTrack;
        StopOffTheRoad();
    }

private:
    void StopOffTheRoad()
    {
        if (m_piece && (m_piece->GetSection() != m_section || m_piece->GetNumEnds() != 2 ||
                        m_piece->IsJunctionOrSignal()))
            m_piece = nullptr;
    }

    CBaseTrack *m_piece;
    const t_track_end *m_near;
    CTrackSection *m_section;
};

// Points along the middle line of the road beyond the end, starting with the end's
// own position, up to the length: a bridge or tunnel thousands long adds no more.
void SampleRoad(const t_track_end *end, double length, std::vector<float> *samples)
{
    samples->insert(samples->end(), end->position, end->position + 3);
    double walked = 0.0;
    for (CRoadWalk walk(end); walk.Piece() && walked < length; walk.Next()) {
        CBaseTrack *piece = walk.Piece();
        const double routeLength = piece->GetRouteLength(0);
        const double taken = std::min(routeLength, length - walked);
        t_track_end *first;
        t_track_end *second;
        RouteEnds(piece, 0, &first, &second);
        const bool fromFirstEnd = first == walk.NearEnd();
        const int steps = std::max(1, static_cast<int>(std::ceil(taken / kSampleStep)));
        for (int i = 1; i <= steps; ++i) {
            const double along = taken * i / steps;
            double point[3];
            piece->GetRoutePoint(0, fromFirstEnd ? along : routeLength - along, point);
            for (double coordinate : point)
                samples->push_back(static_cast<float>(coordinate));
        }
        walked += routeLength;
    }
}

// Level distance, as a player sees two roads apart from above.
float DistanceToSamples(const float position[3], const std::vector<float> &samples)
{
    float nearest = INFINITY;
    for (size_t i = 0; i + 2 < samples.size(); i += 3)
        nearest = std::min(nearest, std::hypot(samples[i] - position[0], samples[i + 2] - position[2]));
    return nearest;
}

}  // namespace

t_point_end PointAcross(const t_track_end *sectionEnd)
{
    CBaseTrack *neighbour = sectionEnd ? sectionEnd->linkedTrack : nullptr;
    if (!neighbour || !neighbour->IsPoint())
        return {nullptr, -1};
    const int end = EndIndex(neighbour, sectionEnd->linkedEnd);
    if (end < 0 || !IsChoosingEnd(neighbour, end))
        return {nullptr, -1};
    return {neighbour, end};
}

bool LeadsThrough(CBaseTrack *point, int end)
{
    return RouteLeadsThrough(point, point->GetRoute(), end);
}

int SetRoadReach(const t_point_end &from)
{
    std::vector<float> others;
    for (int end = 0; end < from.point->GetNumEnds(); ++end)
        if (end != from.end && IsChoosingEnd(from.point, end))
            SampleRoad(from.point->GetEnd(end), kLongestSetRoad + kApart, &others);
    int reach = 0;
    double walked = 0.0;
    for (CRoadWalk walk(from.point->GetEnd(from.end)); walk.Piece() && walked < kLongestSetRoad; walk.Next()) {
        if (DistanceToSamples(walk.NearEnd()->position, others) >= kApart)
            break;
        ++reach;
        walked += walk.Piece()->GetRouteLength(0);
    }
    return reach;
}

CSectionSetRoads::CSectionSetRoads(CTrackSection *section)
{
    if (!section->IsPlain())
        return;
    const t_track_end *outerEnds[2] = {section->GetStartEnd(), section->GetEndEnd()};
    for (int side = 0; side < 2; ++side) {
        m_across[side] = PointAcross(outerEnds[side]);
        m_reach[side] = m_across[side].point ? SetRoadReach(m_across[side]) : 0;
    }
    m_startOf.push_back(0.0);
    for (t_list_node<CBaseTrack *> *node = FirstNode(section->GetTracks()); node; node = node->next)
        m_startOf.push_back(m_startOf.back() + node->item->GetRouteLength(0));
}

void CSectionSetRoads::SetBy(int index, t_point_end setBy[2]) const
{
    const int pieces = static_cast<int>(m_startOf.size()) - 1;
    const bool inChain = index >= 0 && index < pieces;
    const bool reached[2] = {inChain && index < m_reach[0], inChain && pieces - index <= m_reach[1]};
    for (int side = 0; side < 2; ++side)
        setBy[side] = reached[side] ? m_across[side] : t_point_end{nullptr, -1};
    if (!reached[0] || !reached[1])
        return;
    const double fromStart = (m_startOf[index] + m_startOf[index + 1]) / 2.0;
    const double fromEnd = m_startOf.back() - fromStart;
    if (fromStart < fromEnd - kAsNear)
        setBy[1] = {nullptr, -1};
    else if (fromEnd < fromStart - kAsNear)
        setBy[0] = {nullptr, -1};
}

double CSectionSetRoads::Along(int index, int side) const
{
    return side == 0 ? m_startOf[index] : m_startOf.back() - m_startOf[index + 1];
}

bool SetRoadLit(const t_point_end setBy[2])
{
    bool lit = false;
    for (int side = 0; side < 2; ++side) {
        if (!setBy[side].point)
            continue;
        if (!LeadsThrough(setBy[side].point, setBy[side].end))
            return false;
        lit = true;
    }
    return lit;
}

t_fork_place ForkHolding(CBaseTrack *piece)
{
    CTrackSection *section = piece->GetSection();
    if (!section)
        return {nullptr, 0.0};
    const CSectionSetRoads setRoads(section);
    const int index = section->IndexOf(piece);
    t_point_end setBy[2];
    setRoads.SetBy(index, setBy);
    for (int side = 0; side < 2; ++side)
        if (setBy[side].point)
            return {setBy[side].point, setRoads.Along(index, side)};
    return {nullptr, 0.0};
}
