// The integrity tests on hand-corrupted records, and the point dump.

#include "tri_probe.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

std::string Line(int i, const std::string &fault)
{
    return "Triangle " + std::to_string(i) + fault;
}

// Four corners and one inside point. An ASSERT here leaves only this helper, so a failed build
// does not stop the calling test.
void BuildSquare(CTriangleProbe &tri)
{
    ASSERT_EQ(tri.Init(5, 0), 1);
    tri.Settings(0x63, 0, 0);
    for (auto p : {std::make_pair(0, 0), {10, 0}, {10, 10}, {0, 10}, {3, 6}})
        tri.AddPoint(p.first, p.second, 1.0);
    ASSERT_EQ(tri.Triangulate(), 1);
}

TEST(Integrity, EmptyAndSmallTriangulationsPass)
{
    CTriangleProbe tri;
    ASSERT_EQ(tri.Init(3, 0), 1);
    EXPECT_EQ(tri.TestIntegrityC(), 1);
    EXPECT_EQ(tri.TestIntegrityD(), 1);
    tri.AddPoint(0, 0, 1);
    tri.AddPoint(1, 0, 1);
    tri.AddPoint(0, 1, 1);
    ASSERT_EQ(tri.Triangulate(), 1);
    EXPECT_EQ(tri.TestIntegrityC(), 1);
    EXPECT_EQ(tri.TestIntegrityD(), 1);
    EXPECT_EQ(tri.Test(3, 4), 1);
}

// Each case puts one bad value in n[0] of a live triangle. Both tests must fail and report the
// missing border face. Only TestIntegrityC also reports indexing itself, and only for the case
// where the triangle names itself.
TEST(Integrity, CorruptNeighbourIsReportedWithoutBeingRead)
{
    CTriangleProbe tri;
    BuildSquare(tri);
    int t = tri.LiveTriangles().front();
    int other = tri.LiveTriangles().back();
    int freed = tri.m_triCount;  // beyond the records in use
    struct {
        const char *what;
        int neighbour;
        bool self;
    } cases[] = {
        {"a triangle that is not beside it", other, false},
        {"far out of range", 1 << 30, false},
        {"just past the records", freed, false},
        {"negative", -7, false},
        {"itself", t, true},
    };
    for (const auto &c : cases) {
        // Saved and restored per case, so each case starts from the valid mesh; the final check
        // confirms the restore.
        int saved = tri.m_tris[t].n[0];
        tri.m_tris[t].n[0] = c.neighbour;
        for (bool delaunay : {false, true}) {
            CDebugCapture capture;
            EXPECT_EQ(delaunay ? tri.TestIntegrityD() : tri.TestIntegrityC(), 0) << c.what;
            const std::string &text = capture.Text();
            EXPECT_NE(text.find(Line(t, " integrity error - border face not found\n")),
                      std::string::npos) << c.what << "\n" << text;
            bool self = text.find(Line(t, " integrity error - indexing itself\n")) !=
                        std::string::npos;
            EXPECT_EQ(self, c.self && !delaunay) << c.what;
        }
        tri.m_tris[t].n[0] = saved;
    }
    EXPECT_EQ(tri.TestIntegrityC(), 1);
}

TEST(Integrity, CollinearOrMissingVerticesAreInverted)
{
    CTriangleProbe tri;
    ASSERT_EQ(tri.Init(4, 0), 1);
    for (auto p : {std::make_pair(0, 0), {1, 0}, {2, 0}, {1, 5}})
        tri.AddPoint(p.first, p.second, 1.0);
    ASSERT_EQ(tri.Triangulate(), 1);
    int t = tri.LiveTriangles().front();
    CTriangle::t_tri saved = tri.m_tris[t];
    // Vertex 2 lies on the line through vertices 0 and 1, while -1 and 1 << 28 name no point; each
    // must be reported as inverted.
    for (int third : {2, -1, 1 << 28}) {
        tri.m_tris[t].v[0] = 0;
        tri.m_tris[t].v[1] = 1;
        tri.m_tris[t].v[2] = third;
        CDebugCapture capture;
        EXPECT_EQ(tri.TestIntegrityC(), 0);
        EXPECT_NE(capture.Text().find(Line(t, " inverted\n")), std::string::npos)
            << third << "\n" << capture.Text();
        // Cleared so that the Delaunay test's message is looked for in its own output.
        capture.Clear();
        EXPECT_EQ(tri.TestIntegrityD(), 0);
        EXPECT_NE(capture.Text().find(Line(t, " inverted\n")), std::string::npos);
    }
    tri.m_tris[t] = saved;
    EXPECT_EQ(tri.TestIntegrityC(), 1);
}

// Turns the side between t (side k) and its neighbour the other way, keeping the mesh
// consistent.
void Flip(CTriangleProbe &tri, int t, int k)
{
    auto &T = tri.m_tris;
    int u = T[t].n[k];
    // Flip treats n[k] as the triangle across the side from v[k] to v[k + 1], so p and q form the
    // shared side and r is t's far vertex.
    int p = T[t].v[k], q = T[t].v[(k + 1) % 3], r = T[t].v[(k + 2) % 3];
    int j = 0;
    while (T[u].v[j] != q)
        ++j;
    // j finds q in u; s, two places on, is u's vertex off the shared side.
    int s = T[u].v[(j + 2) % 3];
    // The four outer neighbours lie across q-r and r-p in t, and across p-s and s-q in u.
    int tqr = T[t].n[(k + 1) % 3], trp = T[t].n[(k + 2) % 3];
    int ups = T[u].n[(j + 1) % 3], usq = T[u].n[(j + 2) % 3];
    auto repoint = [&](int outer, int from, int to) {
        if (outer < 0)
            return;
        for (int &n : T[outer].n)
            if (n == from)
                n = to;
    };
    // t becomes (r, p, s), u becomes (s, q, r).
    T[t].v[0] = r, T[t].v[1] = p, T[t].v[2] = s;
    T[t].n[0] = trp, T[t].n[1] = ups, T[t].n[2] = u;
    T[u].v[0] = s, T[u].v[1] = q, T[u].v[2] = r;
    T[u].n[0] = usq, T[u].n[1] = tqr, T[u].n[2] = t;
    T[t].flags = T[u].flags = 0;
    // Only the triangles beyond p-s and q-r change owner; trp stays with t and usq with u, so
    // their back links are already right.
    repoint(ups, u, t);
    repoint(tqr, t, u);
    // p is no longer in u and q is no longer in t, so each point's tri must name a triangle that
    // still holds it.
    tri.m_points[p].tri = t;
    tri.m_points[q].tri = u;
}

TEST(Integrity, SideThatIsNotDelaunayIsReportedByTheDelaunayTestOnly)
{
    // A flat kite: the short diagonal 1-3 is the Delaunay one.
    CTriangleProbe tri;
    ASSERT_EQ(tri.Init(4, 0), 1);
    for (auto p : {std::make_pair(0, 0), {10, -1}, {20, 0}, {10, 1}})
        tri.AddPoint(p.first, p.second, 1.0);
    ASSERT_EQ(tri.Triangulate(), 1);
    int side = -1;
    int t = tri.TriangleWithSide(1, 3, side);
    ASSERT_GE(t, 0);
    Flip(tri, t, side);
    // After Flip, n[2] of t is u, the triangle across the new diagonal 0-2.
    int u = tri.m_tris[t].n[2];
    // Flip keeps the mesh consistent, so only the Delaunay test may object to the long diagonal.
    EXPECT_EQ(tri.TestIntegrityC(), 1);
    CDebugCapture capture;
    EXPECT_EQ(tri.TestIntegrityD(), 0);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Triangle delaunay error -> tris %d %d \n", t, u);
    EXPECT_NE(capture.Text().find(expected), std::string::npos) << capture.Text();
}

// With scale 0.5, point (3, 0) is written with x 1.5, and its weight of 0.75 is unchanged.
TEST(SaveConfig, WritesEveryPointInStoredUnits)
{
    TempFolder folder;
    CTriangleProbe tri;
    ASSERT_EQ(tri.Init(4, 0), 1);
    tri.SetScale(0.5);
    for (auto p : {std::make_pair(0, 0), {3, 0}, {3, 2}, {0, 2}})
        tri.AddPoint(p.first, p.second, 0.75);
    ASSERT_EQ(tri.Triangulate(), 1);
    std::string path = folder.PathOf("points.txt");
    ASSERT_EQ(tri.SaveConfig(path.data()), 1);
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "1: x:1.500000 y:0.000000 w:0.750000 ");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(lines[i].substr(0, 2), std::to_string(i) + ":");
    // No file named with .new after the path may remain after the write.
    EXPECT_FALSE(std::ifstream(path + ".new").good());

    std::string missing = folder.PathOf("no/such/folder/points.txt");
    EXPECT_EQ(tri.SaveConfig(missing.data()), 0);
}

}  // namespace
