/*
 * These tests check how CopyGeometry packs the pieces of sections into drawing runs inside one
 * shared vertex array. The fixture sizes the array from each section's GetVertexCount, copies the
 * sections one after another at a running base, and collects their runs. The tests then check
 * which pieces merge into one run (consecutive straights, a curve after a straight) and which keep
 * a run apart (valid markers, pieces beside a junction). They also check the order the runs come
 * out in, with upper-level runs at the back and the rest reversed. Finally, a point must give one
 * run per route, with only its current route active.
 */
#include "SCENE/RAILWAYGRAPH/catalog_test_support.h"
#include "SCENE/RAILWAYGRAPH/section_test_fixture.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class SectionGeometryTest : public SectionTest {
protected:
    // Copies the sections' geometry, one after another, into one array; answers the
    // runs and checks that each section's count is what it wrote and GetVertexCount
    // allowed for.
    std::vector<t_track_run> Copy(const std::vector<CTrackSection *> &sections)
    {
        // The sum of GetVertexCount is an upper bound, since merged straights write fewer vertices
        // than they count. The zero-filled buffer is sized to it, and EXPECT_LE checks that the
        // writes stayed inside it.
        int total = 0;
        for (CTrackSection *section : sections)
            total += section->GetVertexCount();
        m_vertices.assign(static_cast<size_t>(total) * VertexLayout.stride, 0);
        t_track_run_list runs;
        int base = 0;
        for (CTrackSection *section : sections) {
            // Starting at -1 means a call that never sets the count moves the base backwards, so
            // the vertex totals the tests expect would not match.
            int count = -1;
            section->CopyGeometry(m_vertices.data(), base, &runs, &count);
            // Each section's vertices follow the previous section's, so a run's firstVertex is an
            // index into the whole shared array.
            base += count;
        }
        m_written = base;
        EXPECT_LE(m_written, total);
        return Items(&runs);
    }

    // Reads the first three floats of a vertex record as its position and returns x. memcpy reads
    // them from the byte buffer without relying on its alignment.
    float X(int vertex)
    {
        float position[3];
        std::memcpy(position, m_vertices.data() + static_cast<size_t>(vertex) * VertexLayout.stride,
                    sizeof(position));
        return position[0];
    }

    std::vector<unsigned char> m_vertices;
    int m_written = 0;
};

// Pieces of 100, 50 (reversed) and 100 merge into one run of 4 vertices. The far pair moves to x =
// 100 + 50 + 100 = 250, and the run keeps the first piece's route-0 geometry record.
TEST_F(SectionGeometryTest, ConsecutiveStraightsShareOneRunOfFourVertices)
{
    std::vector<CBaseTrack *> pieces;
    CTrackSection *section = Chain({{m_long.get(), false}, {m_short.get(), true}, {m_long.get(), false}}, &pieces);
    std::vector<t_track_run> runs = Copy({section});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].firstVertex, 0);
    EXPECT_EQ(runs[0].vertexCount, 4);
    EXPECT_EQ(m_written, 4) << "the out count is the vertices written";
    EXPECT_EQ(runs[0].geometry, &pieces[0]->GetRouteGeometry(0));
    EXPECT_NEAR(X(0), 0.0f, 1e-4);
    EXPECT_NEAR(X(2), 250.0f, 1e-3) << "the far pair moved to the last piece's far end";
    EXPECT_NEAR(X(3), 250.0f, 1e-3);
    EXPECT_NEAR(runs[0].boxMax[0], 250.0f, 1e-3) << "the box grew over the joined pieces";
    EXPECT_EQ(runs[0].multiRoute, 0);
    EXPECT_EQ(runs[0].geometry->active, 0);
}

// The plain marker on piece 1 gives that piece a run of its own. Marker type 1 on piece 3 is
// ignored, so piece 3 joins piece 2's run, whose box reaches 4 × 100 = 400. That makes three runs
// of 4 vertices each, 12 in all.
TEST_F(SectionGeometryTest, AValidMarkerKeepsItsPieceApart)
{
    std::vector<CBaseTrack *> pieces;
    CTrackSection *section =
        Chain({{m_long.get(), false}, {m_long.get(), false}, {m_long.get(), false}, {m_long.get(), false}}, &pieces);
    pieces[1]->SetMarkerType(kPlainTrackMarker);
    pieces[3]->SetMarkerType(1);  // not one the game handles
    std::vector<t_track_run> runs = Copy({section});
    ASSERT_EQ(runs.size(), 3u);
    // Runs below the upper level go to the front, so they come out reversed.
    EXPECT_EQ(runs[2].firstVertex, 0);
    EXPECT_EQ(runs[2].vertexCount, 4);
    EXPECT_EQ(runs[2].marker, 0);
    EXPECT_EQ(runs[1].firstVertex, 4);
    EXPECT_EQ(runs[1].marker, 1);
    EXPECT_EQ(runs[0].firstVertex, 8);
    EXPECT_EQ(runs[0].vertexCount, 4);
    EXPECT_NEAR(runs[0].boxMax[0], 400.0f, 1e-3) << "the third piece took in the fourth";
    EXPECT_EQ(m_written, 12);
}

// The curve adds its 12 vertices to the straight's 4 in one run of 16. The run's minimum z equals
// the curve's own, which shows the run's box is the union of both pieces' boxes.
TEST_F(SectionGeometryTest, ACurveJoinsTheRunBeforeIt)
{
    std::unique_ptr<CCatalogTrack> curve(NewEntry(TRACK_CURVED, 200, 0.5));
    CBaseTrack *straight = Piece(m_long.get(), 0, false);
    CBaseTrack *bend = Piece(curve.get(), 100, false);
    straight->Connect(1, bend, 0, nullptr);
    CTrackSection *section = NewSection();
    section->AddTrack(straight);
    section->AddTrack(bend);
    std::vector<t_track_run> runs = Copy({section});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].vertexCount, 4 + 12);
    EXPECT_EQ(m_written, 16);
    float bendMin[3];
    float bendMax[3];
    bend->GetBounds(bendMin, bendMax);
    EXPECT_EQ(runs[0].boxMin[2], bendMin[2]) << "boxes united";
}

// One-piece sections at heights 0, 305 and 10 are copied in that order, so their runs start at
// vertices 0, 4 and 8. The run at 305 is put last, and the two low runs come out reversed, with 10
// first.
TEST_F(SectionGeometryTest, RunsOnTheUpperLevelGoToTheBack)
{
    const float along[3] = {1, 0, 0};
    const float side[3] = {0, 0, -1};
    std::vector<CTrackSection *> sections;
    for (float height : {0.0f, 305.0f, 10.0f}) {
        CBaseTrack *piece = Piece(m_long.get(), 0, false);
        const float at[3] = {0, height, 0};
        piece->PlaceEndZero(at, along, side);
        sections.push_back(NewSection());
        sections.back()->AddTrack(piece);
    }
    std::vector<t_track_run> runs = Copy(sections);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].firstVertex, 8) << "the last low run at the front";
    EXPECT_EQ(runs[1].firstVertex, 0);
    EXPECT_EQ(runs[2].firstVertex, 4) << "the run whose top is 305 at the back";
}

// A straight beside a point's branch keeps a run of its own with join word 1; so does
// one beside a crossing (four ends). Met at its end 0, a point is no boundary.
TEST_F(SectionGeometryTest, PiecesBesideAJunctionKeepRunsOfTheirOwn)
{
    std::unique_ptr<CCatalogTrack> point(NewEntry(TRACK_SINGLE_POINT_LEFT, 100, 0.5, 200));
    // The last of three straights meets the point at the given end. Ends 1 and 2 make that
    // straight a boundary piece with a run of its own and join 1, which adds a second run of 4
    // vertices for 8 in all. End 0 leaves one merged run of 4.
    struct Case {
        const char *what;
        int pointEnd;
        int boundary;
    } cases[] = {{"branch end", 2, 1}, {"straight end", 1, 1}, {"end 0", 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CBaseTrack *> pieces;
        CTrackSection *section = Chain({{m_long.get(), false}, {m_long.get(), false}, {m_long.get(), false}}, &pieces);
        CBaseTrack *junction = Piece(point.get(), -300, false);
        pieces[2]->Connect(1, junction, c.pointEnd, nullptr);
        EXPECT_EQ(section->IsBoundaryPiece(pieces[2]), c.boundary);
        EXPECT_EQ(section->IsBoundaryPiece(pieces[1]), 0) << "not an outer piece";
        std::vector<t_track_run> runs = Copy({section});
        ASSERT_EQ(runs.size(), c.boundary ? 2u : 1u);
        EXPECT_EQ(runs[0].join, c.boundary) << "the boundary run";
        EXPECT_EQ(runs[0].vertexCount, 4);
        EXPECT_EQ(m_written, c.boundary ? 8 : 4);
    }
}

// A three-way point set to route 1 gives three runs. Each run, and each run's geometry record, is
// marked multiRoute, and exactly one geometry is active. Because the runs come out reversed, route
// 1 sits at index 1.
TEST_F(SectionGeometryTest, APointHandsOutARunPerRouteWithItsCurrentRouteActive)
{
    std::unique_ptr<CCatalogTrack> point(NewEntry(TRACK_THREE_WAY_POINT, 100, 0.5, 200, 0.5, 200));
    std::vector<CBaseTrack *> pieces;
    CTrackSection *section = Chain({{point.get(), false}}, &pieces);
    section->SetRoute(1);
    std::vector<t_track_run> runs = Copy({section});
    ASSERT_EQ(runs.size(), 3u);
    int active = 0;
    for (const t_track_run &run : runs) {
        EXPECT_EQ(run.multiRoute, 1);
        active += run.geometry->active;
        EXPECT_EQ(run.geometry->multiRoute, 1) << "the piece's records learn it too";
    }
    EXPECT_EQ(active, 1);
    EXPECT_EQ(runs[1].geometry->active, 1) << "route 1, the middle of the reversed runs";
    EXPECT_EQ(m_written, section->GetVertexCount());
}

}  // namespace
