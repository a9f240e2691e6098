/*
 * Tests the three laid track kinds (bridge, tunnel and expandable), which are stretched between
 * two points instead of keeping a fixed catalog length. The table kLaid puts each kind's
 * constructor, placing call and length setter behind one set of callables, with the minimum length
 * each kind clamps to, so the shared tests can loop over all three. Later tests check how
 * re-laying a piece shifts the intervals of the section holding it. Others cover the bridge's
 * built mesh, its ray and box hits and its per-instance values, and the tunnel's portal matrices
 * and portal ray hits. The catalog entries are globals so the raw pointers handed to every piece
 * stay valid for the whole run.
 */
#include "COMMON/vector3.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/expandable_track.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/RAILWAYGRAPH/section_invariants.h"
#include "SCENE/RAILWAYGRAPH/track_test_support.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"
#include "platform/win/crt_rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using section_invariants::ExpectRailwayConsistent;

std::unique_ptr<CCatalogTrack> g_bridgeEntry(NewEntry(TRACK_BRIDGE_STRAIGHT));
std::unique_ptr<CCatalogTrack> g_tunnelEntry(NewEntry(TRACK_TUNNEL_STRAIGHT));
std::unique_ptr<CCatalogTrack> g_expandableEntry(NewEntry(TRACK_EXPANDABLE));

// One kind of laid piece, behind one interface for the tables.
struct t_laid {
    const char *what;
    // Builds a new piece from its kind's global catalog entry; the caller takes ownership and
    // wraps it in a unique_ptr.
    std::function<CBaseTrack *()> make;
    std::function<void(CBaseTrack *, const float *, const float *)> place;
    // Expandables take a float length, so the double is narrowed in that entry's setter.
    std::function<void(CBaseTrack *, double)> setLength;
    // The length each piece has when made, and the floor that both placing and SetLength clamp to:
    // 50 for bridges, 200 for tunnels, 20 for expandables.
    double minimum;
};

const t_laid kLaid[] = {
    {"bridge", [] { return new CBridgeTrack(g_bridgeEntry.get(), 1, kOrigin); },
     [](CBaseTrack *p, const float *a, const float *b) { static_cast<CBridgeTrack *>(p)->PlaceBetween(a, b); },
     [](CBaseTrack *p, double l) { static_cast<CBridgeTrack *>(p)->SetLength(l); }, 50.0},
    {"tunnel", [] { return new CTunnelTrack(g_tunnelEntry.get(), 1, kOrigin); },
     [](CBaseTrack *p, const float *a, const float *b) { static_cast<CTunnelTrack *>(p)->Place(a, b); },
     [](CBaseTrack *p, double l) { static_cast<CTunnelTrack *>(p)->SetLength(l); }, 200.0},
    {"expandable", [] { return new CExpandableTrack(g_expandableEntry.get(), 1, kOrigin); },
     [](CBaseTrack *p, const float *a, const float *b) { static_cast<CExpandableTrack *>(p)->Place(a, b); },
     [](CBaseTrack *p, double l) { static_cast<CExpandableTrack *>(p)->SetLength(static_cast<float>(l)); }, 20.0},
};

// Compares the three coordinates to within a thousandth, tagging each failure with the label and
// the axis index.
void ExpectPoint(const float actual[3], const float expected[3], const std::string &what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-3) << what << ", " << k;
}

TEST(LaidTrack, LayingBetweenTwoPoints)
{
    for (const t_laid &laid : kLaid) {
        SCOPED_TRACE(laid.what);
        std::unique_ptr<CBaseTrack> piece(laid.make());
        // A freshly made piece starts at exactly its kind's minimum length.
        EXPECT_EQ(piece->GetRouteLength(0), laid.minimum) << "at creation";

        const float a[3] = {10, 5, 20};
        const float far[3] = {10 + 300, 45, 20 + 400};  // 500 apart across, 40 higher
        laid.place(piece.get(), a, far);
        // The route length is the horizontal distance only: the run of (300, 400) gives 500, and
        // the 40 rise does not count.
        EXPECT_NEAR(piece->GetRouteLength(0), 500.0, 1e-9) << "the height is ignored";
        EXPECT_EQ(piece->GetRouteLength(2), piece->GetRouteLength(0)) << "every route";
        ExpectPoint(piece->GetEnd(0)->position, a, "end 0");
        ExpectPoint(piece->GetEnd(1)->position, far, "end 1 where it was laid");
        const float *d = piece->GetEnd(0)->direction;
        const float expectedDirection[3] = {300 / 502.0f, 40 / 502.0f, 400 / 502.0f};  // 502 = |(300, 40, 400)|
        ExpectPoint(d, expectedDirection, "end 0 looks at end 1");
        // The expected side is the direction turned a quarter about the vertical with y set to
        // zero, so it lies level.
        const float side0[3] = {d[2], 0, -d[0]};
        ExpectPoint(piece->GetEnd(0)->side, side0, "level side");
        const float back[3] = {-d[0], -d[1], -d[2]};
        ExpectPoint(piece->GetEnd(1)->direction, back, "end 1 looks back");

        // (0.6, 0.8) is the unit horizontal direction of (300, 400), so this point lies on the
        // same line but only 5 away, below every kind's minimum.
        const float near[3] = {10 + 0.6f * 5, 5, 20 + 0.8f * 5};  // 5 apart
        laid.place(piece.get(), a, near);
        EXPECT_EQ(piece->GetRouteLength(0), laid.minimum);
        // Clamping pushes end 1 out along that line; for a bridge 50 × (0.6, 0.8) added to (10,
        // 20) lands at (40, 5, 60).
        const float raised[3] = {static_cast<float>(10 + 0.6 * laid.minimum), 5,
                                 static_cast<float>(20 + 0.8 * laid.minimum)};
        ExpectPoint(piece->GetEnd(1)->position, raised, "end 1 at the minimum along the line");

        laid.setLength(piece.get(), 1.0);
        EXPECT_EQ(piece->GetRouteLength(0), laid.minimum) << "SetLength clamps too";
    }
}

TEST(LaidTrack, TheEdgeCasesOfEachKind)
{
    CBridgeTrack bridge(g_bridgeEntry.get(), 1, kOrigin);
    const float a[3] = {0, 0, 0};
    const float b[3] = {30, 0, 0};
    bridge.PlaceBetween(a, b);
    const float fifty[3] = {50, 0, 0};
    ExpectPoint(bridge.GetEnd(1)->position, fifty, "30 apart makes 50");
    // The horizontal distance here is already 100, above the bridge minimum, so the length is 100
    // and end 1 keeps its height of 40 instead of being moved.
    const float sloped[3] = {100, 40, 0};
    bridge.PlaceBetween(a, sloped);
    EXPECT_EQ(bridge.GetLength(), 100.0);
    ExpectPoint(bridge.GetEnd(1)->position, sloped, "end 1 stays at the higher point");

    CExpandableTrack expandable(g_expandableEntry.get(), 1, kOrigin);
    // 12 is below the expandable minimum of 20, so end 1 is pushed out to z = 20.
    const float twelve[3] = {0, 0, 12};
    expandable.Place(a, twelve);
    EXPECT_EQ(expandable.GetLength(), 20.0f);
    const float twenty[3] = {0, 0, 20};
    ExpectPoint(expandable.GetEnd(1)->position, twenty, "expandable");

    CTunnelTrack tunnel(g_tunnelEntry.get(), 1, kOrigin);
    const float oneFifty[3] = {150, 0, 0};
    // A tunnel laid 150 along x is clamped to 200, and GetEndPoints reports that as its second
    // point.
    tunnel.Place(a, oneFifty);
    EXPECT_EQ(tunnel.GetLength(), 200.0);
    float first[3];
    float second[3];
    tunnel.GetEndPoints(first, second);
    const float twoHundred[3] = {200, 0, 0};
    ExpectPoint(second, twoHundred, "tunnel");
}

// A laid piece first or last in a section of three, with a train on the middle piece:
// the intervals after a first piece move by the change, a last piece's interval grows.
TEST(LaidTrack, TheSectionsIntervalsFollowTheLength)
{
    std::unique_ptr<CCatalogTrack> straight(NewEntry(TRACK_STRAIGHT, 100));
    std::unique_ptr<CCatalogTrain> locomotive(NewLocomotiveEntry());
    for (const t_laid &laid : kLaid) {
        for (bool first : {true, false}) {
            SCOPED_TRACE(std::string(laid.what) + (first ? ", first" : ", last"));
            CTrain train(nullptr, locomotive.get(), 1);
            std::unique_ptr<CBaseTrack> special(laid.make());
            CBaseTrack left(straight.get(), 2, kOrigin);
            CBaseTrack middle(straight.get(), 3, kOrigin);
            // Every piece is first laid at its minimum, so before re-laying the section spans 200
            // plus that minimum.
            double length = laid.minimum;
            // special, left, middle along +x; or left, middle, special.
            float x = 0;
            std::vector<CBaseTrack *> order = first ? std::vector<CBaseTrack *>{special.get(), &left, &middle}
                                                    : std::vector<CBaseTrack *>{&left, &middle, special.get()};
            for (CBaseTrack *piece : order) {
                const float at[3] = {x, 0, 0};
                piece->PlaceEndZero(at, kAlong, kSide);
                // Applied on every pass so the special piece already has its starting length
                // whenever its route length is added to x.
                laid.setLength(special.get(), length);
                // Each next piece starts where the previous one ended, giving one straight line
                // along +x.
                x += static_cast<float>(piece->GetRouteLength(0));
            }
            order[0]->Connect(1, order[1], 0, nullptr);
            order[1]->Connect(1, order[2], 0, nullptr);
            CTrackSection section;
            for (CBaseTrack *piece : order)
                section.AddTrack(piece);
            // Interval bounds are in thousandths: a first bridge gives a total of 250000, a middle
            // start of 150000 and the train from 150000 to 210000; a last piece gives a middle
            // start of 100000.
            int32_t total = static_cast<int32_t>((200 + length) * 1000);
            int32_t middleStart = first ? static_cast<int32_t>((100 + length) * 1000) : 100000;
            ReplaceIntervals(&section, {{0, middleStart, nullptr, 0},
                                        {middleStart, middleStart + 60000, &train, 1},
                                        {middleStart + 60000, total, nullptr, 0}});

            const float *start = special->GetEnd(0)->position;
            // Re-laying 35.5 beyond the current length grows the special piece by 35500
            // thousandths, the value used as change below.
            const float target[3] = {start[0] + static_cast<float>(length) + 35.5f, 0, 0};
            const float from[3] = {start[0], start[1], start[2]};
            laid.place(special.get(), from, target);
            int32_t change = 35500;
            std::vector<t_section_interval *> intervals = Items(section.GetIntervals());
            ASSERT_EQ(intervals.size(), 3u);
            int32_t shift = first ? change : 0;
            EXPECT_EQ(intervals[0]->end, middleStart + shift);
            EXPECT_EQ(intervals[1]->start, middleStart + shift) << "the train moves with the far track";
            EXPECT_EQ(intervals[1]->end, middleStart + 60000 + shift);
            EXPECT_EQ(intervals[2]->end, total + change);
            ExpectRailwayConsistent({&section}, {&train});
            // Leaves a single empty interval over the grown section, so no interval refers to the
            // train any more.
            ReplaceIntervals(&section, {{0, total + change, nullptr, 0}});
        }
    }
}

// Counted as the section counts each piece, trunc(length x 1000), the intervals never
// drift from the pieces by a thousandth.
TEST(LaidTrack, FractionalLengthsKeepTheIntervalsExact)
{
    CExpandableTrack piece(g_expandableEntry.get(), 1, kOrigin);
    piece.PlaceEndZero(kOrigin, kAlong, kSide);
    CTrackSection section;
    section.AddTrack(&piece);
    // Lengths with fractional thousandths, e.g. 20.0007 counting as 20000, plus one exactly at the
    // minimum, each re-laid on the same piece.
    for (float length : {20.0007f, 30.0002f, 44.4449f, 20.0f, 61.0001f}) {
        const float to[3] = {length, 0, 0};
        piece.Place(kOrigin, to);
        ExpectRailwayConsistent({&section});
    }
}

TEST(BridgeTrack, TheBodyHasFivePartsOfFixedSize)
{
    // This layout sets the stride and normal offset used below to read positions and normals back
    // out of the vertex data.
    ScopedVertexLayout layout(VERTEX_POSITION | VERTEX_NORMAL | VERTEX_TEXTURE_1);
    CBridgeTrack bridge(g_bridgeEntry.get(), 1, kOrigin);
    const float a[3] = {0, 10, 0};
    const float b[3] = {80, 10, 60};
    bridge.PlaceBetween(a, b);
    bridge.Rebuild();
    EXPECT_GT(bridge.GetGeometrySize(), 0) << "the track strips too";
    // Expected per-part counts; each part's index count is a multiple of three, one triangle per
    // step of the loop.
    const int vertices[5] = {28, 28, 12, 20, 24};
    const int indices[5] = {42, 42, 18, 24, 36};
    for (int part = 0; part < CBridgeTrack::kPartCount; ++part) {
        SCOPED_TRACE("part " + std::to_string(part));
        ASSERT_EQ(bridge.GetPartVertexCount(part), vertices[part]);
        ASSERT_EQ(bridge.GetPartIndexCount(part), indices[part]);
        const unsigned char *data = bridge.GetPartVertices(part);
        const uint16_t *index = bridge.GetPartIndices(part);
        // The cross product of each triangle's two edges must point the same way as the normal
        // stored at its first corner, i.e. the corners run counter-clockwise seen from the
        // normal's side.
        for (int i = 0; i < indices[part]; i += 3) {
            float p[3][3];
            float normal[3];
            for (int c = 0; c < 3; ++c) {
                // Each index is bounds-checked before it is used; positions are read from the
                // start of each vertex's stride.
                ASSERT_LT(index[i + c], vertices[part]);
                std::memcpy(p[c], data + index[i + c] * VertexLayout.stride, sizeof(p[c]));
            }
            std::memcpy(normal, data + index[i] * VertexLayout.stride + VertexLayout.normalOffset, sizeof(normal));
            float e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
            float e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
            float turn[3];
            Cross3(turn, e1, e2);
            EXPECT_GT(Dot3(turn, normal), 0.0f) << "triangle " << i / 3 << " wound towards its normal";
        }
    }
    // The deck comes first: 5 below the ends, 43.05 either side.
    float deck[3];
    std::memcpy(deck, bridge.GetPartVertices(0), sizeof(deck));
    EXPECT_NEAR(deck[1], 5.0f, 1e-4);
    float boxMin[3];
    float boxMax[3];
    bridge.GetBodyBounds(boxMin, boxMax);
    EXPECT_NEAR(boxMax[1], 20.0f, 1e-4) << "walls 10 above the ends";
    EXPECT_NEAR(boxMin[1], -30.0f, 1e-4) << "40 below";

    // With a layout built from no vertex flags, RebuildBridge returns 0 and keeps the parts from
    // the earlier build.
    VertexLayout = MakeVertexLayout(0, 25.0f);
    EXPECT_EQ(bridge.RebuildBridge(), 0);
    EXPECT_EQ(bridge.GetPartVertexCount(0), 28) << "left as it was";
}

// A bridge along x from (0, 10, 0) to (100, 10, 0): the deck top at 5.
class BridgeRayTest : public ::testing::Test {
protected:
    // Built in the constructor so each test gets a fresh bridge that has already been rebuilt.
    BridgeRayTest()
    {
        const float a[3] = {0, 10, 0};
        const float b[3] = {100, 10, 0};
        bridge.PlaceBetween(a, b);
        bridge.Rebuild();
    }
    CBridgeTrack bridge{g_bridgeEntry.get(), 1, kOrigin};
};

TEST_F(BridgeRayTest, RayHitAnswersTheFirstTriangleInPartOrder)
{
    float t = -1;
    const float above[3] = {50, 100, 0};
    const float down[3] = {50, 0, 0};
    // t is a fraction of the segment: 0.95 of the drop from y 100 to 0 lands at y 5, the deck top.
    ASSERT_EQ(bridge.RayHit(above, down, &t), 1);
    EXPECT_NEAR(t, 0.95f, 1e-5) << "onto the deck top";

    // From below the deck's underside (part 1) is nearer, but the deck top (part 0)
    // comes first and is hit from its back side.
    const float below[3] = {50, -100, 0};
    const float up[3] = {50, 100, 0};
    ASSERT_EQ(bridge.RayHit(below, up, &t), 1);
    // 0.525 of the climb from y -100 to 100 is again y 5, the deck top, not the nearer underside.
    EXPECT_NEAR(t, 0.525f, 1e-5);
}

TEST_F(BridgeRayTest, RaysOutsideASlabOrPointingAwayMiss)
{
    float t = -1;
    // Each ray fails a different way: above the top at 20, beyond the half-width of 43.05, heading
    // up away from the body, or past the x = 100 end.
    struct Case {
        const char *what;
        float origin[3];
        float end[3];
    } cases[] = {
        {"parallel to x above the body", {-50, 30, 0}, {150, 30, 0}},
        {"parallel to x beside it", {-50, 0, 60}, {150, 0, 60}},
        {"pointing away", {50, 100, 0}, {50, 200, 0}},
        {"passing by", {150, 100, 0}, {150, -100, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bridge.RayHit(c.origin, c.end, &t), 0) << c.what;
    // Every miss leaves t as it was.
    EXPECT_EQ(t, -1.0f);

    float hit[3];
    const float centre[3] = {50, 10, 0};
    const float end[3] = {50, 20, 0};
    // Starting on the centre line inside the body box, the segment meets the box's top face at y
    // 20.
    ASSERT_EQ(bridge.HitBodyBox(centre, end, hit), 1);
    EXPECT_NEAR(hit[1], 20.0f, 1e-4) << "the body's top";
    const float awayCentre[3] = {50, 200, 0};
    const float awayEnd[3] = {50, 210, 0};
    EXPECT_EQ(bridge.HitBodyBox(awayCentre, awayEnd, hit), 0);
}

TEST(BridgeTrack, LifetimeFollowsTheMarkerType)
{
    CBridgeTrack bridge(g_bridgeEntry.get(), 1, kOrigin);
    // The table gives a lifetime of (type + 1) mod 6 for each type from -1 to 11, e.g. type 5
    // gives 0 and type 10 gives 5.
    const int expected[13] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0};  // types -1 to 11
    for (int32_t type = -1; type <= 11; ++type) {
        bridge.SetMarkerType(type);
        EXPECT_EQ(bridge.GetLifetime(), expected[type + 1]) << "type " << type;
    }
}

TEST(BridgeTrack, SwayPhasesComeFromTheProgramsGeneratorWithinZeroToThree)
{
    // Reseeding with 7 and drawing once records the value the next bridge, built after the same
    // reseed, should scale into its phase.
    platform::CrtSrand(7);
    int first = platform::CrtRand();
    platform::CrtSrand(7);
    CBridgeTrack bridge(g_bridgeEntry.get(), 1, kOrigin);
    // The phase is the draw divided by 32767 and multiplied by 3, so it spans 0 to 3.
    EXPECT_FLOAT_EQ(bridge.GetSwayPhase(), first / 32767.0f * 3.0f);
    float lowest = 3.0f;
    float highest = 0.0f;
    // 500 draws are expected to come within 0.1 of both ends of that range.
    for (int i = 0; i < 500; ++i) {
        CBridgeTrack another(g_bridgeEntry.get(), 1, kOrigin);
        lowest = std::fmin(lowest, another.GetSwayPhase());
        highest = std::fmax(highest, another.GetSwayPhase());
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 3.0f);
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 2.9f);
}

TEST(TunnelTrack, TheExitMatrixIsEndOneLookingBack)
{
    CTunnelTrack tunnel(g_tunnelEntry.get(), 1, kOrigin);
    const float at[3] = {10, 10, -20};
    const float direction[3] = {0.6f, 0, 0.8f};
    const float side[3] = {0.8f, 0, -0.6f};
    tunnel.PlaceEndZero(at, direction, side);
    // 250 is above the tunnel minimum of 200, so end 1 lies 250 along (0.6, 0, 0.8) from the
    // placed end.
    tunnel.SetLength(250.0);
    float entry[4][4];
    float exit[4][4];
    tunnel.GetEntryMatrix(entry);
    tunnel.GetExitMatrix(exit);
    // The exit matrix negates the first and third columns of the entry matrix, keeps the second,
    // and takes end 1's position as its translation, so it is the entry turned to face back.
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(exit[k][0], -entry[k][0]) << k;
        EXPECT_FLOAT_EQ(exit[k][1], entry[k][1]);
        EXPECT_FLOAT_EQ(exit[k][2], -entry[k][2]);
        EXPECT_NEAR(exit[k][3], tunnel.GetEnd(1)->position[k], 1e-3) << "at end 1";
    }
    // A new tunnel's state is 0, and SetState stores the value as given.
    EXPECT_EQ(tunnel.GetState(), 0);
    tunnel.SetState(3);
    EXPECT_EQ(tunnel.GetState(), 3);
}

TEST(TunnelTrack, RayHitAnswersTheNearerPortal)
{
    std::vector<std::string> log;
    CRecordingModel entry(&log, "entry");
    CRecordingModel exit(&log, "exit");
    CTunnelTrack tunnel(g_tunnelEntry.get(), 1, kOrigin);
    const float start[3] = {0, 0, 0};
    const float end[3] = {100, 0, 0};
    float distance = -1;
    EXPECT_EQ(tunnel.RayHit(start, end, &distance), 0) << "no portals";

    tunnel.SetPortals(&entry, &exit);
    EXPECT_EQ(tunnel.RayHit(start, end, &distance), 0) << "neither hit";
    EXPECT_EQ(distance, -1.0f);

    // The recording models answer with the hit count and point the test sets; distance is measured
    // from the start to that point, here a 30-40-50 triangle.
    entry.hits = 1;
    const float entryHit[3] = {30, 40, 0};  // 50 from the start
    std::memcpy(entry.hitPoint, entryHit, sizeof(entryHit));
    ASSERT_EQ(tunnel.RayHit(start, end, &distance), 1);
    EXPECT_FLOAT_EQ(distance, 50.0f);

    exit.hits = 1;
    const float exitHit[3] = {20, 0, 0};
    std::memcpy(exit.hitPoint, exitHit, sizeof(exitHit));
    ASSERT_EQ(tunnel.RayHit(start, end, &distance), 1);
    EXPECT_FLOAT_EQ(distance, 20.0f) << "the nearer of the two";
    // The exit portal is the last one queried, as the log's final entry shows.
    EXPECT_EQ(log.back(), "exit.HitSegment(0)");

    // A null entry portal is skipped, and the exit portal alone still answers.
    tunnel.SetPortals(nullptr, &exit);
    ASSERT_EQ(tunnel.RayHit(start, end, &distance), 1);
    EXPECT_FLOAT_EQ(distance, 20.0f);
    tunnel.SetPortals(nullptr, nullptr);
}

}  // namespace
