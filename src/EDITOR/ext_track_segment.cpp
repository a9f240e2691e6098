// A segment's shape: its two handles, its radius and the choice of the two circles
// whose common tangent joins them.

#include "EDITOR/ext_track_segment.h"

#include "COMMON/angles.h"
#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/scene.h"

#include <algorithm>
#include <cmath>

namespace {

// An end nearer the start than this leaves the segment without a path.
constexpr float kShortestSegment = 10.0f;
// Same-side tangents need the centres at least this far apart.
constexpr float kShortestCentreDistance = 0.01f;
// A configuration's cost at or above this has no path.
constexpr float kNoPath = 2e21f;
// S_ChooseConfig accepts only costs below this, so a longer path counts as none.
constexpr float kLongestPath = 5e10f;
// While the user drags, the current configuration stays chosen up to this much longer.
constexpr float kKeepBonus = 600.0f;
// Below this the sine of the angle between two radii counts as 0.
constexpr float kFlatSine = 0.001f;
// CorrectDrag's levels and the height between them.
constexpr float kLowerLevel = 10.0f;
constexpr float kUpperLevel = 305.0f;
// Midway between the levels: (10 + 305) / 2 = 157.5.
constexpr float kLevelDivide = 157.5f;
// No arc may turn further than three quarters of the circle.
constexpr float kLongestArc = 4.71238911151886f;

float Distance2D(const float a[3], const float b[3])
{
    return std::hypot(b[0] - a[0], b[2] - a[2]);
}

// Drops y and scales x and z to unit length. A vector with no x or z stays zero.
void Level(float v[3])
{
    v[1] = 0.0f;
    const float length = std::hypot(v[0], v[2]);
    if (length > 0.0f) {
        v[0] /= length;
        v[2] /= length;
    }
}

// Turns in the x–z plane, x towards z for a positive angle, then renormalises. For example,
// (1,0,0) turned by π/2 gives (0,0,1).
void TurnLevel(float v[3], float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float x = v[0] * c - v[2] * s;
    const float z = v[2] * c + v[0] * s;
    v[0] = x;
    v[2] = z;
    Level(v);
}

}  // namespace

// Finds where the ray meets the plane y = height. A horizontal ray gives its origin with y set to
// height. t may be negative, so the point can lie behind the origin.
void RayAtHeight(const float origin[3], const float direction[3], float height, float point[3])
{
    const float t = std::fabs(direction[1]) > 0.0f ? (height - origin[1]) / direction[1] : 0.0f;
    for (int k = 0; k < 3; ++k)
        point[k] = origin[k] + direction[k] * t;
    point[1] = height;
}

CExtTrackSegment::CExtTrackSegment() = default;

CExtTrackSegment::~CExtTrackSegment() = default;

// Returns the first unmet need as a message, or nullptr when the catalogue has an expandable piece
// and at least one straight or curved one.
const char *CExtTrackSegment::CatalogueFault(CRailwayGraph *graph)
{
    TGList<CCatalogTrack *> *expandable = graph->GetCatalogList(TRACK_EXPANDABLE);
    if (!expandable || expandable->num() == 0)
        return "Track catalogue has no expandable piece";
    TGList<CCatalogTrack *> *straight = graph->GetCatalogList(TRACK_STRAIGHT);
    TGList<CCatalogTrack *> *curved = graph->GetCatalogList(TRACK_CURVED);
    if ((!straight || straight->num() == 0) && (!curved || curved->num() == 0))
        return "Track catalogue has no straight or curved piece";
    return nullptr;
}

// Returns 0 when the catalogue cannot supply a segment's pieces. The radius starts at its minimum.
int CExtTrackSegment::Init(CScene *scene)
{
    ASSERT(scene);
    m_scene = scene;
    m_graph = scene->GetRailwayGraph();
    ASSERT(m_graph);
    m_valid = 0;
    m_geometry.unusedZero = 0.0f;
    m_geometry.unusedOne = 1.0f;
    m_geometry.radius = kMinRadius;
    m_geometry.minRadius = kMinRadius;
    m_geometry.maxRadius = kMaxRadius;
    return CatalogueFault(m_graph) ? 0 : 1;
}

void CExtTrackSegment::SetStart(const float point[3])
{
    std::copy(point, point + 3, m_geometry.start);
}

// Stores the negated direction with y zeroed. It is not normalised.
void CExtTrackSegment::SetStart(const float point[3], const float direction[3])
{
    SetStart(point);
    for (int k = 0; k < 3; ++k)
        m_geometry.startDir[k] = -direction[k];
    m_geometry.startDir[1] = 0.0f;
}

// An end within 10 of the start in x and z only clears m_valid and keeps the old end. With
// straight set, both directions become the unit x–z direction from start to end. For example,
// start (0,0,0) and end (30,5,40) give (0.6,0,0.8).
void CExtTrackSegment::SetEnd(const float point[3], int straight)
{
    if (Distance2D(m_geometry.start, point) < kShortestSegment) {
        m_valid = 0;
        return;
    }
    m_valid = 1;
    std::copy(point, point + 3, m_geometry.end);
    if (!straight)
        return;
    for (int k = 0; k < 3; ++k)
        m_geometry.startDir[k] = point[k] - m_geometry.start[k];
    Level(m_geometry.startDir);
    std::copy(m_geometry.startDir, m_geometry.startDir + 3, m_geometry.endDir);
}

// Unlike the int form, this has no length check and leaves m_valid untouched. The direction is
// stored as given: not negated and not normalised.
void CExtTrackSegment::SetEnd(const float point[3], const float direction[3])
{
    std::copy(point, point + 3, m_geometry.end);
    std::copy(direction, direction + 3, m_geometry.endDir);
    m_geometry.endDir[1] = 0.0f;
}

void CExtTrackSegment::GetStart(float point[3], float direction[3]) const
{
    std::copy(m_geometry.start, m_geometry.start + 3, point);
    std::copy(m_geometry.startDir, m_geometry.startDir + 3, direction);
}

void CExtTrackSegment::GetEnd(float point[3], float direction[3]) const
{
    std::copy(m_geometry.end, m_geometry.end + 3, point);
    std::copy(m_geometry.endDir, m_geometry.endDir + 3, direction);
}

void CExtTrackSegment::RotateStart(float angle)
{
    TurnLevel(m_geometry.startDir, angle);
}

void CExtTrackSegment::RotateEnd(float angle)
{
    TurnLevel(m_geometry.endDir, angle);
}

void CExtTrackSegment::AdjustRadius(float delta)
{
    SetRadius(m_geometry.radius + delta);
}

// Values outside the limits are clamped, not rejected.
void CExtTrackSegment::SetRadius(float radius)
{
    m_geometry.radius = std::clamp(radius, m_geometry.minRadius, m_geometry.maxRadius);
}

// Saves the whole geometry, chosen configuration included. RestoreState brings it back when no
// configuration has a path.
void CExtTrackSegment::SaveState()
{
    m_saved = m_geometry;
}

void CExtTrackSegment::RestoreState()
{
    m_geometry = m_saved;
}

// Measures in x and z from each handle to where the ray meets that handle's height. The start
// counts only when the point lies ahead of it along startDir. The end counts only when the point
// lies behind it against endDir. Both must be within kHandleReach, and the end wins ties. When
// neither counts, it returns kNoSelection and leaves *end unchanged.
float CExtTrackSegment::TestSelection(const float origin[3], const float direction[3], int *end) const
{
    if (std::fabs(direction[1]) <= kLevelRay)
        return kNoSelection;
    float atStart[3], atEnd[3];
    RayAtHeight(origin, direction, m_geometry.start[1], atStart);
    RayAtHeight(origin, direction, m_geometry.end[1], atEnd);
    float best = kNoSelection;
    const float *start = m_geometry.start, *startDir = m_geometry.startDir;
    const float *finish = m_geometry.end, *endDir = m_geometry.endDir;
    const float startFacing = (atStart[0] - start[0]) * startDir[0] + (atStart[2] - start[2]) * startDir[2];
    const float startDistance = Distance2D(atStart, start);
    if (startFacing >= 0.0f && startDistance <= kHandleReach) {
        best = startDistance;
        *end = 0;
    }
    const float endFacing = (finish[0] - atEnd[0]) * endDir[0] + (finish[2] - atEnd[2]) * endDir[2];
    const float endDistance = Distance2D(atEnd, finish);
    if (endFacing >= 0.0f && endDistance <= kHandleReach && endDistance <= best) {
        best = endDistance;
        *end = 1;
    }
    return best;
}

// Looks straight down from 1 above the point.
float CExtTrackSegment::TestSelection(const float point[3], int *end) const
{
    const float down[3] = {0.0f, -1.0f, 0.0f};
    const float above[3] = {point[0], point[1] + 1.0f, point[2]};
    return TestSelection(above, down, end);
}

// Finds the tangent points of circles of radius r around P and Q in x and z. Equal sides give the
// outer tangent, offset by r along PQ's normal m. Unequal sides give the inner tangent, which
// needs d > 2r. For example, r 1, P (0,0,0), Q (4,0,0) and sides 0,1 give T1 (0.5,0,0.866) and T2
// (3.5,0,-0.866).
int CExtTrackSegment::S_PQ3(float r, const float P[3], int sideP, const float Q[3], int sideQ, float T1[3],
                            float T2[3])
{
    const float d = Distance2D(P, Q);
    if (sideP == sideQ ? d < kShortestCentreDistance : !(2.0f * r < d))
        return 0;
    const float u[3] = {(Q[0] - P[0]) / d, 0.0f, (Q[2] - P[2]) / d};
    const float m[3] = {sideP ? u[2] : -u[2], 0.0f, sideP ? -u[0] : u[0]};
    if (sideP == sideQ) {
        for (int k = 0; k < 3; ++k) {
            T1[k] = P[k] + r * m[k];
            T2[k] = Q[k] + r * m[k];
        }
        return 1;
    }
    const float along = 2.0f * r * r / d;
    const float across = r * std::sqrt(d * d - 4.0f * r * r) / d;
    for (int k = 0; k < 3; ++k) {
        T1[k] = P[k] + along * u[k] + across * m[k];
        T2[k] = Q[k] - along * u[k] - across * m[k];
    }
    return 1;
}

// Gives the angle from v1 to v2 in x–z, from 0 up to 2π: the acos, or 2π minus it when the cross
// term is negative. For example, (1,0,0) to (0,0,1) gives π/2, and to (0,0,-1) gives 3π/2. A sine
// under 0.001 counts as zero, so nearly parallel vectors return the plain acos.
float CExtTrackSegment::S_Angle(const float v1[3], const float v2[3])
{
    float a[3] = {v1[0], 0.0f, v1[2]};
    float b[3] = {v2[0], 0.0f, v2[2]};
    Level(a);
    Level(b);
    const float dot = std::clamp(a[0] * b[0] + a[2] * b[2], -1.0f, 1.0f);
    float s = std::clamp(a[0] * b[2] - a[2] * b[0], -1.0f, 1.0f);
    if (std::fabs(s) < kFlatSine)
        s = 0.0f;
    const float angle = std::acos(dot);
    return s >= 0.0f ? angle : kTwoPi - angle;
}

// Bit 0 picks the start circle's side and bit 1 the end's, so config 2 is start side 0 and end
// side 1.
void CExtTrackSegment::S_GetConfig(int config, int *startSide, int *endSide)
{
    *startSide = config & 1;
    *endSide = (config >> 1) & 1;
}

// Index 0 of each pair lies r along the direction's normal (z,0,-x), and index 1 lies r the other
// way. For example, start (0,0,0), direction (1,0,0) and r 5 give (0,0,-5) and (0,0,5).
void CExtTrackSegment::Centres(float start[2][3], float end[2][3]) const
{
    const t_segment_geometry &g = m_geometry;
    const float r = g.radius;
    const float nS[3] = {g.startDir[2], 0.0f, -g.startDir[0]};
    const float nE[3] = {g.endDir[2], 0.0f, -g.endDir[0]};
    for (int k = 0; k < 3; ++k) {
        start[0][k] = g.start[k] + r * nS[k];
        start[1][k] = g.start[k] - r * nS[k];
        end[0][k] = g.end[k] + r * nE[k];
        end[1][k] = g.end[k] - r * nE[k];
    }
}

// A configuration's cost is the tangent's length plus two arcs: from the start round to T1, and
// from T2 round to the end. Each arc is measured the way its side turns. Returns kNoPath when the
// circles have no such tangent.
float CExtTrackSegment::S_TestConfig(int config, float *arc1, float *arc2) const
{
    int startSide, endSide;
    S_GetConfig(config, &startSide, &endSide);
    float startCentres[2][3], endCentres[2][3];
    Centres(startCentres, endCentres);
    const float *cS = startCentres[startSide], *cE = endCentres[endSide];
    const float r = m_geometry.radius;
    float T1[3], T2[3];
    if (!S_PQ3(r, cS, startSide, cE, endSide, T1, T2))
        return kNoPath;
    float toStart[3], toT1[3], toT2[3], toEnd[3];
    for (int k = 0; k < 3; ++k) {
        toStart[k] = m_geometry.start[k] - cS[k];
        toT1[k] = T1[k] - cS[k];
        toT2[k] = T2[k] - cE[k];
        toEnd[k] = m_geometry.end[k] - cE[k];
    }
    *arc1 = r * (startSide ? S_Angle(toStart, toT1) : S_Angle(toT1, toStart));
    *arc2 = r * (endSide ? S_Angle(toT2, toEnd) : S_Angle(toEnd, toT2));
    return Distance2D(T1, T2) + *arc1 + *arc2;
}

// Tries all four configurations and keeps the cheapest below kLongestPath. The current one gets
// kKeepBonus off, so another wins only by beating the current cost less 600. For example, current
// 1000 against another at 500 becomes 400 against 500, and the current stays. The stored costs
// include that bonus. With no path, the saved geometry returns and the result is 0.
int CExtTrackSegment::S_ChooseConfig()
{
    t_segment_geometry &g = m_geometry;
    int best = -1;
    float bestCost = kLongestPath, bestArc1 = 0.0f, bestArc2 = 0.0f;
    for (int config = 0; config < 4; ++config) {
        float arc1 = 0.0f, arc2 = 0.0f;
        float cost = S_TestConfig(config, &arc1, &arc2);
        if (cost >= kNoPath)
            continue;
        if (config == g.currentConfig)
            cost -= kKeepBonus;
        if (cost < bestCost) {
            best = config;
            bestCost = cost;
            bestArc1 = arc1;
            bestArc2 = arc2;
        }
    }
    if (best < 0) {
        RestoreState();
        return 0;
    }
    float startCentres[2][3], endCentres[2][3];
    Centres(startCentres, endCentres);
    S_GetConfig(best, &g.startSide, &g.endSide);
    std::copy(startCentres[g.startSide], startCentres[g.startSide] + 3, g.startCentre);
    std::copy(endCentres[g.endSide], endCentres[g.endSide] + 3, g.endCentre);
    std::copy(startCentres[1 - g.startSide], startCentres[1 - g.startSide] + 3, g.otherStartCentre);
    std::copy(endCentres[1 - g.endSide], endCentres[1 - g.endSide] + 3, g.otherEndCentre);
    g.arc1 = bestArc1;
    g.arc2 = bestArc2;
    g.currentConfig = best;
    g.chosenConfig = best;
    g.chosenCost = bestCost;
    g.bestCost = bestCost;
    return 1;
}

// An invalid segment drops its approximation. A valid one chooses a configuration and, on success,
// builds its approximation from it.
int CExtTrackSegment::Update()
{
    if (!m_valid) {
        DeleteApproximation();
        return 0;
    }
    m_valid = 0;
    const int chosen = S_ChooseConfig();
    // Without a path the last geometry is back, and with it its approximation.
    m_valid = 1;
    if (!chosen)
        return 0;
    return Approx_Build();
}

// Acts only on segments chosen by SelectTransform. Points take the full matrix, translation
// included, while directions take only its upper 3×3 part. The segment is unlocked for the change,
// its path is rebuilt, and it is locked again.
void CExtTrackSegment::Transform(const float matrix[4][4])
{
    if (!m_transformSelected)
        return;
    const int unlocked = Unlock();
    ASSERT(unlocked);
    t_segment_geometry &g = m_geometry;
    float *points[2] = {g.start, g.end};
    float *directions[2] = {g.startDir, g.endDir};
    for (int i = 0; i < 2; ++i) {
        const float p[3] = {points[i][0], points[i][1], points[i][2]};
        const float d[3] = {directions[i][0], directions[i][1], directions[i][2]};
        for (int k = 0; k < 3; ++k) {
            points[i][k] = p[0] * matrix[0][k] + p[1] * matrix[1][k] + p[2] * matrix[2][k] + matrix[3][k];
            directions[i][k] = d[0] * matrix[0][k] + d[1] * matrix[1][k] + d[2] * matrix[2][k];
        }
    }
    Update();
    const int locked = Lock();
    ASSERT(locked);
}

// Snaps the point to the lower or upper level by which side of 157.5 its height lies, then puts it
// on the ray at that level. For example, a height of 200 goes to 305.
void CExtTrackSegment::CorrectDrag(const float origin[3], const float direction[3], float point[3])
{
    RayAtHeight(origin, direction, point[1] < kLevelDivide ? kLowerLevel : kUpperLevel, point);
}

// Makes the segment the owner of each of its pieces. SelectMidSegment and DoneMRList find segments
// through these owners.
void CExtTrackSegment::RegisterSegment()
{
    for (CBaseTrack *piece : m_pieces)
        piece->SetOwner(this);
}

// Rejects either arc if it turns more than three quarters of a circle at the current radius. It
// also rejects a change of start side while the end lies behind the start direction, and a change
// of end side while the start lies ahead of the end direction. Keeping a side passes once the arcs
// do.
int CExtTrackSegment::S_CanChangeRules(int config, float arc1, float arc2) const
{
    const t_segment_geometry &g = m_geometry;
    if (arc1 > kLongestArc * g.radius || arc2 > kLongestArc * g.radius)
        return 0;
    int startSide, endSide, currentStart, currentEnd;
    S_GetConfig(config, &startSide, &endSide);
    S_GetConfig(g.currentConfig, &currentStart, &currentEnd);
    const float across[3] = {g.end[0] - g.start[0], 0.0f, g.end[2] - g.start[2]};
    if (startSide != currentStart && across[0] * g.startDir[0] + across[2] * g.startDir[2] < 0.0f)
        return 0;
    if (endSide != currentEnd && -across[0] * g.endDir[0] - across[2] * g.endDir[2] > 0.0f)
        return 0;
    return 1;
}

// Only marks the segment valid.
int CExtTrackSegment::S_Build()
{
    m_valid = 1;
    return 1;
}
