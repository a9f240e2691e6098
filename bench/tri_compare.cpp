// Points per second of our constrained triangulation against CGAL's constrained Delaunay
// triangulation, on seeded inputs of the scene's range. Run by hand (README, "Bench").
// Prints one line per case, then MET when ours reaches half of CGAL's speed in every
// case, else MISS with the worst case; exits 0 either way.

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
constexpr double kGoal = 0.5;

struct t_input {
    std::vector<std::pair<double, double>> points;
    std::vector<std::pair<int, int>> edges;
};

// n points uniform in [-5000, 5000]^2; with polygons, n / 100 regular 10-gons (one per
// cell of a grid, crossing nothing) among them: about one edge per ten points.
t_input MakeInput(int n, bool polygons)
{
    t_input in;
    std::mt19937 rng(20240601u + n);
    int rings = polygons ? n / 100 : 0;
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

}  // namespace

int main()
{
    std::printf("%-22s %14s %14s %8s\n", "case", "ours pts/s", "CGAL pts/s", "ratio");
    double worstRatio = 1e300;
    char worstCase[64] = "";
    bool allChecked = true;
    for (bool polygons : {false, true}) {
        for (int n : {1000, 10000, 100000}) {
            t_input in = MakeInput(n, polygons);
            char name[64];
            std::snprintf(name, sizeof name, "n=%d%s", n, polygons ? " + 10-gons" : "");
            CTriangle check;
            if (!BuildOurs(check, in, CTriangle::kResolveCrossings | CTriangle::kCheckConsistency)) {
                std::printf("%-22s wrong result: not timed\n", name);
                allChecked = false;
                continue;
            }
            double ours = MedianSeconds([&] {
                CTriangle tri;
                BuildOurs(tri, in, CTriangle::kResolveCrossings);
            });
            double cgal = MedianSeconds([&] { BuildCgal(in); });
            double ratio = cgal / ours;
            std::printf("%-22s %14.0f %14.0f %8.2f\n", name, n / ours, n / cgal, ratio);
            if (ratio < worstRatio) {
                worstRatio = ratio;
                std::snprintf(worstCase, sizeof worstCase, "%s", name);
            }
        }
    }
    if (allChecked && worstRatio >= kGoal)
        std::printf("MET: ours reaches at least %.1f of CGAL's speed in every case (worst %.2f, %s)\n",
                    kGoal, worstRatio, worstCase);
    else
        std::printf("MISS: worst case %s at %.2f of CGAL's speed%s\n", worstCase, worstRatio,
                    allChecked ? "" : "; a case gave a wrong result");
    return 0;
}
