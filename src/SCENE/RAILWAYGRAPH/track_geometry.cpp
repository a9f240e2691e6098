// The track strips of a piece: built along its routes in the current vertex layout,
// boxed for collision and picking, and handed to the scene as runs.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/track_math.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"

#include <cstring>
#include <new>

namespace {

// Half the width of the core strip, measured from the centre line along the end's side vector; the
// visible strip's half width adds kVisibleMargin to it, 13.05 + 30 = 43.05.
constexpr float kCoreHalfWidth = 13.05f;
// The visible strip reaches this much further out on each side, this much lower.
constexpr float kVisibleMargin = 30.0f;
constexpr float kVisibleDrop = 1.0f;
// The track texture repeats every this much along the track.
constexpr double kTextureRepeat = 36.0;
// Curves and junctions touch their neighbours with the corners of their strips.
constexpr float kCurvedCollisionScale = 0.75f;
// A straight route's vector is used unnormalised when shorter than this.
constexpr double kShortestStraight = 0.0000001;

// The pieces whose texture ends a quarter of the way into the first repeat.
bool HasShortTexture(const char *name)
{
    // An exact, case-sensitive match on the catalogue name; AddModelGeometry uses it to replace a
    // texture u of exactly 1.0 by 0.25.
    return std::strcmp(name, "6107") == 0 || std::strcmp(name, "6107_semaphore") == 0;
}

// Whole texture repeats over the length, at least 1.
float TextureRepeats(double length)
{
    // The cast truncates: a length of 100 gives 100 / 36 = 2.78, so 2 repeats, and any length
    // under 36 gives 0, which is raised to 1 so a short piece still shows one whole repeat.
    int repeats = static_cast<int>(length / kTextureRepeat);
    return static_cast<float>(repeats == 0 ? 1 : repeats);
}

// The segment steps of a curve of the length in the current layout.
int CurveSteps(double length)
{
    // Adding 1 before truncating gives at least one step, which keeps the step / steps division in
    // BuildRouteGeometry and the vertex count in GetSegmentCount in agreement: with a segment
    // length of 10, a length of 25 gives int(3.5) = 3 steps and 4 vertex pairs.
    ASSERT(VertexLayout.segmentLength > 0.0f);
    return static_cast<int>(length / VertexLayout.segmentLength + 1.0);
}

// The straight kinds, whose collision box keeps full size; BuildGeometry scales every other kind's
// box by kCurvedCollisionScale.
bool HasFullCollisionBox(int32_t kind)
{
    return kind == TRACK_STRAIGHT || kind == TRACK_BRIDGE_STRAIGHT || kind == TRACK_TUNNEL_STRAIGHT ||
           kind == TRACK_SEMAPHORE_STRAIGHT || kind == TRACK_EXPANDABLE;
}

// Position and texture pairs of one vertex onto another, where the layout has them.
void CopyPositionAndTextures(unsigned char *to, const unsigned char *from)
{
    // Only these attributes are copied, so the destination keeps its normal and any other fields;
    // CopyGeometry uses this to move a pair that is already written.
    const t_vertex_layout &layout = VertexLayout;
    if (layout.hasPosition)
        std::memcpy(to + layout.positionOffset, from + layout.positionOffset, 3 * sizeof(float));
    if (layout.hasTexture1)
        std::memcpy(to + layout.texture1Offset, from + layout.texture1Offset, 2 * sizeof(float));
    if (layout.hasTexture2)
        std::memcpy(to + layout.texture2Offset, from + layout.texture2Offset, 2 * sizeof(float));
}

// Starts a box as a copy of another; passing one point as both corners gives a zero-sized box at
// that point.
void SetBox(float boxMin[3], float boxMax[3], const float otherMin[3], const float otherMax[3])
{
    std::memcpy(boxMin, otherMin, 3 * sizeof(float));
    std::memcpy(boxMax, otherMax, 3 * sizeof(float));
}

}  // namespace

// Each straight route writes a start pair and an end pair, and each curve writes CurveSteps + 1
// pairs, exactly as BuildRouteGeometry does; for example, a straight route plus a 3-step curve
// gives (2 + 4) pairs, which is 12 vertices.
int CBaseTrack::GetSegmentCount()
{
    int pairs = 0;
    for (int route = 0; route < GetNumRoutes(); ++route) {
        if (CatalogRoute(route).type == ROUTE_STRAIGHT)
            pairs += 2;
        else
            pairs += CurveSteps(GetRouteLength(route)) + 1;
    }
    return 2 * pairs;
}

// Routes are stored back to back (see RouteBase), so the last route's end is the number of
// vertices in use; with no built geometry the result is 0.
int CBaseTrack::GetGeometrySize()
{
    if (m_geometryCount == 0)
        return 0;
    const t_route_geometry &last = m_routeGeometry[m_geometryCount - 1];
    return last.firstVertex + last.vertexCount;
}

// Resetting the counts makes GetGeometrySize and CopyGeometry see no geometry after a free, and
// BuildGeometry calls this first, so the old arrays are released before new ones are made.
void CBaseTrack::FreeGeometry()
{
    delete[] m_coreVertices;
    delete[] m_visibleVertices;
    m_coreVertices = nullptr;
    m_visibleVertices = nullptr;
    m_stripVertices = 0;
    m_geometryCount = 0;
}

void CBaseTrack::Rebuild()
{
    BuildGeometry();
}

void CBaseTrack::BuildGeometry()
{
    FreeGeometry();
    // When no vertices can be built, the piece is left with m_geometryCount 0, and CopyGeometry
    // then returns 0.
    if (!CanBuildVertices())
        return;
    int count = GetSegmentCount();
    size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(VertexLayout.stride);
    // Both arrays are zero-filled and have the same size, so one vertex index addresses the
    // matching core and visible vertex.
    m_coreVertices = new (std::nothrow) unsigned char[bytes]();
    m_visibleVertices = new (std::nothrow) unsigned char[bytes]();
    ASSERT(m_coreVertices && m_visibleVertices);
    m_stripVertices = count;
    m_geometryCount = GetNumRoutes();
    // Routes must be built in order, because RouteBase reads the record of the route before the
    // current one.
    for (int route = 0; route < m_geometryCount; ++route) {
        float boxMin[3];
        float boxMax[3];
        BuildRouteGeometry(route, boxMin, boxMax);
        if (route == 0)
            SetBox(m_boxMin, m_boxMax, boxMin, boxMax);
        else
            UniteBoxes(m_boxMin, m_boxMax, boxMin, boxMax);
    }
    MarkCurrentRoute();
    // The collision box comes from the core strip only and the pick box from the wider visible
    // strip, both over the whole count written.
    float scale = HasFullCollisionBox(m_catalogTrack->GetKind()) ? 1.0f : kCurvedCollisionScale;
    BoxOfPoints(m_coreVertices, VertexLayout.stride, count, scale, &m_collisionBox);
    BoxOfPoints(m_visibleVertices, VertexLayout.stride, count, 1.0f, &m_pickBox);
}

// Route n starts right after route n - 1's vertices, so route n - 1's record must already be
// filled.
int CBaseTrack::RouteBase(int route) const
{
    if (route == 0)
        return 0;
    const t_route_geometry &previous = m_routeGeometry[route - 1];
    return previous.firstVertex + previous.vertexCount;
}

void CBaseTrack::BuildRouteGeometry(int route, float boxMin[3], float boxMax[3])
{
    t_track_end *first;
    t_track_end *second;
    int type;
    float angle;
    float radius;
    GetRouteInfo(route, &first, &second, &type, &angle, &radius);
    double length = GetRouteLength(route);
    float repeats = TextureRepeats(length);
    int base = RouteBase(route);
    // Reversed means vertices run from the route's second end to its first, following the
    // section's direction.
    bool reversed = m_sectionDir == -1;
    t_route_geometry &record = m_routeGeometry[route];
    record.firstVertex = base;

    if (type == ROUTE_STRAIGHT) {
        // Both pairs use the start end's direction and side, so the far pair lies square to the
        // same line as the near pair; u goes from 0 to the repeat count, and w goes from 0 to 1.
        const t_track_end *start = reversed ? second : first;
        const t_track_end *finish = reversed ? first : second;
        AddModelGeometry(start->position, start->direction, start->side, kCoreHalfWidth, 0.0f, 0.0f, 0.0f, base,
                         boxMin, boxMax);
        float pairMin[3];
        float pairMax[3];
        AddModelGeometry(finish->position, start->direction, start->side, kCoreHalfWidth, repeats, repeats, 1.0f,
                         base + 2, pairMin, pairMax);
        UniteBoxes(boxMin, boxMax, pairMin, pairMax);
        record.vertexCount = 4;
    } else {
        int steps = CurveSteps(length);
        float centre[3];
        float fromCentre[3];
        for (int k = 0; k < 3; ++k) {
            // The centre lies radius along the first end's side vector, so the sign of the radius
            // chooses which way the arc bends; fromCentre is the first end's offset from that
            // centre.
            centre[k] = first->position[k] + radius * first->side[k];
            fromCentre[k] = first->position[k] - centre[k];
        }
        for (int i = 0; i <= steps; ++i) {
            // When reversed, the turn counts down while i still counts up; for example, with 4
            // steps and an angle of 0.4, i = 1 turns by 0.1 normally and by 0.3 when reversed.
            int step = reversed ? steps - i : i;
            double turn = static_cast<double>(step) / steps * angle;
            float position[3];
            float direction[3];
            float side[3];
            TurnAboutUp(fromCentre, turn, position);
            TurnAboutUp(first->direction, turn, direction);
            TurnAboutUp(first->side, turn, side);
            for (int k = 0; k < 3; ++k) {
                position[k] += centre[k];
                if (reversed) {
                    // A reversed strip also flips direction and side, so the strip faces its
                    // direction of travel, and the cross product in AddModelGeometry still gives
                    // the same up normal.
                    direction[k] = -direction[k];
                    side[k] = -side[k];
                }
            }
            // The texture follows i and not step, so u always runs from 0 to the repeat count in
            // vertex order, whichever way the route is laid.
            float along = static_cast<float>(i) / steps;
            float u = along * repeats;
            float pairMin[3];
            float pairMax[3];
            AddModelGeometry(position, direction, side, kCoreHalfWidth, u, u, along, base + 2 * i, pairMin,
                             pairMax);
            if (i == 0)
                SetBox(boxMin, boxMax, pairMin, pairMax);
            else
                UniteBoxes(boxMin, boxMax, pairMin, pairMax);
        }
        record.vertexCount = 2 * (steps + 1);
    }
    SetBox(record.boxMin, record.boxMax, boxMin, boxMax);
}

void CBaseTrack::AddModelGeometry(const float centre[3], const float direction[3], const float side[3],
                                  float halfWidth, float u, float v, float w, int vertex, float boxMin[3],
                                  float boxMax[3])
{
    // The pair takes indices vertex and vertex + 1, so both must lie inside the strip.
    ASSERT(m_coreVertices && vertex >= 0 && vertex + 1 < m_stripVertices);
    // This applies only when u is exactly 1.0, for example at the far pair of a straight under 72
    // long, where the repeat count is 1.
    if (HasShortTexture(m_catalogTrack->GetName()) && u == 1.0f)
        u = 0.25f;
    float points[4][3];  // core +, core -, visible +, visible -
    float outer = halfWidth + kVisibleMargin;
    for (int k = 0; k < 3; ++k) {
        points[0][k] = centre[k] + halfWidth * side[k];
        points[1][k] = centre[k] - halfWidth * side[k];
        points[2][k] = centre[k] + outer * side[k];
        points[3][k] = centre[k] - outer * side[k];
    }
    // Only the two visible outer points are lowered; the core points stay at the centre line's
    // height.
    points[2][1] -= kVisibleDrop;
    points[3][1] -= kVisibleDrop;

    float normal[3];
    // The normal is direction × side, which is up for ends laid as in the layout code.
    Cross3(normal, direction, side);
    // The first texture set runs across the strip from 1 on the + side to 0 on the - side; the
    // second set carries (v, w) unchanged for both vertices.
    const float plusTexture[2] = {u, 1.0f};
    const float minusTexture[2] = {u, 0.0f};
    const float secondTexture[2] = {v, w};
    int stride = VertexLayout.stride;
    unsigned char *core = m_coreVertices + static_cast<size_t>(vertex) * stride;
    unsigned char *visible = m_visibleVertices + static_cast<size_t>(vertex) * stride;
    WriteVertex(core, points[0], normal, plusTexture, secondTexture);
    WriteVertex(core + stride, points[1], normal, minusTexture, secondTexture);
    WriteVertex(visible, points[2], normal, plusTexture, secondTexture);
    WriteVertex(visible + stride, points[3], normal, minusTexture, secondTexture);

    // The pair's box covers all four points, so it includes the wider visible strip.
    SetBox(boxMin, boxMax, points[0], points[0]);
    for (int i = 1; i < 4; ++i)
        UniteBoxes(boxMin, boxMax, points[i], points[i]);
}

// Returns 0 when the piece has no geometry and 1 otherwise; in the joined-straight case the vertex
// count stays 0 and no run is added.
int CBaseTrack::CopyGeometry(void *vertices, int base, t_track_run_list *runs, int *vertexCount, int joinFlag,
                             int *straight, int joinValue, int markerValue)
{
    *vertexCount = 0;
    *straight = IsPlainStraight();
    if (m_geometryCount == 0)
        return 0;
    unsigned char *out = static_cast<unsigned char *>(vertices);
    size_t stride = static_cast<size_t>(VertexLayout.stride);
    // A plain straight joined to the previous run adds no vertices; instead it overwrites the two
    // vertices just before base with its own far pair (visible vertices 2 and 3), so the previous
    // run stretches to this piece's far end.
    if (joinFlag && *straight) {
        // The previous run's far pair moves to this piece's far end.
        ASSERT(base >= 2);
        CopyPositionAndTextures(out + (base - 2) * stride, m_visibleVertices + 2 * stride);
        CopyPositionAndTextures(out + (base - 1) * stride, m_visibleVertices + 3 * stride);
        return 1;
    }
    // Otherwise the whole visible strip is placed at base, and each route becomes one run whose
    // first vertex is shifted by base; for example, with base 100 and routes of 4 and 10 vertices,
    // the runs cover 100–103 and 104–113, giving a vertex count of 14.
    std::memcpy(out + base * stride, m_visibleVertices, static_cast<size_t>(GetGeometrySize()) * stride);
    int multiRoute = GetNumRoutes() >= 2;
    for (int route = 0; route < m_geometryCount; ++route) {
        t_route_geometry &record = m_routeGeometry[route];
        // The same multi-route, join and marker values go into the piece's own record and into the
        // run, and the run points back to that record.
        record.multiRoute = multiRoute;
        record.join = joinValue;
        record.marker = markerValue;
        t_track_run run = {};
        run.multiRoute = multiRoute;
        run.join = joinValue;
        run.marker = markerValue;
        run.geometry = &record;
        run.firstVertex = base + record.firstVertex;
        run.vertexCount = record.vertexCount;
        SetBox(run.boxMin, run.boxMax, record.boxMin, record.boxMax);
        runs->add_tail(run);
        *vertexCount += record.vertexCount;
    }
    return 1;
}

void CBaseTrack::GetRoutePoint(int route, double distance, double point[3])
{
    t_track_end *first;
    t_track_end *second;
    int type;
    float angle;
    float radius;
    GetRouteInfo(route, &first, &second, &type, &angle, &radius);
    // A straight route moves along the unit vector from the first end to the second; when the two
    // ends nearly coincide, the raw vector is used so there is no division by a near-zero length.
    if (type == ROUTE_STRAIGHT) {
        double along[3];
        for (int k = 0; k < 3; ++k)
            along[k] = static_cast<double>(second->position[k]) - first->position[k];
        double length = std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]);
        double scale = length < kShortestStraight ? 1.0 : 1.0 / length;
        for (int k = 0; k < 3; ++k)
            point[k] = first->position[k] + distance * along[k] * scale;
        return;
    }
    // An arc turns the first end's offset from the centre by the same fraction of the angle as the
    // distance is of the length; for example, length 100, angle 0.5 and distance 25 give a turn of
    // 0.125, and a zero length gives the first end.
    double length = GetRouteLength(route);
    double centre[3];
    double fromCentre[3];
    for (int k = 0; k < 3; ++k) {
        centre[k] = first->position[k] + static_cast<double>(radius) * first->side[k];
        fromCentre[k] = first->position[k] - centre[k];
    }
    double turned[3];
    TurnAboutUp(fromCentre, length > 0.0 ? angle * distance / length : 0.0, turned);
    for (int k = 0; k < 3; ++k)
        point[k] = centre[k] + turned[k];
}

// The distance is measured from the end the section enters by, so with direction -1, a route of
// length 100 and a distance of 30, the point is 70 from the route's first end.
void CBaseTrack::GetPointAt(double distance, double point[3])
{
    if (m_sectionDir == -1)
        distance = GetRouteLength(m_route) - distance;
    GetRoutePoint(m_route, distance, point);
}
