// The engine's own checks and its point dump. Each fault found is one debug line; the
// checks read only records that exist, so a corrupted index is reported, never followed.

#include "triangulation/triangle.h"

#include "COMMON/reporters.h"
#include "platform/win/files.h"
#include "triangulation/tri_local.h"

#include <cstdio>
#include <string>

int CTriangle::TestIntegrityC()
{
    return CheckIntegrity(false);
}

int CTriangle::TestIntegrityD()
{
    return CheckIntegrity(true);
}

bool CTriangle::TouchesBase(int t) const
{
    return IsBasePoint(m_tris[t].v[0]) || IsBasePoint(m_tris[t].v[1]) || IsBasePoint(m_tris[t].v[2]);
}

int CTriangle::CheckIntegrity(bool delaunay)
{
    bool sound = true;
    auto validPoint = [this](int p) { return p >= 0 && p < m_pointCount; };
    for (int i = 0; i < m_triCount; ++i) {
        const t_tri &tri = m_tris[i];
        if (tri.visit == -1)
            continue;  // a free record is no triangle
        bool pointsValid = validPoint(tri.v[0]) && validPoint(tri.v[1]) && validPoint(tri.v[2]);
        for (int k = 0; k < 3; ++k) {
            int n = tri.n[k];
            if (n == -1)
                continue;
            // The neighbour's side that ends at our vertex k must lead back to us.
            int j = LiveTriangle(n) ? VertexIndex(n, tri.v[k]) : -1;
            bool reciprocal = j >= 0 && m_tris[n].n[Prev(j)] == i;
            if (!reciprocal) {
                DebugLog("Triangle %d integrity error - border face not found", i);
                sound = false;
            }
            if (!delaunay && n == i) {
                DebugLog("Triangle %d integrity error - indexing itself", i);
                sound = false;
            }
            // The base points stand for points at infinity: only the input's own
            // triangles answer to the Delaunay rule.
            if (delaunay && reciprocal && pointsValid && !TouchesBase(i) && !TouchesBase(n)) {
                int far = m_tris[n].v[Next(j)];
                if (validPoint(far) && TriTest(i, far)) {
                    DebugLog("Triangle delaunay error -> tris %d %d ", i, n);
                    sound = false;
                }
            }
        }
        // A vertex that names no point leaves the triangle without an orientation.
        if (!pointsValid || PointOrientZero(tri.v[0], tri.v[1], tri.v[2]) <= 0) {
            DebugLog("Triangle %d inverted", i);
            sound = false;
        }
    }
    return sound ? 1 : 0;
}

int CTriangle::SaveConfig(char *path)
{
    std::string target;
    if (!path || !platform::ResolveNewPath(path, target))
        return 0;
    // Written beside the target and renamed over it, so no half-written dump remains.
    std::string temporary = target + ".new";
    FILE *file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return 0;
    bool written = true;
    for (int i = 0; i < m_pointCount; ++i)
        written = written && std::fprintf(file, "%d: x:%lf y:%lf w:%lf \n", i, m_points[i].x,
                                          m_points[i].y, m_points[i].w) > 0;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return 0;
    }
    return 1;
}

int CTriangle::Test(int, int)
{
    return 1;
}
