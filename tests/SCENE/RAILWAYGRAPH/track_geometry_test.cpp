/*
 * Checks how a placed track piece turns its catalog entry into vertex strips, boxes and points
 * along its routes, all under the one global VertexLayout. A test places an entry with Placed, may
 * set the section direction, then calls BuildGeometry and reads vertices back with VertexAt.
 * VertexAt decodes them by the offsets of whatever layout is in force at that moment, so the
 * layout has to be set before BuildGeometry and left alone until the strip has been read. Strips
 * hold vertices in pairs across the route: a core strip, and a wider visible strip set lower. Each
 * route has one geometry record.
 */
#include "COMMON/vector3.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/track_math.h"
#include "SCENE/RAILWAYGRAPH/track_test_support.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Position plus both texture pairs, so VertexAt can read the second pair, whose v the tests below
// multiply by the route length to find where a pair sits.
constexpr uint32_t kTwoTexturePairs = VERTEX_POSITION | VERTEX_TEXTURE_1 | VERTEX_TEXTURE_2;

// The first block reads the global layout before this test changes anything, so it only holds
// while no earlier test has left the global altered. Each case then asks MakeVertexLayout for a
// layout with segment length 40 and checks its stride and byte offsets, where -1 marks a missing
// component. In the first row the position takes 12 bytes (three floats) at 0 and the first
// texture pair takes 8 bytes at 12, giving stride 20. In the 0x40A row a normal at 12 pushes that
// pair to 24 and the stride to 32.
TEST(VertexLayout, StartValuesAndOffsetRules)
{
    const t_vertex_layout &start = VertexLayout;
    EXPECT_EQ(start.flags, 0x408u);
    EXPECT_EQ(start.stride, 20);
    EXPECT_EQ(start.segmentLength, 25.0f);
    EXPECT_TRUE(start.hasPosition && start.hasTexture1);
    EXPECT_FALSE(start.hasTexture2 || start.hasNormal);

    struct Case {
        uint32_t flags;
        int32_t stride, position, normal, texture1, texture2;
    } cases[] = {
        {0x408, 20, 0, -1, 12, -1},
        {0x40A, 32, 0, 12, 24, -1},
        {0xC08, 28, 0, -1, 12, 20},
        {0x000, 0, -1, -1, -1, -1},
        {0x41F, 56, 0, 28, 48, -1},   // the four floats and both single values move the pairs
        {0x37EA, 68, 0, 32, 44, -1},  // five single values; 0x1000 and 0x2000 count in the stride only
        {0x800, 8, -1, -1, -1, 0},
    };
    for (const Case &c : cases) {
        // The result goes into a local, not into VertexLayout, so these cases leave the global
        // layout alone.
        t_vertex_layout layout = MakeVertexLayout(c.flags, 40.0f);
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        EXPECT_EQ(layout.flags, c.flags);
        EXPECT_EQ(layout.stride, c.stride);
        EXPECT_EQ(layout.positionOffset, c.position);
        EXPECT_EQ(layout.normalOffset, c.normal);
        EXPECT_EQ(layout.texture1Offset, c.texture1);
        EXPECT_EQ(layout.texture2Offset, c.texture2);
        // hasNormal has to agree with the offset: it is set exactly when the normal offset is not
        // -1.
        EXPECT_EQ(layout.hasNormal, c.normal != -1);
        EXPECT_EQ(layout.segmentLength, 40.0f);
    }
}

// Reads the components of vertex i of a strip in the current layout.
struct t_vertex {
    float position[3];
    float normal[3];
    float texture1[2];
    float texture2[2];
};

// Vertex i begins i strides into the strip; the index is widened to size_t before the multiply, so
// the byte offset is computed in size_t. The position is always copied, the other components only
// when the layout has them.
t_vertex VertexAt(const unsigned char *strip, int i)
{
    const t_vertex_layout &layout = VertexLayout;
    const unsigned char *vertex = strip + static_cast<size_t>(i) * layout.stride;
    // Zero-initialised, so components the layout lacks read as 0.
    t_vertex v = {};
    std::memcpy(v.position, vertex + layout.positionOffset, sizeof(v.position));
    if (layout.hasNormal)
        std::memcpy(v.normal, vertex + layout.normalOffset, sizeof(v.normal));
    if (layout.hasTexture1)
        std::memcpy(v.texture1, vertex + layout.texture1Offset, sizeof(v.texture1));
    if (layout.hasTexture2)
        std::memcpy(v.texture2, vertex + layout.texture2Offset, sizeof(v.texture2));
    return v;
}

// Mixes a float vertex position with a double route point; each float is promoted before
// subtracting, so the sum is formed in double.
double Distance(const float a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// A piece of the entry with end 0 at `at`, turned by the heading about up.
std::unique_ptr<CBaseTrack> Placed(const CCatalogTrack *entry, double heading, const float at[3] = kOrigin)
{
    // The piece is made at the origin with id 1 and then moved, so its pose comes only from
    // PlaceEndZero.
    std::unique_ptr<CBaseTrack> piece(new CBaseTrack(entry, 1, kOrigin));
    const float direction[3] = {static_cast<float>(std::cos(heading)), 0, static_cast<float>(std::sin(heading))};
    // The side is the direction turned a quarter turn about up and kept horizontal: heading 0
    // gives direction +x and side -z, and heading π/2 gives direction +z and side +x.
    const float side[3] = {static_cast<float>(std::sin(heading)), 0, static_cast<float>(-std::cos(heading))};
    piece->PlaceEndZero(at, direction, side);
    return piece;
}

// Each case gives the expected strip length and the first texture's u at the far end of route 0. A
// curve of radius 200 through 0.5 radians is 100 long, so segment length 25 gives 12 vertices and
// 100 gives 6, while a straight gives 4 whatever its length. The point adds its straight route's 4
// to its curved route's 12. Straights of 100 and 72 end at u 2.0, and one of 20 ends at 1.0.
TEST(TrackGeometry, StripSizesAndTextureRepeats)
{
    ScopedVertexLayout layout(kTwoTexturePairs);
    struct Case {
        const char *what;
        t_track_params params;
        float segmentLength;
        int vertices;
        float farU;
    } cases[] = {
        {"straight 100", {TRACK_STRAIGHT, {100}}, 25.0f, 4, 2.0f},
        {"straight 20", {TRACK_STRAIGHT, {20}}, 25.0f, 4, 1.0f},
        {"straight 72", {TRACK_STRAIGHT, {72}}, 25.0f, 4, 2.0f},
        {"curve 100", {TRACK_CURVED, {200, 0.5}}, 25.0f, 12, 2.0f},
        {"curve 100, coarse", {TRACK_CURVED, {200, 0.5}}, 100.0f, 6, 2.0f},
        {"point", {TRACK_SINGLE_POINT_LEFT, {100, 0.5, 200}}, 25.0f, 4 + 12, 2.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Written straight into the global after ScopedVertexLayout, and set afresh in every case,
        // so no case inherits the previous one's value.
        VertexLayout.segmentLength = c.segmentLength;
        CCatalogTrack entry("entry", c.params);
        std::unique_ptr<CBaseTrack> piece = Placed(&entry, 0.3);
        piece->BuildGeometry();
        EXPECT_EQ(piece->GetSegmentCount(), c.vertices);
        EXPECT_EQ(piece->GetGeometrySize(), c.vertices);
        // There is one geometry record per route.
        EXPECT_EQ(piece->GetGeometryCount(), piece->GetNumRoutes());
        const t_route_geometry &first = piece->GetRouteGeometry(0);
        EXPECT_EQ(first.firstVertex, 0);
        // The last two vertices are the far pair: the one before last is the + side with v 1, and
        // the last is the - side with v 0.
        EXPECT_EQ(VertexAt(piece->GetVisibleVertices(), first.vertexCount - 1).texture1[0], c.farU);
        EXPECT_EQ(VertexAt(piece->GetVisibleVertices(), first.vertexCount - 2).texture1[1], 1.0f) << "+ side";
        EXPECT_EQ(VertexAt(piece->GetVisibleVertices(), first.vertexCount - 1).texture1[1], 0.0f) << "- side";
        if (piece->GetNumRoutes() > 1) {
            // Route 1's vertices follow route 0's directly in the same buffer.
            EXPECT_EQ(piece->GetRouteGeometry(1).firstVertex, first.vertexCount);
        }
    }
}

// Both layouts must leave the piece with no strip at all: size and record count zero and a null
// vertex pointer.
TEST(TrackGeometry, NoVertexSizeOrNoPositionGivesNoGeometry)
{
    std::unique_ptr<CCatalogTrack> entry(NewEntry(TRACK_STRAIGHT, 100));
    for (uint32_t flags : {0x000u, 0x400u}) {
        ScopedVertexLayout layout(flags);
        std::unique_ptr<CBaseTrack> piece = Placed(entry.get(), 0.0);
        piece->BuildGeometry();
        EXPECT_EQ(piece->GetGeometrySize(), 0) << flags;
        EXPECT_EQ(piece->GetGeometryCount(), 0);
        EXPECT_EQ(piece->GetVisibleVertices(), nullptr);
        // Preset to -1 so the test can tell that CopyGeometry wrote 0 rather than leaving the
        // value alone.
        int count = -1;
        int straight = -1;
        t_track_run_list runs;
        // With no geometry, even a null destination and zero limits give a return of 0, a count of
        // 0 and no runs.
        EXPECT_EQ(piece->CopyGeometry(nullptr, 0, &runs, &count, 0, &straight, 0, 0), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(runs.num(), 0);
    }
}

// Every pair lies across the route at the point GetPointAt gives for its w (the
// second texture pair's v): the core pair 13.05 either side, the visible pair 43.05
// either side and 1.0 lower. Both section directions, so the reversed strips too.
TEST(TrackGeometry, PairsLieAcrossTheRouteAtTheirDistance)
{
    ScopedVertexLayout layout(kTwoTexturePairs);
    struct Case {
        const char *what;
        t_track_params params;
    } cases[] = {
        {"straight", {TRACK_STRAIGHT, {87}}},
        {"curve to -z", {TRACK_CURVED, {200, 0.5}}},
        {"curve to +z", {TRACK_CURVED, {-261, 30 * kDegree}}},
        {"semaphore", {TRACK_SEMAPHORE_STRAIGHT, {60}}},
    };
    // An origin away from zero at height 10 makes the level checks meaningful: core vertices must
    // stay at y 10 and visible ones at 9.
    const float at[3] = {40, 10, -70};
    for (const Case &c : cases) {
        CCatalogTrack entry("entry", c.params);
        for (int direction : {1, -1}) {
            SCOPED_TRACE(std::string(c.what) + ", direction " + std::to_string(direction));
            std::unique_ptr<CBaseTrack> piece = Placed(&entry, 1.1, at);
            // Set before BuildGeometry, which reads the section direction when it lays out the
            // strips.
            piece->SetSectionDir(direction);
            piece->BuildGeometry();
            double length = piece->GetRouteLength(0);
            // Vertices come in pairs, with the + side at an even index and the - side at the odd
            // index after it.
            for (int i = 0; i < piece->GetGeometrySize(); i += 2) {
                t_vertex corePlus = VertexAt(piece->GetCoreVertices(), i);
                t_vertex coreMinus = VertexAt(piece->GetCoreVertices(), i + 1);
                t_vertex visiblePlus = VertexAt(piece->GetVisibleVertices(), i);
                t_vertex visibleMinus = VertexAt(piece->GetVisibleVertices(), i + 1);
                double point[3];
                // The second pair's v is a fraction of the route, so multiplying by route 0's
                // length gives the distance GetPointAt wants. With direction -1 that distance
                // counts from the section's side, which matches the reversed strip.
                piece->GetPointAt(corePlus.texture2[1] * length, point);
                const double lower[3] = {point[0], point[1] - 1.0, point[2]};
                EXPECT_NEAR(Distance(corePlus.position, point), 13.05, 1e-3) << "pair " << i / 2;
                EXPECT_NEAR(Distance(coreMinus.position, point), 13.05, 1e-3);
                EXPECT_NEAR(Distance(visiblePlus.position, lower), 43.05, 1e-3);
                EXPECT_NEAR(Distance(visibleMinus.position, lower), 43.05, 1e-3);
                EXPECT_NEAR(corePlus.position[1], at[1], 1e-4) << "level";
                EXPECT_NEAR(visiblePlus.position[1], at[1] - 1.0f, 1e-4);
            }
        }
    }
}

// Builds one piece twice, along the section and then against it; the second BuildGeometry replaces
// the first strip.
TEST(TrackGeometry, AgainstTheSectionTheStripIsTheSameReversed)
{
    for (int kind : {TRACK_STRAIGHT, TRACK_CURVED}) {
        std::unique_ptr<CCatalogTrack> entry(NewEntry(kind, 150, 0.7));
        const float at[3] = {5, 0, 5};
        std::unique_ptr<CBaseTrack> piece = Placed(entry.get(), -0.4, at);
        piece->SetSectionDir(1);
        piece->BuildGeometry();
        int count = piece->GetGeometrySize();
        std::vector<t_vertex> forward;
        for (int i = 0; i < count; ++i)
            forward.push_back(VertexAt(piece->GetVisibleVertices(), i));
        piece->SetSectionDir(-1);
        piece->BuildGeometry();
        ASSERT_EQ(piece->GetGeometrySize(), count);
        for (int i = 0; i < count; ++i) {
            // Vertex i of the forward strip must equal vertex count-1-i of the reversed one, so
            // the whole order flips, which also swaps the + and - members of each pair.
            t_vertex reversed = VertexAt(piece->GetVisibleVertices(), count - 1 - i);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(reversed.position[k], forward[i].position[k], 1e-3) << "kind " << kind << ", vertex " << i;
        }
        // Only positions reverse; the first texture's u still starts at 0 at vertex 0.
        EXPECT_EQ(VertexAt(piece->GetVisibleVertices(), 0).texture1[0], 0.0f) << "textures still run from the start";
    }
}

// Curves and junctions get a collision box shrunk to 0.75 of the core strip's box on every axis,
// while straights and semaphores keep it whole. The pick box always matches the visible strip's
// box.
TEST(TrackGeometry, CollisionBoxOfCurvesAndJunctionsIsThreeQuartersOfTheCore)
{
    struct Case {
        t_track_params params;
        float scale;
    } cases[] = {
        {{TRACK_STRAIGHT, {100}}, 1.0f},
        {{TRACK_SEMAPHORE_STRAIGHT, {100}}, 1.0f},
        {{TRACK_CURVED, {200, 0.5}}, 0.75f},
        {{TRACK_SINGLE_POINT_RIGHT, {100, 0.5, 200}}, 0.75f},
    };
    for (const Case &c : cases) {
        CCatalogTrack entry("entry", c.params);
        std::unique_ptr<CBaseTrack> piece = Placed(&entry, 0.9);
        piece->BuildGeometry();
        t_obb core;
        t_obb visible;
        // Boxes fitted here with scale 1.0 are the reference the piece's own boxes are compared
        // against.
        BoxOfPoints(piece->GetCoreVertices(), VertexLayout.stride, piece->GetGeometrySize(), 1.0f, &core);
        BoxOfPoints(piece->GetVisibleVertices(), VertexLayout.stride, piece->GetGeometrySize(), 1.0f, &visible);
        const t_obb &collision = piece->GetCollisionBox();
        for (int j = 0; j < 3; ++j) {
            EXPECT_FLOAT_EQ(collision.extent[j], core.extent[j] * c.scale) << "kind " << c.params.kind;
            EXPECT_FLOAT_EQ(piece->GetPickBox().extent[j], visible.extent[j]);
            // Shrinking scales extents only; the fourth column of each row, compared exactly,
            // stays as in the core box.
            EXPECT_EQ(collision.row[j][3], core.row[j][3]) << "centre kept";
            // A level core strip is flat, so one extent can be zero; rows only have to be unit
            // length on axes with some extent.
            if (collision.extent[j] > 0.0f) {
                EXPECT_NEAR(std::sqrt(Dot3(collision.row[j], collision.row[j])), 1.0, 1e-5);
            }
        }
    }
}

// At heading 0 from (0,10,0) the 100-long straight runs along +x. The bounds must take in the
// visible strip's half-width of 43.05 in z and its drop of 1.0 to y 9, while the core strip sets
// the top at 10.
TEST(TrackGeometry, BoxesCoverTheVisibleStrip)
{
    std::unique_ptr<CCatalogTrack> entry(NewEntry(TRACK_STRAIGHT, 100));
    const float at[3] = {0, 10, 0};
    std::unique_ptr<CBaseTrack> piece = Placed(entry.get(), 0.0, at);
    piece->BuildGeometry();
    float boxMin[3];
    float boxMax[3];
    piece->GetBounds(boxMin, boxMax);
    const float expectedMin[3] = {0, 9, -43.05f};
    const float expectedMax[3] = {100, 10, 43.05f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(boxMin[k], expectedMin[k], 1e-4) << k;
        EXPECT_NEAR(boxMax[k], expectedMax[k], 1e-4) << k;
        // A one-route piece has a route box equal to the piece's bounds.
        EXPECT_EQ(piece->GetRouteGeometry(0).boxMin[k], boxMin[k]);
    }
}

// The far u depends on the catalog name as well as the length. Names 6107 and 6107_semaphore at
// lengths 50 and 71 end the first repeat at 0.25, while 6107 at 72 ends at 2.0 and 6108 at 50 at
// 1.0, like other straights.
TEST(TrackGeometry, Pieces6107EndTheirFirstTextureRepeatAtAQuarter)
{
    struct Case {
        const char *name;
        double length;
        float farU;
    } cases[] = {
        {"6107", 50, 0.25f}, {"6107_semaphore", 71, 0.25f}, {"6107", 72, 2.0f}, {"6108", 50, 1.0f},
    };
    for (const Case &c : cases) {
        t_track_params params = {TRACK_STRAIGHT, {c.length}};
        CCatalogTrack entry(c.name, params);
        std::unique_ptr<CBaseTrack> piece = Placed(&entry, 0.0);
        piece->BuildGeometry();
        // Vertices 2 and 3 are the far pair of a straight's four-vertex strip.
        EXPECT_EQ(VertexAt(piece->GetVisibleVertices(), 2).texture1[0], c.farU) << c.name << " " << c.length;
        EXPECT_EQ(VertexAt(piece->GetVisibleVertices(), 3).texture1[0], c.farU);
    }
}

// Normals are read from the core strip of a curve at heading 2.0; on level track each must point
// straight up, whatever the heading or the bend.
TEST(TrackGeometry, NormalsAreWrittenWhereTheLayoutHasThem)
{
    ScopedVertexLayout layout(VERTEX_POSITION | VERTEX_NORMAL | VERTEX_TEXTURE_1);
    std::unique_ptr<CCatalogTrack> entry(NewEntry(TRACK_CURVED, 200, 0.5));
    std::unique_ptr<CBaseTrack> piece = Placed(entry.get(), 2.0);
    piece->BuildGeometry();
    for (int i = 0; i < piece->GetGeometrySize(); ++i) {
        t_vertex v = VertexAt(piece->GetCoreVertices(), i);
        EXPECT_NEAR(v.normal[0], 0.0f, 1e-5);
        EXPECT_NEAR(v.normal[1], 1.0f, 1e-5) << "up on level track";
        EXPECT_NEAR(v.normal[2], 0.0f, 1e-5);
    }
}

// A radius-200 curve through 0.5 radians, placed at heading 0, is 100 long.
TEST(TrackGeometry, PointsAlongStraightAndCurvedRoutes)
{
    std::unique_ptr<CCatalogTrack> curve(NewEntry(TRACK_CURVED, 200, 0.5));
    std::unique_ptr<CBaseTrack> piece = Placed(curve.get(), 0.0);
    double point[3];
    piece->GetPointAt(0.0, point);
    EXPECT_NEAR(point[0], 0.0, 1e-9);
    piece->GetPointAt(100.0, point);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(point[k], piece->GetEnd(1)->position[k], 1e-3) << k;
    piece->GetPointAt(50.0, point);
    // Halfway, 50 along, the curve has turned 0.25 radians, so x is 200 sin 0.25 ≈ 49.48 and z is
    // -200(1 - cos 0.25) ≈ -6.22.
    EXPECT_NEAR(point[0], 200 * std::sin(0.25), 1e-4);
    EXPECT_NEAR(point[2], -200 * (1 - std::cos(0.25)), 1e-4) << "turning to -z";
    // Against the section the same call measures from the other end, so distance 0 lands on end 1.
    piece->SetSectionDir(-1);
    piece->GetPointAt(0.0, point);
    EXPECT_NEAR(point[0], piece->GetEnd(1)->position[0], 1e-3) << "from the section's side";
}

}  // namespace
