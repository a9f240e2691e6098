#pragma once

#include <cstdint>

// Exact geometric decisions on the triangulation's integer grid (0.00001 stored units).
// Input points have 32-bit grid values; the three base points around them lie farther
// out, within kGridBaseReach. A difference of two grid values then fits 42 bits: every
// product of two differences is formed in 128 bits, and the in-circle determinant (up
// to 2^168) is settled by a proven floating-point filter, else in 128 or 192 bits. No
// sign is ever taken from an unchecked floating-point value.

struct t_grid_point {
    int64_t x;
    int64_t y;
};

// The largest magnitude of a base point's grid value.
constexpr int64_t kGridBaseReach = int64_t(1) << 41;

inline bool operator==(t_grid_point a, t_grid_point b)
{
    return a.x == b.x && a.y == b.y;
}

// Sign of (b - a) x (c - a): 1 when c lies left of the directed line a to b, 0 on it,
// -1 right of it.
int GridOrient(t_grid_point a, t_grid_point b, t_grid_point c);

// 1 when p lies strictly inside the circle through the counter-clockwise a, b, c, 0 on
// it, -1 outside.
int GridInCircle(t_grid_point a, t_grid_point b, t_grid_point c, t_grid_point p);

// True when c counts as lying on the line through a and b: |cross| below 2^32 and
// cross^2 <= 2 |b - a|^2, that is within the square root of 2 grid steps of it.
bool GridNearLine(t_grid_point a, t_grid_point b, t_grid_point c);

// True when the projection of c onto the line a-b falls strictly between a and b.
bool GridBetween(t_grid_point a, t_grid_point b, t_grid_point c);

// True when two points coincide for snapping: squared distance at most 4.
bool GridSnaps(t_grid_point a, t_grid_point b);

// The crossing of the line through a and b with the line through c and d, rounded to
// the nearest grid point (halves away from zero); false for parallel lines or a
// crossing outside the 32-bit grid.
bool GridIntersection(t_grid_point a, t_grid_point b, t_grid_point c, t_grid_point d,
                      t_grid_point &crossing);
