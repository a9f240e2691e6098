#pragma once

// Oriented bounding boxes: the collision and picking bounds of track pieces, models
// and trains, and the tests between them.

// Three rows of (unit axis x, y, z, centre coordinate), then the half extents along the
// three axes. Read as rows, the first twelve floats are the box's 3 x 4 placement.
// Stored by the mesh server and the railway as it is.
struct t_obb {
    float row[3][4];
    float extent[3];
};
static_assert(sizeof(t_obb) == 15 * sizeof(float), "t_obb is a stored record of 15 floats");

// Principal axes of a point cloud: the first three floats of each of `count` records
// of `stride` bytes, each placed by `placement` (3 rows of 4). The centre is the mean
// of the placed points (not the middle of their extent); axis j is unit eigenvector j
// of their covariance scaled by the largest distance of a point along it. Callers
// that need a t_obb normalise the axes and keep their lengths as half extents.
// A count of 0 gives the placement's origin and three zero axes. Always 1.
int BuildOBBPlaced(const void *points, int stride, int count, const float placement[3][4], float centre[3],
                   float axes[3][3]);

// BuildOBBPlaced with the identity placement.
int BuildOBB(const void *points, int stride, int count, float centre[3], float axes[3][3]);

// Separating-axis test of box a against box b, whose centre is displaced by
// t x (pb - pa) first. 1 when they overlap, 0 when an axis separates them.
int OBBOverlap(const t_obb *a, const float pa[3], const t_obb *b, const float pb[3], float t);

// 1 when the segment from `start` along `vector` touches the box, else 0.
int SegmentOBBOverlap(const float start[3], const float vector[3], const t_obb *box);

// The squared distance from the point to the box (0 inside); `local` receives the
// closest point of the box in box coordinates.
float PointToOBBLocal(const float point[3], const t_obb *box, float local[3]);
