// Seeded random inputs, each checked against the invariants of a constrained
// triangulation with the engine's own tests switched on (options 0x63).

#include "tri_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace {

// The options every property run uses, with the engine's own checks switched on.
constexpr int kChecked = 0x63;
// The stored coordinate resolution, five decimals at scale 1, matching AddPoint's rounding.
constexpr double kGridStep = 0.00001;

// Holds one random case for both the engine and the independent checks; point numbers are indices
// into x and y.
struct t_input {
    std::vector<double> x, y;
    struct t_edge_in {
        int a, b, group;
    };
    std::vector<t_edge_in> edges;
    std::vector<std::vector<int>> polygons;  // point numbers, counter-clockwise

    // Returns the new point's index, which is then used as an edge end or a polygon corner.
    int Add(double px, double py)
    {
        x.push_back(px);
        y.push_back(py);
        return static_cast<int>(x.size()) - 1;
    }
};

enum class PointSet { Uniform, GridAligned, Duplicates, Spread };

const char *Name(PointSet set)
{
    switch (set) {
    case PointSet::Uniform: return "uniform";
    case PointSet::GridAligned: return "grid-aligned";
    case PointSet::Duplicates: return "duplicates";
    case PointSet::Spread: return "spread";
    }
    return "";
}

// The half-width of the square the set fills.
double Extent(PointSet set)
{
    // The lattice half-width of 12 matches the lattice draw of -12 to 12. The spread set tests
    // large coordinates that stay well inside the grid's bound.
    return set == PointSet::Spread ? 7000.0 : set == PointSet::GridAligned ? 12.0 : 100.0;
}

t_input MakePoints(PointSet set, int n, std::mt19937 &rng)
{
    t_input in;
    double extent = Extent(set);
    std::uniform_real_distribution<double> coord(-extent, extent);
    std::uniform_int_distribution<int> lattice(-12, 12);
    // Plus or minus 0.000004 is under half a grid step of 0.000005, so a jittered copy of a grid
    // point rounds back onto it.
    std::uniform_real_distribution<double> jitter(-0.000004, 0.000004);
    for (int i = 0; i < n; ++i) {
        switch (set) {
        case PointSet::GridAligned:
            in.Add(lattice(rng), lattice(rng));
            break;
        case PointSet::Duplicates:
            // On the grid, and every third point again a hair beside an earlier one
            // (never beside a copy, so that the copy rounds onto it).
            if (i % 3 == 2) {
                // j = 3k never exceeds i - 2 (for i = 5, j is 0 or 3). Indices divisible by 3
                // never hold jittered copies, so j always names an original grid point.
                int j = 3 * std::uniform_int_distribution<int>(0, i / 3)(rng);
                in.Add(in.x[j] + jitter(rng), in.y[j] + jitter(rng));
            } else {
                // Rounding to the grid here makes the later jittered copy round exactly onto this
                // point.
                in.Add(std::round(coord(rng) * 1e5) / 1e5, std::round(coord(rng) * 1e5) / 1e5);
            }
            break;
        default:
            in.Add(coord(rng), coord(rng));
            break;
        }
    }
    return in;
}

// Star-shaped polygons, one in each of some cells of a 4 x 4 grid over the set, so that
// no two meet; each its own group. Lattice sets get lattice corners.
void AddPolygons(t_input &in, PointSet set, std::mt19937 &rng)
{
    double extent = Extent(set);
    // For an extent of 100 each cell is 50 wide.
    double cell = 2 * extent / 4;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int group = 1;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (unit(rng) < 0.4)
                continue;
            double cx = -extent + (col + 0.5) * cell, cy = -extent + (row + 0.5) * cell;
            // Between 3 and 8 corners.
            int corners = 3 + static_cast<int>(unit(rng) * 6);
            std::vector<double> angles;
            for (int k = 0; k < corners; ++k)
                angles.push_back((k + 0.2 + 0.6 * unit(rng)) * 2 * M_PI / corners);
            std::vector<int> polygon;
            for (double angle : angles) {
                // A radius of at most 0.45 cell keeps each polygon inside its own cell, which is
                // half a cell from the centre to the border, so no two polygons meet.
                double r = cell * (0.2 + 0.25 * unit(rng));
                double px = cx + r * std::cos(angle), py = cy + r * std::sin(angle);
                if (set == PointSet::GridAligned) {
                    px = std::round(px);
                    py = std::round(py);
                }
                polygon.push_back(in.Add(px, py));
            }
            // The modulo closes the ring by joining the last corner back to the first.
            for (size_t k = 0; k < polygon.size(); ++k)
                in.edges.push_back({polygon[k], polygon[(k + 1) % polygon.size()], group});
            in.polygons.push_back(polygon);
            ++group;
        }
    }
}

// Segments between random points; no two join the same two places (after rounding), in
// either direction, since the later one is then dropped as a duplicate.
void AddCrossingSegments(t_input &in, int count, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> pick(0, static_cast<int>(in.x.size()) - 1);
    std::set<std::pair<long long, long long>> used;
    auto place = [&](int p) {
        // Packs rounded x and y into one key. The rounded y stays within plus or minus 7e8 even
        // for the spread set, well under the 4e9 multiplier, so distinct places give distinct
        // keys.
        return std::llround(in.x[p] * 1e5) * 4000000000LL + std::llround(in.y[p] * 1e5);
    };
    while (count > 0) {
        int a = pick(rng), b = pick(rng);
        long long pa = place(a), pb = place(b);
        // Rejects segments whose two ends round onto one place, and repeats in either direction,
        // because the pair is stored in sorted order.
        if (pa == pb || !used.insert({std::min(pa, pb), std::max(pa, pb)}).second)
            continue;
        // Crossing segments carry group 0.
        in.edges.push_back({a, b, 0});
        --count;
    }
}

// Settings follows Reset, which restores the defaults. With withEdges false it builds the
// unconstrained reference from the same points.
bool Triangulate(CTriangleProbe &tri, const t_input &in, int options, bool withEdges)
{
    tri.Reset();
    tri.Settings(options, 0.0, 0.0);
    for (size_t i = 0; i < in.x.size(); ++i)
        tri.AddPoint(in.x[i], in.y[i], 1.0);
    if (withEdges)
        for (const auto &e : in.edges)
            tri.AddEdge(e.a, e.b, e.group);
    return tri.Triangulate() == 1;
}

// Maps the polygon's point numbers to the stored grid points, so that the inside test is exact.
std::vector<t_grid_point> GridPolygon(const CTriangleProbe &tri, const std::vector<int> &polygon)
{
    std::vector<t_grid_point> grid;
    for (int p : polygon)
        grid.push_back(tri.m_grid[p]);
    return grid;
}

// No edge passes within the near-line tolerance of a point it does not end at.
bool EdgesClearOfPoints(const CTriangleProbe &tri, const t_input &in)
{
    // A point near the segment and between its ends would split the edge there, changing the
    // triangles around it; in that case the caller skips its plain-versus-constrained comparison.
    for (const auto &e : in.edges)
        for (int p = 0; p < tri.m_inputCount; ++p)
            if (p != e.a && p != e.b && GridNearLine(tri.m_grid[e.a], tri.m_grid[e.b], tri.m_grid[p]) &&
                GridBetween(tri.m_grid[e.a], tri.m_grid[e.b], tri.m_grid[p]))
                return false;
    return true;
}

class RandomTriangulation : public ::testing::TestWithParam<PointSet> {};

TEST_P(RandomTriangulation, PointsOnlyGiveADelaunayTriangulation)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(std::string(Name(GetParam())) + " seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        t_input in = MakePoints(GetParam(), 300, rng);
        CTriangleProbe tri;
        ASSERT_EQ(tri.Init(static_cast<int>(in.x.size()), 0), 1);
        ASSERT_TRUE(Triangulate(tri, in, kChecked, false));
        // The 2n + 1 count from Euler's formula for n vertices inside the base triangle.
        EXPECT_EQ(static_cast<int>(tri.LiveTriangles().size()), 2 * tri.VertexCount() + 1);
        // Every input point, duplicates included, must still resolve to a vertex.
        for (int p = 0; p < tri.m_inputCount; ++p)
            ASSERT_GE(tri.VertexOf(p), 0) << "point " << p << " lost";
        // The spread set is skipped because CountNonDelaunaySides needs small coordinates.
        if (GetParam() != PointSet::Spread) {
            EXPECT_EQ(CountNonDelaunaySides(tri), 0);
        }
        EXPECT_EQ(tri.TestIntegrityD(), 1);
    }
}

TEST_P(RandomTriangulation, ClosedPolygonsBecomeSideChainsAndGroupRegions)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(std::string(Name(GetParam())) + " seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        t_input in = MakePoints(GetParam(), 250, rng);
        AddPolygons(in, GetParam(), rng);
        // The same points without edges, as the reference for which triangles the constraints must
        // leave alone.
        CTriangleProbe plain;
        ASSERT_EQ(plain.Init(static_cast<int>(in.x.size()), 0), 1);
        ASSERT_TRUE(Triangulate(plain, in, kChecked, false));

        CTriangleProbe tri;
        ASSERT_EQ(tri.Init(static_cast<int>(in.x.size()), static_cast<int>(in.edges.size())), 1);
        ASSERT_TRUE(Triangulate(tri, in, kChecked | CTriangle::kGroupRegions, true));
        EXPECT_EQ(static_cast<int>(tri.LiveTriangles().size()), 2 * tri.VertexCount() + 1);
        for (const auto &e : in.edges)
            EXPECT_EQ(CheckConstraintChain(tri, e.a, e.b, 1.5), "") << e.a << "-" << e.b;

        // Triangles no constraint passes through are left as they were.
        if (EdgesClearOfPoints(tri, in)) {
            std::set<std::vector<int>> after = tri.TriangleSet();
            // A plain triangle that no constraint meets must reappear unchanged. The comparison
            // uses sorted vertex triples, since record numbers and vertex order may differ.
            for (int t : plain.LiveTriangles()) {
                const auto &v = plain.m_tris[t].v;
                bool crossed = false;
                for (const auto &e : in.edges)
                    crossed = crossed || SegmentMeetsTriangle(plain.m_grid[e.a], plain.m_grid[e.b],
                                                              plain.m_grid[v[0]], plain.m_grid[v[1]],
                                                              plain.m_grid[v[2]]);
                std::vector<int> key(v, v + 3);
                std::sort(key.begin(), key.end());
                if (!crossed) {
                    EXPECT_TRUE(after.count(key)) << "triangle " << t << " of the plain result lost";
                }
            }
        }

        // Exactly the triangles inside a polygon are tagged, with its group as part.
        for (int t : tri.LiveTriangles()) {
            const auto &v = tri.m_tris[t].v;
            int inside = 0;
            for (size_t k = 0; k < in.polygons.size(); ++k)
                if (CentroidInPolygon(tri.m_grid[v[0]], tri.m_grid[v[1]], tri.m_grid[v[2]],
                                      GridPolygon(tri, in.polygons[k])))
                    inside = static_cast<int>(k) + 1;
            // Every bit of kInsideTag must be set for the triangle to count as tagged.
            bool tagged = (tri.m_tris[t].flags & CTriangle::kInsideTag) == CTriangle::kInsideTag;
            EXPECT_EQ(tagged, inside > 0) << "triangle " << t;
            if (inside > 0) {
                EXPECT_EQ(tri.m_tris[t].part, inside) << "triangle " << t;
            }
        }
    }
}

TEST_P(RandomTriangulation, CrossingSegmentsAreSplitWhereTheyCross)
{
    // Lattice segments also run along one another, either way round: there only the
    // mesh is checked, since the later segment's direction wins the shared sides.
    bool lattice = GetParam() == PointSet::GridAligned;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(std::string(Name(GetParam())) + " seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        t_input in = MakePoints(GetParam(), 200, rng);
        AddCrossingSegments(in, 30, rng);
        CTriangleProbe tri;
        ASSERT_EQ(tri.Init(static_cast<int>(in.x.size()), static_cast<int>(in.edges.size())), 1);
        ASSERT_TRUE(Triangulate(tri, in, kChecked, true));
        EXPECT_EQ(static_cast<int>(tri.LiveTriangles().size()), 2 * tri.VertexCount() + 1);
        // More points than the inputs and the three base points means at least one crossing was
        // inserted.
        EXPECT_GT(tri.m_pointCount, tri.m_inputCount + 3) << "no crossing point was added";
        if (lattice)
            continue;
        for (const auto &e : in.edges)
            EXPECT_EQ(CheckConstraintChain(tri, e.a, e.b, 12.0), "") << e.a << "-" << e.b;
    }
}

INSTANTIATE_TEST_SUITE_P(PointSets, RandomTriangulation,
                         ::testing::Values(PointSet::Uniform, PointSet::GridAligned,
                                           PointSet::Duplicates, PointSet::Spread),
                         [](const ::testing::TestParamInfo<PointSet> &info) {
                             std::string name = Name(info.param);
                             // Test names may not contain '-', so "grid-aligned" becomes
                             // "gridaligned".
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace
