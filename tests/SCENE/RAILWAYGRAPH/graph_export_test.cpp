/*
 * Tests how the graph sets the program-wide vertex layout, when setting it rebuilds the pieces'
 * visible vertices, and how BuildGeometry copies sections into one vertex array along with a run
 * list. The fixture's Build wraps BuildGeometry: it copies the returned array into a vector sized
 * by the count times the current stride, then frees the array. Vertex reads from that copy. Mark
 * writes a sentinel x into a piece's first visible vertex, and FirstX reads that x back, so a
 * later FirstX shows whether a rebuild happened in between.
 */
#include "SCENE/RAILWAYGRAPH/graph_test_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kSceneFlags = 0x408;  // position and first texture pair
// This matches the stride the layout table below gives flags 0x408, with texture1 at offset 12.
constexpr int32_t kSceneStride = 20;

// Every test sets the program-wide layout through the graph and gets the old one back.
class ExportTest : public GraphTest {
protected:
    // BuildGeometry into `vertices` and `runs`; answers the vertices written.
    int Build()
    {
        unsigned char *array = nullptr;
        int count = -1;
        // The run list is emptied first, so it holds only this build's runs.
        runs.delete_all();
        graph.BuildGeometry(&array, &count, &runs);
        // The byte size uses the global layout's stride, so it must be the layout BuildGeometry
        // wrote in; for example, 16 vertices at stride 20 copy 320 bytes.
        size_t bytes = static_cast<size_t>(count) * VertexLayout.stride;
        vertices.assign(array, array + bytes);
        // BuildGeometry hands over the array, and it is freed with delete[] once copied.
        delete[] array;
        return count;
    }

    // Byte address of a vertex in the copy, stepping by the current stride.
    const unsigned char *Vertex(int index) const { return vertices.data() + index * VertexLayout.stride; }
    float FirstX(CBaseTrack *piece) const
    {
        float position[3];
        ReadPosition(piece->GetVisibleVertices(), position);
        return position[0];
    }
    // Overwrites the first visible vertex's x, which only a rebuild restores.
    static void Mark(CBaseTrack *piece)
    {
        const float marked = 12345.0f;
        // The first four bytes are position x only where positionOffset is 0, which holds for both
        // layouts in which pieces are marked here.
        std::memcpy(const_cast<unsigned char *>(piece->GetVisibleVertices()), &marked, sizeof(marked));
    }

    ScopedVertexLayout m_savedLayout{kStartVertexFlags};
    std::vector<unsigned char> vertices;
    t_track_run_list runs;
};

TEST_F(ExportTest, TheLayoutOfTheFlagWordWithTheGivenStrideAndSegmentLength)
{
    // Each row gives the flags and stride passed in, then the offsets expected, with -1 where the
    // flag word has no such attribute.
    struct Case {
        uint32_t flags;
        int32_t stride;
        int32_t position, normal, texture1, texture2;
    } cases[] = {
        {0x408, 20, 0, -1, 12, -1},   {0x40A, 32, 0, 12, 24, -1},  {0xC08, 28, 0, -1, 12, 20},
        {0x81A, 48, 0, 28, -1, 40},   {0x7FF, 76, 0, 48, 68, -1},  {0x408, 24, 0, -1, 12, -1},
        {0x000, 0, -1, -1, -1, -1},
    };
    for (const Case &c : cases) {
        graph.SetVertexLayout(c.flags, c.stride, 60.0f);
        const t_vertex_layout &layout = VertexLayout;
        EXPECT_EQ(layout.flags, c.flags);
        // The stride is stored as given, not derived: 0x408 appears with both 20 and 24 and keeps
        // offsets 0 and 12 either way.
        EXPECT_EQ(layout.stride, c.stride) << "as given";
        EXPECT_EQ(layout.segmentLength, 60.0f);
        EXPECT_EQ(layout.positionOffset, c.position) << std::hex << c.flags;
        EXPECT_EQ(layout.normalOffset, c.normal) << std::hex << c.flags;
        EXPECT_EQ(layout.texture1Offset, c.texture1) << std::hex << c.flags;
        EXPECT_EQ(layout.texture2Offset, c.texture2) << std::hex << c.flags;
        // hasNormal follows whether a normal offset exists; for example, 0x40A has one at 12, so
        // it is true.
        EXPECT_EQ(layout.hasNormal, c.normal >= 0);
    }
}

TEST_F(ExportTest, OnlyAChangedOrInvalidatedLayoutRebuilds)
{
    graph.SetVertexLayout(kSceneFlags, kSceneStride, 40.0f);
    CBaseTrack *placed = Lay(m_curve.get(), 0, 0);
    struct Step {
        const char *what;
        bool invalidate;
        uint32_t flags;
        int32_t stride;
        float segmentLength;
        bool rebuilt;
    } steps[] = {
        {"the same values", false, kSceneFlags, kSceneStride, 40.0f, false},
        {"invalidated", true, kSceneFlags, kSceneStride, 40.0f, true},
        {"the same values again", false, kSceneFlags, kSceneStride, 40.0f, false},
        {"another segment length", false, kSceneFlags, kSceneStride, 100.0f, true},
        {"another stride", false, kSceneFlags, 24, 100.0f, true},
        {"other flags", false, 0x40A, 32, 100.0f, true},
    };
    for (const Step &s : steps) {
        // Marking before every step means each expectation sees only that step's effect: an x
        // still at 12345 means no rebuild.
        Mark(placed);
        // Invalidating makes even identical values rebuild, as the second step expects.
        if (s.invalidate)
            graph.InvalidateVertexLayout();
        graph.SetVertexLayout(s.flags, s.stride, s.segmentLength);
        EXPECT_EQ(FirstX(placed) != 12345.0f, s.rebuilt) << s.what;
    }
}

TEST_F(ExportTest, SectionsInOneArrayLowRunsFirstRemovedPiecesLeftOut)
{
    graph.SetVertexLayout(kSceneFlags, kSceneStride, 25.0f);
    // With no pieces, the build yields zero vertices and no runs.
    EXPECT_EQ(Build(), 0) << "an empty railway";
    EXPECT_TRUE(vertices.empty());
    EXPECT_EQ(runs.num(), 0);

    CBaseTrack *upper = Lay(m_curve.get(), 0, 0, 0.0, 305.0f);  // 5 steps: 12 vertices
    Row({m_straight.get(), m_straight.get()});                   // joined: 4 vertices
    // Laid at z 2000 and then removed in play, so its vertices must stay out of the array.
    CBaseTrack *removed = Lay(m_straight.get(), 0, 2000, 0.0, kTrackLevel, kPlainTrackMarker);
    t_graph_result result;
    ASSERT_EQ(graph.RemoveTrackInGame(removed, &result), 1);
    // The upper curve's section comes first in the graph's order, which is why its vertices start
    // the array.
    ASSERT_EQ(Sections().front()->GetFirstTrack(), upper) << "the upper section is copied first";

    EXPECT_EQ(Build(), 12 + 4);
    std::vector<t_track_run> list = Items(&runs);
    ASSERT_EQ(list.size(), 2u);
    // Runs come back lower level first: the joined straights' run starts at vertex 12 although
    // their vertices were copied after the curve's.
    struct Expected {
        int firstVertex;
        int vertexCount;
        bool upper;
    } expected[] = {{12, 4, false}, {0, 12, true}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list[i].firstVertex, expected[i].firstVertex) << i;
        EXPECT_EQ(list[i].vertexCount, expected[i].vertexCount) << i;
        // The box height tells the runs apart, since the curve lies at 305 and the straights at
        // track level.
        EXPECT_EQ(list[i].boxMax[1] >= 305.0f, expected[i].upper) << i;
    }
    // The first 12 vertices are the upper curve's own visible vertices, byte for byte.
    EXPECT_EQ(std::memcmp(Vertex(0), upper->GetVisibleVertices(), 12 * kSceneStride), 0);
}

// A piece taken out in play leaves the drawn railway, whatever the layout does after:
// only its twin laid in its place is drawn.
TEST_F(ExportTest, ARemovedPieceIsNotDrawnInAnyLayout)
{
    graph.SetVertexLayout(kSceneFlags, kSceneStride, 40.0f);
    CBaseTrack *removed = Lay(m_curve.get(), 0, 0);
    t_graph_result result;
    ASSERT_EQ(graph.RemoveTrackInGame(removed, &result), 1);
    ASSERT_EQ(Build(), 0);
    Lay(m_curve.get(), 0, 0);
    struct Step {
        uint32_t flags;
        int32_t stride;
        float segmentLength;
        int vertices;  // of one curve 100 long: 2 (trunc(100 / length + 1) + 1)
    } steps[] = {{kSceneFlags, kSceneStride, 40.0f, 8},
                 {kSceneFlags, kSceneStride, 100.0f, 6},
                 {kSceneFlags, kSceneStride, 40.0f, 8},
                 {0x40A, 32, 25.0f, 12}};
    for (const Step &s : steps) {
        graph.SetVertexLayout(s.flags, s.stride, s.segmentLength);
        // Only the twin is rebuilt each time; at length 40, trunc(100 / 40 + 1) = 3, plus 1,
        // doubled gives 8, and at length 25 it gives 2 × 6 = 12.
        EXPECT_EQ(Build(), s.vertices) << s.segmentLength;
    }
}

TEST_F(ExportTest, GeometryBuiltInAnotherLayoutIsAnAssertionFailure)
{
    graph.SetVertexLayout(kSceneFlags, kSceneStride, 40.0f);
    Lay(m_curve.get(), 0, 0);
    ScopedVertexLayout coarser(kSceneFlags, 100.0f);  // behind the graph's back
    unsigned char *array = nullptr;
    int count = 0;
    // The global layout no longer matches the one the graph built in, so the process exits with
    // 255 after the assertion message.
    EXPECT_EXIT(graph.BuildGeometry(&array, &count, &runs), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(ExportTest, DeleteByIdDeletesOnlyTheRemovedPiece)
{
    CBaseTrack *removed = Lay(m_straight.get(), 0, 0);
    int32_t id = removed->GetId();
    t_graph_result result;
    ASSERT_EQ(graph.RemoveTrackInGame(removed, &result), 1);
    const float position[3] = {0, kTrackLevel, 0};
    const float direction[3] = {1, 0, 0};
    const float side[3] = {0, 0, -1};
    // The new piece reuses the removed piece's id, so the id now names both a removed piece and a
    // live one.
    CBaseTrack *back = graph.CreateTrack(m_straight.get(), id, position, direction, side, -1, 0, 0.0);

    // id + 1 names no removed piece, so the removed list keeps its single entry.
    graph.DeleteById(id + 1);
    EXPECT_EQ(graph.GetRemovedTracks()->num(), 1) << "an absent id";
    // This drops only the removed list's entry; FindTrack still answers the live piece.
    graph.DeleteById(id);
    EXPECT_EQ(graph.GetRemovedTracks()->num(), 0);
    EXPECT_EQ(graph.FindTrack(id), back);
    EXPECT_EQ(Build(), 4) << "the piece back in place is drawn";
    ExpectGraphConsistent();
}

}  // namespace
