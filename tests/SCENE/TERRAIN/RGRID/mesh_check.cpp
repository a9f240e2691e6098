/*
 * Checks a triangle soup of x, y, z floats (nine per triangle) against a regular grid probe.
 * CheckMesh welds each vertex to the grid sample under it, keeping vertices at the same sample
 * apart when their heights differ. It then sums the signed area and flags T-junctions. When whole
 * is set, it also flags clockwise triangles and edges that are not paired with exactly one reverse
 * edge, unless they lie along the grid border. FlatTriangles regroups the same buffer per
 * triangle, and DrawnHeight reads back the height drawn at a point of x and z.
 */
#include "mesh_check.h"

#include "rgrid_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

namespace {

// Only the first five fault texts are kept, so a broken mesh gives a short report; later faults
// are dropped while checking goes on.
constexpr size_t kMaxFaults = 5;

struct t_sample {
    int x, y;
};

void Fault(t_mesh_report &report, const std::string &text)
{
    if (report.faults.size() < kMaxFaults)
        report.faults.push_back(text);
}

std::string Name(t_sample s)
{
    return "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
}

}  // namespace

t_mesh_report CheckMesh(const std::vector<float> &xyz, CRegularGridProbe &grid, bool whole)
{
    t_mesh_report report;
    const int n = grid.N();
    // The test is on floats, so the fault fires unless there are nine floats per triangle.
    if (xyz.size() % 9 != 0) {
        Fault(report, "vertex count not a multiple of 3");
        return report;
    }
    report.triangles = static_cast<int>(xyz.size() / 9);

    // Weld by exact position: each grid sample keeps the heights drawn at it.
    std::vector<t_sample> samples;
    // corners[v] is the welded index of vertex v into samples; heights lists, per grid sample,
    // each distinct height drawn there with its welded index.
    std::vector<int> corners(xyz.size() / 3);
    std::vector<std::vector<std::pair<float, int>>> heights(static_cast<size_t>(n) * n);
    for (size_t v = 0; v < corners.size(); ++v) {
        const float *p = &xyz[v * 3];
        // The sample index is the rounded grid offset, e.g. origin 0, spacing 2, x = 6 gives 3;
        // the exact WorldX and WorldZ comparison then rejects any vertex that only rounds onto the
        // grid.
        const t_sample s = {static_cast<int>(std::lround((p[0] - grid.Origin()[0]) / grid.Spacing())),
                            static_cast<int>(std::lround((p[2] - grid.Origin()[2]) / grid.Spacing()))};
        if (s.x < 0 || s.x >= n || s.y < 0 || s.y >= n || grid.WorldX(s.x) != p[0] || grid.WorldZ(s.y) != p[2]) {
            Fault(report, "vertex off the grid");
            return report;
        }
        auto &drawn = heights[static_cast<size_t>(s.y) * n + s.x];
        // Heights weld only on exact float equality, so two vertices over one sample at different
        // heights become two welded points.
        auto same = std::find_if(drawn.begin(), drawn.end(), [p](const auto &h) { return h.first == p[1]; });
        if (same == drawn.end()) {
            drawn.push_back({p[1], static_cast<int>(samples.size())});
            samples.push_back(s);
            same = drawn.end() - 1;
        }
        corners[v] = same->second;
    }
    if (!report.faults.empty())
        return report;

    std::unordered_map<uint64_t, int> directed;
    auto key = [](int a, int b) { return (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b); };
    for (int t = 0; t < report.triangles; ++t) {
        const t_sample s[3] = {samples[corners[t * 3]], samples[corners[t * 3 + 1]], samples[corners[t * 3 + 2]]};
        // This is twice the signed area in grid units, positive when counter-clockwise in (x, z):
        // (0,0), (1,0), (0,1) gives 1*1 - 0*0 = 1, which adds 0.5 * spacing^2 to area.
        const long twice = static_cast<long>(s[1].x - s[0].x) * (s[2].y - s[0].y) -
                           static_cast<long>(s[1].y - s[0].y) * (s[2].x - s[0].x);
        // Area is summed whether or not whole is set, and clockwise triangles subtract from it.
        report.area += static_cast<double>(twice) / 2 * grid.Spacing() * grid.Spacing();
        if (whole && twice <= 0)
            Fault(report, "triangle " + Name(s[0]) + Name(s[1]) + Name(s[2]) + " not counter-clockwise");
        for (int e = 0; e < 3; ++e) {
            const t_sample a = s[e], b = s[(e + 1) % 3];
            ++directed[key(corners[t * 3 + e], corners[t * 3 + (e + 1) % 3])];
            // Grid samples strictly inside the edge, in x and z.
            const int dx = b.x - a.x, dy = b.y - a.y;
            // The gcd gives the number of grid steps along the edge: dx = 4, dy = 2 gives 2 steps,
            // so the only interior sample is (a.x + 2, a.y + 1). Any vertex welded there, at any
            // height, counts as a T-junction. A zero-length edge gives 0 steps and is not scanned.
            const int steps = std::gcd(std::abs(dx), std::abs(dy));
            for (int i = 1; i < steps; ++i) {
                const t_sample inside = {a.x + dx / steps * i, a.y + dy / steps * i};
                if (!heights[static_cast<size_t>(inside.y) * n + inside.x].empty())
                    Fault(report, "T-junction at " + Name(inside) + " on " + Name(a) + Name(b));
            }
        }
    }
    if (!whole)
        return report;

    // An edge is on the border only when both ends lie on the same outer row or column of samples.
    auto onBorder = [n](t_sample a, t_sample b) {
        return (a.x == b.x && (a.x == 0 || a.x == n - 1)) || (a.y == b.y && (a.y == 0 || a.y == n - 1));
    };
    for (const auto &edge : directed) {
        const int a = static_cast<int>(edge.first >> 32), b = static_cast<int>(edge.first & 0xFFFFFFFFu);
        auto back = directed.find(key(b, a));
        const int reverse = back == directed.end() ? 0 : back->second;
        // Each directed edge must be used once, with its reverse used at most once. A missing
        // reverse is allowed only along the border, where the mesh has no neighbour.
        if (edge.second != 1 || reverse > 1 || (reverse == 0 && !onBorder(samples[a], samples[b])))
            Fault(report, "edge " + Name(samples[a]) + Name(samples[b]) + " used " + std::to_string(edge.second) +
                              " times, back " + std::to_string(reverse));
    }
    return report;
}

std::vector<t_flat_triangle> FlatTriangles(const std::vector<float> &xyz)
{
    // Expects a whole number of triangles; vertex i goes to triangle i / 3 at corner i % 3.
    std::vector<t_flat_triangle> triangles(xyz.size() / 9);
    for (size_t i = 0; i < xyz.size() / 3; ++i) {
        t_flat_triangle &t = triangles[i / 3];
        t.x[i % 3] = xyz[i * 3];
        t.y[i % 3] = xyz[i * 3 + 1];
        t.z[i % 3] = xyz[i * 3 + 2];
    }
    return triangles;
}

bool DrawnHeight(const std::vector<t_flat_triangle> &triangles, float x, float z, float *height)
{
    for (const t_flat_triangle &t : triangles) {
        // d is twice the signed area in x and z; triangles that are nearly vertical or degenerate
        // are skipped, since they cannot give a height.
        const float d = (t.x[1] - t.x[0]) * (t.z[2] - t.z[0]) - (t.x[2] - t.x[0]) * (t.z[1] - t.z[0]);
        if (std::fabs(d) < 1e-6f)
            continue;
        // b1 and b2 are the barycentric weights of corners 1 and 2 by Cramer's rule. For corners
        // (0,0), (1,0), (0,1) and the point (0.25, 0.25): d = 1, b1 = 0.25, b2 = 0.25.
        const float b1 = ((x - t.x[0]) * (t.z[2] - t.z[0]) - (t.x[2] - t.x[0]) * (z - t.z[0])) / d;
        const float b2 = ((t.x[1] - t.x[0]) * (z - t.z[0]) - (x - t.x[0]) * (t.z[1] - t.z[0])) / d;
        // The small negative tolerance accepts points just outside a triangle, so a point on a
        // shared edge takes the first triangle listed.
        const float tolerance = -1e-4f;
        if (b1 >= tolerance && b2 >= tolerance && 1 - b1 - b2 >= tolerance) {
            *height = t.y[0] + b1 * (t.y[1] - t.y[0]) + b2 * (t.y[2] - t.y[0]);
            return true;
        }
    }
    // No triangle covers the point, and height is left untouched.
    return false;
}
