// A segment's path as real catalogue pieces: two greedy chains along the arcs, a
// lining-up piece at each side and an expandable piece across the gap; and laying
// those pieces in the railway graph and taking them out again.

#include "EDITOR/ext_track_segment.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/scene.h"

#include <cmath>

namespace {

// A greedy step scoring this much or more ends its chain.
constexpr float kHopelessScore = 2e11f;
// The score of a piece whose fit cannot be measured. It is not below kHopelessScore, so a step
// whose best is this ends its chain.
constexpr float kNoScore = 2e21f;
// A lining-up pair that turns the chains away from each other.
constexpr float kCrossedPair = 3e21f;

// The two kinds the chains are made of.
constexpr int32_t kChainKinds[2] = {TRACK_STRAIGHT, TRACK_CURVED};

// Straight entries come before curved ones. Since only a strictly lower score replaces the best,
// the earlier entry wins a tie. The list is rebuilt on every call.
std::vector<CCatalogTrack *> ChainCandidates(CRailwayGraph *graph)
{
    std::vector<CCatalogTrack *> candidates;
    for (int32_t kind : kChainKinds) {
        TGList<CCatalogTrack *> *list = graph->GetCatalogList(kind);
        ASSERT(list);
        for (t_list_node<CCatalogTrack *> *node = FirstNode(list); node; node = node->next)
            if (CatalogLength(node->item) > 0.0)  // a zero length would divide by nothing
                candidates.push_back(node->item);
    }
    return candidates;
}

// The length in the horizontal x-z plane; the height y is ignored.
float Length2D(const float v[3])
{
    return std::hypot(v[0], v[2]);
}

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void Normalise(double v[3])
{
    // A zero vector is left as it is rather than divided by zero.
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0)
        for (int k = 0; k < 3; ++k)
            v[k] /= length;
}

// The level frame of a position and a horizontal direction: the side axis such that
// direction x side is up.
t_track_input LevelFrame(const float position[3], const float direction[3])
{
    // The side is (dz, 0, -dx). For example, direction (1,0,0) gives side (0,0,-1), and (1,0,0) x
    // (0,0,-1) = (0,1,0), which is up.
    t_track_input frame = {{position[0], position[1], position[2]},
                           {direction[0], 0.0f, direction[2]},
                           {direction[2], 0.0f, -direction[0]}};
    return frame;
}

// |sin| of the horizontal angle between the vectors, as an angle of 0..pi/2.
float SkewAngle(const float a[3], const float b[3])
{
    const float la = Length2D(a), lb = Length2D(b);
    // Example: a = (1,0,0) and b = (1,0,1) give |1*1 - 0*1| / (1*1.414) = 0.707, so asin gives
    // pi/4. The fmin keeps rounding above 1 out of asin's domain.
    const float sine = std::fabs(a[0] * b[2] - a[2] * b[0]) / (la * lb);
    return std::asin(std::fmin(sine, 1.0f));
}

}  // namespace

double CatalogLength(const CCatalogTrack *entry)
{
    const t_track_layout &layout = entry->GetLayout();
    // This is route 0's length, the same route TransInput places, or 0 for an entry without
    // routes.
    return layout.numRoutes > 0 ? layout.routes[0].length : 0.0;
}

void TransInput(const t_track_input &anchor, const CCatalogTrack *entry, t_track_input *entryFrame,
                t_track_input *exitFrame)
{
    // The piece's end 0 mates with the anchor: it looks away from what lies behind.
    double x[3], z[3], y[3];
    // x is the reverse of the anchor's direction and z is its side. y = z x x is then made unit,
    // and z = x x y is worked out again, so the basis is right-handed and orthonormal even when
    // the side is not exactly square to the direction. Example: direction (1,0,0) and side
    // (0,0,-1) give x = (-1,0,0), y = (0,1,0) and z = (0,0,-1).
    for (int k = 0; k < 3; ++k) {
        x[k] = -anchor.direction[k];
        z[k] = anchor.side[k];  // the catalogue's end 0 has side -z
    }
    Cross(z, x, y);
    Normalise(y);
    Cross(x, y, z);
    Normalise(x);
    Normalise(z);
    const t_track_layout &layout = entry->GetLayout();
    // Maps a catalogue end's position, direction and side from piece coordinates into world space
    // in the basis x, y, z, with the position offset from the anchor.
    auto place = [&](const t_catalog_end &end, t_track_input *frame) {
        for (int k = 0; k < 3; ++k) {
            frame->position[k] = static_cast<float>(anchor.position[k] + end.position[0] * x[k] +
                                                    end.position[1] * y[k] + end.position[2] * z[k]);
            frame->direction[k] =
                static_cast<float>(end.direction[0] * x[k] + end.direction[1] * y[k] + end.direction[2] * z[k]);
            frame->side[k] = static_cast<float>(end.side[0] * x[k] + end.side[1] * y[k] + end.side[2] * z[k]);
        }
    };
    // The entry frame is route 0's first end and the exit frame is its second, so a chain's next
    // piece is anchored on this one's exit.
    place(layout.ends[layout.routes[0].firstEnd], entryFrame);
    place(layout.ends[layout.routes[0].secondEnd], exitFrame);
}

void CExtTrackSegment::StartAnchor(t_track_input *anchor) const
{
    // The start anchor faces against startDir, with side (-dz, dy, dx). For a level d = (1,0,0)
    // this gives direction (-1,0,0) and side (0,0,1), the same side LevelFrame gives that
    // direction.
    const float *d = m_geometry.startDir;
    *anchor = {{m_geometry.start[0], m_geometry.start[1], m_geometry.start[2]},
               {-d[0], -d[1], -d[2]},
               {-d[2], d[1], d[0]}};
}

void CExtTrackSegment::EndAnchor(t_track_input *anchor) const
{
    // The end anchor faces along endDir, with side (dz, dy, -dx), which also agrees with
    // LevelFrame for a level direction.
    const float *d = m_geometry.endDir;
    *anchor = {{m_geometry.end[0], m_geometry.end[1], m_geometry.end[2]}, {d[0], d[1], d[2]}, {d[2], d[1], -d[0]}};
}

void CExtTrackSegment::DeleteApproximation()
{
    // Only the plans are dropped; pieces already laid stay in m_pieces.
    m_shadows.clear();
    m_endShadows.clear();
}

int CExtTrackSegment::Approx_Build()
{
    // Each build starts from empty lists, so rebuilding never stacks old plans.
    DeleteApproximation();
    t_track_input startAnchor, endAnchor;
    StartAnchor(&startAnchor);
    EndAnchor(&endAnchor);
    const t_segment_geometry &g = m_geometry;
    // Each call either adds a piece and advances progress, or sets progress to arc, so this loop
    // always ends. The end chain runs round endCentre with the endSide flag flipped.
    for (float progress = 0.0f; progress < g.arc1;)
        Approx_TestTracks(m_shadows, startAnchor, g.startCentre, g.startSide, g.arc1, &progress);
    for (float progress = 0.0f; progress < g.arc2;)
        Approx_TestTracks(m_endShadows, endAnchor, g.endCentre, 1 - g.endSide, g.arc2, &progress);
    Approx_EqualLists(startAnchor, endAnchor);
    Approx_ConnectLists(startAnchor, endAnchor);
    // The resulting order is: start chain, the start lining-up piece, the gap piece, end chain,
    // the end lining-up piece. Lock lays them in this order.
    m_shadows.insert(m_shadows.end(), m_endShadows.begin(), m_endShadows.end());
    m_endShadows.clear();
    return 1;
}

namespace {

// The progress the piece placed at the anchor makes round the circle, and its score:
// how far its exit lies off the circle, per unit of its length, times how far its exit
// direction is from the tangent there.
float Approx_TestDistance(const CShadowTrack &shadow, const float centre[3], float r, int side, float *progress)
{
    // Measures in the horizontal plane, from the circle's centre to the piece's exit.
    const float *X = shadow.exitFrame.position;
    float radial[3] = {X[0] - centre[0], 0.0f, X[2] - centre[2]};
    const float distance = Length2D(radial);
    float h[3] = {-shadow.exitFrame.direction[0], 0.0f, -shadow.exitFrame.direction[2]};
    const float hLength = Length2D(h);
    // An exit on the centre, or an exit direction with no horizontal part, cannot be scored.
    if (distance <= 0.0f || hLength <= 0.0f)
        return kNoScore;
    const float q[3] = {radial[0] / distance, 0.0f, radial[2] / distance};
    h[0] /= hLength;
    h[2] /= hLength;
    // t compares the radial unit q with the reversed exit direction h. An exit on the tangent
    // makes |t| = 1, so e is 0 when turning the way side asks and 2 when turning against it.
    const float t = q[2] * h[0] - h[2] * q[0];
    const float e = side ? 1.0f + t : 1.0f - t;
    const float *E = shadow.entryFrame.position;
    const float toEntry[3] = {E[0] - centre[0], 0.0f, E[2] - centre[2]};
    *progress += r * (side ? CExtTrackSegment::S_Angle(toEntry, radial) : CExtTrackSegment::S_Angle(radial, toEntry));
    const float L = static_cast<float>(CatalogLength(shadow.entry));
    // Example: r = 100, exit at distance 102, a piece of length 20 and e = 0.5 give |2 / 20 * 0.5|
    // = 0.05. Pieces that stay on the circle and follow its tangent score near 0.
    return std::fabs((distance - r) / L * e);
}

}  // namespace

void CExtTrackSegment::Approx_TestTracks(std::vector<CShadowTrack> &chain, const t_track_input &startAnchor,
                                         const float centre[3], int side, float arc, float *progress)
{
    // The first piece goes on the anchor, and each later piece goes on the exit of the one before
    // it.
    const t_track_input &anchor = chain.empty() ? startAnchor : chain.back().exitFrame;
    CShadowTrack best = {};
    float bestScore = kNoScore, bestProgress = *progress;
    for (CCatalogTrack *entry : ChainCandidates(m_graph)) {
        CShadowTrack shadow = {entry, {}, {}};
        TransInput(anchor, entry, &shadow.entryFrame, &shadow.exitFrame);
        // Every candidate is measured from the same starting progress; only the best one's
        // progress is kept.
        float reached = *progress;
        const float score = Approx_TestDistance(shadow, centre, m_geometry.radius, side, &reached);
        if (score < bestScore) {
            best = shadow;
            bestScore = score;
            bestProgress = reached;
        }
    }
    // A step that gains nothing would repeat for ever.
    if (!(bestScore < kHopelessScore) || bestProgress > arc || !(bestProgress > *progress)) {
        *progress = arc;
        return;
    }
    *progress = bestProgress;
    chain.push_back(best);
}

void CExtTrackSegment::Approx_EqualLists(const t_track_input &startAnchor, const t_track_input &endAnchor)
{
    // A chain that got no pieces is lined up from its own anchor.
    const t_track_input &A = m_shadows.empty() ? startAnchor : m_shadows.back().exitFrame;
    const t_track_input &B = m_endShadows.empty() ? endAnchor : m_endShadows.back().exitFrame;
    std::vector<CCatalogTrack *> choices = ChainCandidates(m_graph);
    choices.insert(choices.begin(), nullptr);  // no piece first
    // The vector from the start side's end to the end side's end. Pairs whose gap points against
    // it, or has no length, are skipped.
    const float across[3] = {B.position[0] - A.position[0], 0.0f, B.position[2] - A.position[2]};
    float bestScore = kCrossedPair;
    CShadowTrack bestA = {}, bestB = {};
    for (CCatalogTrack *a : choices) {
        // A null choice leaves both frames at the chain's end, so "no piece" is scored from where
        // the chain already stops.
        CShadowTrack shadowA = {a, A, A};
        if (a)
            TransInput(A, a, &shadowA.entryFrame, &shadowA.exitFrame);
        for (CCatalogTrack *b : choices) {
            CShadowTrack shadowB = {b, B, B};
            if (b)
                TransInput(B, b, &shadowB.entryFrame, &shadowB.exitFrame);
            const float *pa = shadowA.exitFrame.position, *pb = shadowB.exitFrame.position;
            const float w[3] = {pb[0] - pa[0], 0.0f, pb[2] - pa[2]};
            if (w[0] * across[0] + w[2] * across[2] < 0.0f || Length2D(w) <= 0.0f)
                continue;
            const float *da = shadowA.exitFrame.direction, *db = shadowB.exitFrame.direction;
            const float reverseB[3] = {-db[0], 0.0f, -db[2]};
            // The score adds how far A's exit direction and B's reversed exit direction are skewed
            // from the gap, so the best pair lines both ends up with the straight piece that will
            // span it. Example: two exits on the gap's line score 0.
            const float score = SkewAngle(da, w) + SkewAngle(reverseB, w);
            if (score < bestScore) {
                bestScore = score;
                bestA = shadowA;
                bestB = shadowB;
            }
        }
    }
    // If no pair passes the checks, or the best pair uses no piece, the lists are left as they
    // are.
    if (bestA.entry)
        m_shadows.push_back(bestA);
    if (bestB.entry)
        m_endShadows.push_back(bestB);
}

int CExtTrackSegment::Approx_ConnectLists(const t_track_input &startAnchor, const t_track_input &endAnchor)
{
    TGList<CCatalogTrack *> *list = m_graph->GetCatalogList(TRACK_EXPANDABLE);
    // The catalogue must hold at least one expandable piece; the first one is used.
    ASSERT(list && list->num() > 0);
    const t_track_input &A = m_shadows.empty() ? startAnchor : m_shadows.back().exitFrame;
    const t_track_input &B = m_endShadows.empty() ? endAnchor : m_endShadows.back().exitFrame;
    float u[3] = {B.position[0] - A.position[0], 0.0f, B.position[2] - A.position[2]};
    const float length = Length2D(u);
    if (length > 0.0f) {
        u[0] /= length;
        u[2] /= length;
    }
    const float back[3] = {-u[0], 0.0f, -u[2]};
    // The gap piece's entry frame sits at A facing B and its exit frame at B facing back, so Lock
    // can stretch it from one to the other.
    m_shadows.push_back({FirstNode(list)->item, LevelFrame(A.position, u), LevelFrame(B.position, back)});
    return 1;
}

int CExtTrackSegment::Lock()
{
    // All pieces are laid within one scene change, and the track geometry is rebuilt once after
    // them.
    m_scene->BeginChange();
    int result = 1;
    for (const CShadowTrack &shadow : m_shadows) {
        const t_track_input &frame = shadow.entryFrame;
        // Connect 0: a piece must stay on its shadow, not be pulled onto nearby track.
        CBaseTrack *piece =
            m_graph->CreateTrack(shadow.entry, -1, frame.position, frame.direction, frame.side, kNoMarker, 0, 0.0);
        // The first failure stops laying and makes the result 0; pieces laid before it stay in
        // place and owned.
        if (!piece) {
            result = 0;
            break;
        }
        if (piece->IsExpandable()) {
            // An expandable piece is stretched to its exit frame and only then connected to the
            // track around it.
            m_graph->EditSpecialTrack3(piece, frame.position, shadow.exitFrame.position);
            m_graph->AutoConnect(piece);
        }
        piece->SetOwner(this);
        m_pieces.push_back(piece);
    }
    m_scene->BuildTrackGeometry(1);
    m_scene->EndChange();
    return result;
}

int CExtTrackSegment::Unlock()
{
    m_scene->BeginChange();
    // Every piece this segment laid is taken out, and the list is emptied either way.
    for (CBaseTrack *piece : m_pieces) {
        t_graph_result result;
        if (!m_graph->RemoveTrack(piece, &result))
            piece->SetOwner(nullptr);  // a train holds it: it stays as ordinary track
    }
    m_pieces.clear();
    m_scene->BuildTrackGeometry(1);
    m_scene->EndChange();
    return 1;
}

void CExtTrackSegment::Done()
{
    // Without a scene nothing can have been laid, so only the plans are dropped.
    if (m_scene)
        Unlock();
    DeleteApproximation();
}

// Lays the current plan again, then clears the owner of each piece and empties both the plan and
// the piece list. The pieces stay as ordinary track, which a later Unlock or Done leaves alone.
int CExtTrackSegment::Flush()
{
    Unlock();
    Lock();
    m_scene->BeginChange();
    for (CBaseTrack *piece : m_pieces)
        piece->SetOwner(nullptr);
    DeleteApproximation();
    m_pieces.clear();
    m_scene->EndChange();
    return 1;
}
