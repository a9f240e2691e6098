#pragma once

#include "triangulation/triangle.h"

// Turns a 2D outline into a triangle mesh whose vertices carry a weight in 0..1 (the
// caller's opacity):
// - closed outline (mode non-zero): the polygon filled, with a border of `width` around
//   its outside fading from weight 1 on the polygon to 0 on the border's outer line;
// - open polyline (mode 0): a solid strip of half-width `width` (weight 1) with a fade of
//   a further `width2` around it and beyond both ends (0 on the outer line).
// Coordinates are the caller's; each point begins with x and y as floats, `stride` bytes
// apart. Computed coordinates are quantised to hundredths before they are triangulated.
class CSideWalk {
public:
    CSideWalk();
    ~CSideWalk();
    CSideWalk(const CSideWalk &) = delete;
    CSideWalk &operator=(const CSideWalk &) = delete;

    // Builds the mesh; 1 on success. 0 for fewer than 2 points, a width not above 0, an
    // outline that cleans to fewer than 3 points or a polyline of fewer than 2 distinct
    // points, or a triangulation that fails. The points are not kept.
    int SetData(void *points, int n, int stride, int mode, float width, float width2);
    // Hands out the mesh: vertices as four floats (x, y, 0, weight), three vertex numbers
    // per counter-clockwise triangle. 0 only when memory ran out.
    int GetTris(void **verts, int &nverts, int **indices, int &ntris);
    void DeleteTris(void *verts, int *indices);
    // Frees the engine's storage.
    void Done();

    // The points and segments SetData works on (segment i runs from point i to i + 1;
    // closed outlines wrap around, open polylines clamp to their ends).
    float &X(int i);
    float &Y(int i);
    void Point(int i, float *xy);
    // Truncates to hundredths: 1.239 gives 1.23, -1.239 gives -1.23.
    float RoundNumber(float v);
    void Vector(int i, float *d);
    // The crossing of line p + t d with line q + s e; 0 when nearly parallel.
    int LineIntersection(float *p, float *d, float *q, float *e, float *out);
    // 1 when the turn at point i is a left turn or straight.
    int PointReflex(int i);
    // Segment i and its box at half-width w: P_i, P_i + N, P_i+1 + N, P_i+1, P_i+1 - N,
    // P_i - N, with N the right-hand normal of length w. 0 (nothing written) when the
    // segment or w is zero.
    int LinePoints(int i, float (*out)[2], float w);
    // The fade box at w + w2, reaching w2 further beyond the polyline's two ends. 0 when
    // the segment is zero.
    int LinePoints2(int i, float (*out)[2], float w, float w2);
    // Two bevel points at the bend at point i on the outer side (side 0: right-hand
    // offsets, side 1: left-hand), moved out by width2. 0 when a segment or the chord is
    // zero.
    int LineCorner(int i, int side, float (*out)[2]);
    // The offset point (k = 1) or points (k = 2, a convex corner of a right angle or
    // sharper) of outline point i at distance width on its outside.
    void InPoints(int i, int, float *out, int &k);

protected:
    int SetClosed();
    int SetOpen();
    int AddSolidBoxes();
    void AddFadeBoxes(int group);
    int SegmentIndex(int i) const;
    // Keeps the first of each run of points equal after RoundNumber (and, closed, a last
    // point equal to the first); the kept points become the points SetData works on.
    int KeepDistinctPoints(float *kept, int n, bool closed);
    void AddQuantised(const float *xy, double w);

    CTriangle m_tri;
    void *m_points = nullptr;
    int m_count = 0;
    int m_mode = 0;
    int m_stride = 0;
    float m_width = 0.0f;
    float m_width2 = 0.0f;
};
