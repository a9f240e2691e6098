#pragma once

// Test access to the triangulation's records, and checks written independently of the
// engine: they read its triangles and decide with their own arithmetic.

#include "triangulation/triangle.h"
#include "triangulation/tri_predicates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

class CTriangleProbe : public CTriangle {
public:
    using CTriangle::m_edgeCount;
    using CTriangle::m_edges;
    using CTriangle::m_grid;
    using CTriangle::m_inputCount;
    using CTriangle::m_options;
    using CTriangle::m_pointCount;
    using CTriangle::m_points;
    using CTriangle::m_scale;
    using CTriangle::m_triCount;
    using CTriangle::m_tris;
    using CTriangle::SideState;

    bool Live(int t) const { return m_tris[t].visit != -1; }

    bool IsBasePoint(int p) const { return p >= m_inputCount && p < m_inputCount + 3; }

    std::vector<int> LiveTriangles() const
    {
        std::vector<int> live;
        for (int t = 0; t < m_triCount; ++t)
            if (Live(t))
                live.push_back(t);
        return live;
    }

    // Points other than the base points that are vertices of a live triangle.
    int VertexCount() const
    {
        std::set<int> vertices;
        for (int t : LiveTriangles())
            for (int v : m_tris[t].v)
                if (v < m_inputCount || v >= m_inputCount + 3)
                    vertices.insert(v);
        return static_cast<int>(vertices.size());
    }

    // The vertex holding input point p: p itself, or the vertex it coincides with.
    int VertexOf(int p) const;

    // The triangle having side a to b (counter-clockwise) and the side, or -1.
    int TriangleWithSide(int a, int b, int &side) const;

    // Triangles as sorted vertex triples.
    std::set<std::vector<int>> TriangleSet() const;
};

// Every side of every live triangle locally Delaunay, decided in plain 128-bit
// arithmetic (coordinates must be small). Returns the number of violations.
int CountNonDelaunaySides(const CTriangleProbe &tri);

// Edge a-b (input numbering) is a chain of constraint sides from a to b, every chain
// vertex within `tolerance` grid steps of the segment, with state 1 on the left of each
// side and 2 on its right. Returns a description of the first fault, empty when sound.
std::string CheckConstraintChain(const CTriangleProbe &tri, int a, int b, double tolerance);

// True when segment p-q meets the open interior of the counter-clockwise triangle abc.
bool SegmentMeetsTriangle(t_grid_point p, t_grid_point q, t_grid_point a, t_grid_point b,
                          t_grid_point c);

// Even-odd test of the centroid of triangle abc against a polygon, exactly.
bool CentroidInPolygon(t_grid_point a, t_grid_point b, t_grid_point c,
                       const std::vector<t_grid_point> &polygon);

// Collects the debug lines written while it lives.
class CDebugCapture {
public:
    CDebugCapture();
    ~CDebugCapture();
    CDebugCapture(const CDebugCapture &) = delete;
    CDebugCapture &operator=(const CDebugCapture &) = delete;
    const std::string &Text() const;
    void Clear();
};

// Makes every allocation after the first `allowed` ones fail while it lives.
class CFailingAllocator {
public:
    explicit CFailingAllocator(int allowed);
    ~CFailingAllocator();
    CFailingAllocator(const CFailingAllocator &) = delete;
    CFailingAllocator &operator=(const CFailingAllocator &) = delete;
};
