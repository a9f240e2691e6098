// Points per second and triangle counts of our constrained triangulation against CGAL's
// constrained Delaunay triangulation, on seeded inputs of the scene's range: random
// points, with non-crossing 10-gons, with crossing segments, and a regular grid. Run by
// hand (README, "Bench"). Prints one line per case, then two verdicts: the counts equal
// in every case, and ours at least as fast as CGAL on 100,000 random points; exits 0
// either way.

#include "triangulation/triangle.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalCdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, CGAL::Default, CGAL::Exact_predicates_tag>;

constexpr double kExtent = 5000.0;  // the scene's range
constexpr int kRuns = 5;
constexpr int kSpeedCase = 100000;  // random points, no constraints: ours at least CGAL's speed

enum class Shape { Random, Polygons, Crossings, Grid };

struct t_input {
    std::vector<std::pair<double, double>> points;
    std::vector<std::pair<int, int>> edges;
};

// n points uniform in [-5000, 5000]^2; with polygons, n / 100 regular 10-gons (one per
// cell of a grid, crossing nothing) among them: about one edge per ten points.
// n points in a square grid filling [-5000, 5000]^2 (as many rows as columns).
t_input MakeGrid(int n)
{
    t_input in;
    int side = static_cast<int>(std::ceil(std::sqrt(double(n))));
    double step = 2 * kExtent / (side - 1);
    for (int i = 0; i < side * side; ++i)
        in.points.push_back({-kExtent + (i % side) * step, -kExtent + (i / side) * step});
    return in;
}

// n random points, n / 20 of them joined in pairs by segments that cross one another.
t_input MakeCrossings(int n)
{
    t_input in;
    std::mt19937 rng(20240707u + n);
    std::uniform_real_distribution<double> coord(-kExtent, kExtent);
    while (static_cast<int>(in.points.size()) < n)
        in.points.push_back({coord(rng), coord(rng)});
    std::uniform_int_distribution<int> pick(0, n - 1);
    for (int k = 0; k < n / 40; ++k)
        in.edges.push_back({pick(rng), pick(rng)});
    in.edges.erase(std::remove_if(in.edges.begin(), in.edges.end(), [](auto e) { return e.first == e.second; }),
                   in.edges.end());
    return in;
}

t_input MakeInput(int n, Shape shape)
{
    if (shape == Shape::Grid)
        return MakeGrid(n);
    if (shape == Shape::Crossings)
        return MakeCrossings(n);
    t_input in;
    std::mt19937 rng(20240601u + n);
    int rings = shape == Shape::Polygons ? n / 100 : 0;
    int cells = static_cast<int>(std::ceil(std::sqrt(double(rings))));
    double cell = 2 * kExtent / std::max(cells, 1);
    for (int r = 0; r < rings; ++r) {
        double cx = -kExtent + (r % cells + 0.5) * cell, cy = -kExtent + (r / cells + 0.5) * cell;
        int first = static_cast<int>(in.points.size());
        for (int k = 0; k < 10; ++k) {
            double angle = k * 2 * M_PI / 10;
            in.points.push_back({cx + 0.3 * cell * std::cos(angle), cy + 0.3 * cell * std::sin(angle)});
            in.edges.push_back({first + k, first + (k + 1) % 10});
        }
    }
    std::uniform_real_distribution<double> coord(-kExtent, kExtent);
    while (static_cast<int>(in.points.size()) < n)
        in.points.push_back({coord(rng), coord(rng)});
    return in;
}

// Reads the triangles of a finished run: those without a base point are the
// triangulation of the input (the base points follow the input points).
class CCountedTriangle : public CTriangle {
public:
    int InputTriangles() const
    {
        int count = 0;
        for (int t = 0; t < m_triCount; ++t) {
            if (m_tris[t].visit == -1)
                continue;
            bool base = false;
            for (int v : m_tris[t].v)
                base = base || (v >= m_inputCount && v < m_inputCount + 3);
            count += !base;
        }
        return count;
    }
};

int BuildOurs(CTriangle &tri, const t_input &in, int options)
{
    tri.Init(static_cast<int>(in.points.size()), static_cast<int>(in.edges.size()));
    tri.Settings(options, 0.0, 0.0);
    for (const auto &p : in.points)
        tri.AddPoint(p.first, p.second, 1.0);
    for (const auto &e : in.edges)
        tri.AddEdge(e.first, e.second, 1);
    return tri.Triangulate();
}

size_t BuildCgal(const t_input &in)
{
    std::vector<Kernel::Point_2> points;
    points.reserve(in.points.size());
    for (const auto &p : in.points)
        points.emplace_back(p.first, p.second);
    CgalCdt cdt;
    if (in.edges.empty())
        cdt.insert(points.begin(), points.end());
    else
        cdt.insert_constraints(points.begin(), points.end(), in.edges.begin(), in.edges.end());
    return cdt.number_of_faces();
}

template <typename Build>
double MedianSeconds(Build build)
{
    std::vector<double> seconds;
    for (int run = 0; run < kRuns; ++run) {
        auto start = std::chrono::steady_clock::now();
        build();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[kRuns / 2];
}

const char *ShapeName(Shape shape)
{
    switch (shape) {
    case Shape::Random: return "";
    case Shape::Polygons: return " + 10-gons";
    case Shape::Crossings: return " + crossings";
    case Shape::Grid: return " grid";
    }
    return "";
}

}  // namespace

int main()
{
    std::printf("%-24s %14s %14s %8s %10s %10s\n", "case", "ours pts/s", "CGAL pts/s", "ratio", "ours tris",
                "CGAL tris");
    bool countsEqual = true, allChecked = true;
    double speedRatio = 0;
    for (Shape shape : {Shape::Random, Shape::Polygons, Shape::Crossings, Shape::Grid}) {
        for (int n : {1000, 10000, 100000}) {
            t_input in = MakeInput(n, shape);
            char name[64];
            std::snprintf(name, sizeof name, "n=%d%s", n, ShapeName(shape));
            CCountedTriangle check;
            if (!BuildOurs(check, in, CTriangle::kResolveCrossings | CTriangle::kCheckConsistency)) {
                std::printf("%-24s wrong result: not timed\n", name);
                allChecked = false;
                continue;
            }
            int ourTriangles = check.InputTriangles();
            size_t cgalTriangles = BuildCgal(in);
            double ours = MedianSeconds([&] {
                CTriangle tri;
                BuildOurs(tri, in, CTriangle::kResolveCrossings);
            });
            double cgal = MedianSeconds([&] { BuildCgal(in); });
            double ratio = cgal / ours;
            std::printf("%-24s %14.0f %14.0f %8.2f %10d %10zu\n", name, n / ours, n / cgal, ratio, ourTriangles,
                        cgalTriangles);
            countsEqual = countsEqual && size_t(ourTriangles) == cgalTriangles;
            if (shape == Shape::Random && n == kSpeedCase)
                speedRatio = ratio;
        }
    }
    std::printf("counts %s: our triangle count equals CGAL's in every case%s\n",
                countsEqual && allChecked ? "MET" : "MISS", allChecked ? "" : " (a case gave a wrong result)");
    std::printf("speed %s: ours at %.2f of CGAL's speed on %d random points (goal 1.00)\n",
                speedRatio >= 1.0 ? "MET" : "MISS", speedRatio, kSpeedCase);
    return 0;
}
