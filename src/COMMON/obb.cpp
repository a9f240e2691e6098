/*
 * Builds oriented boxes from point clouds and runs the overlap and distance tests on t_obb
 * records. BuildOBBPlaced makes three passes that each re-read and re-place every point: the mean,
 * the covariance, then the largest distance along each eigenvector from jacobi. Its arithmetic
 * sits between a push and a pop of the precision stack. The tests read a box's axes from the first
 * three floats of each row and its centre from the fourth column, and return 0 at the first
 * separating axis.
 */
#include "COMMON/obb.h"

#include "COMMON/fpu_precision.h"
#include "COMMON/jacobi.h"
#include "COMMON/reporters.h"
#include "COMMON/vector3.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kNoExtentYet = -999999999.0;

void ReadPlacedPoint(const void *points, int stride, int index, const float placement[3][4], double out[3])
{
    float p[3];
    // memcpy reads the three floats at any byte offset, whatever the alignment of the record.
    std::memcpy(p, static_cast<const unsigned char *>(points) + static_cast<long>(index) * stride, sizeof(p));
    for (int k = 0; k < 3; ++k) {
        const float *row = placement[k];
        out[k] = row[0] * p[0] + row[1] * p[1] + row[2] * p[2] + row[3];
    }
}

void Centre(const t_obb *box, float out[3])
{
    // Coordinate k of the centre is the fourth float of row k.
    for (int k = 0; k < 3; ++k)
        out[k] = box->row[k][3];
}

}  // namespace

int BuildOBBPlaced(const void *points, int stride, int count, const float placement[3][4], float centre[3],
                   float axes[3][3])
{
    ASSERT(count >= 0);
    // Returns before the precision push, so this path needs no pop.
    if (count == 0) {
        for (int k = 0; k < 3; ++k) {
            centre[k] = placement[k][3];
            axes[k][0] = axes[k][1] = axes[k][2] = 0.0f;
        }
        return 1;
    }

    PushFPUPrecision();
    SetFPUPrecisionBits();

    double mean[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < count; ++i) {
        double q[3];
        ReadPlacedPoint(points, stride, i, placement, q);
        for (int k = 0; k < 3; ++k)
            mean[k] += q[k];
    }
    for (int k = 0; k < 3; ++k)
        mean[k] /= count;

    // Only the upper triangle is summed; it is mirrored after the division.
    double covariance[3][3] = {};
    for (int i = 0; i < count; ++i) {
        double q[3];
        ReadPlacedPoint(points, stride, i, placement, q);
        double r[3] = {q[0] - mean[0], q[1] - mean[1], q[2] - mean[2]};
        for (int row = 0; row < 3; ++row)
            for (int column = row; column < 3; ++column)
                covariance[row][column] += r[row] * r[column];
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = row; column < 3; ++column) {
            // Divides by count, not count - 1. For points (0,0,0) and (2,0,0): the mean is (1,0,0)
            // and only the xx entry is non-zero (1). jacobi returns the identity at once, so axis
            // 0 is (1,0,0) and axes 1 and 2 have zero length.
            covariance[row][column] /= count;
            covariance[column][row] = covariance[row][column];
        }
    }

    double eigenvalues[3];
    double eigenvectors[3][3];
    ASSERT(jacobi(covariance, eigenvalues, eigenvectors));

    // Every distance is at least 0, so the first point always replaces this starting value.
    double halfExtent[3] = {kNoExtentYet, kNoExtentYet, kNoExtentYet};
    for (int i = 0; i < count; ++i) {
        double q[3];
        ReadPlacedPoint(points, stride, i, placement, q);
        double r[3] = {q[0] - mean[0], q[1] - mean[1], q[2] - mean[2]};
        for (int j = 0; j < 3; ++j) {
            double along = std::fabs(r[0] * eigenvectors[0][j] + r[1] * eigenvectors[1][j] + r[2] * eigenvectors[2][j]);
            if (along > halfExtent[j])
                halfExtent[j] = along;
        }
    }

    for (int j = 0; j < 3; ++j) {
        centre[j] = static_cast<float>(mean[j]);
        for (int k = 0; k < 3; ++k)
            axes[j][k] = static_cast<float>(eigenvectors[k][j] * halfExtent[j]);
    }

    PopFPUPrecision();
    return 1;
}

int BuildOBB(const void *points, int stride, int count, float centre[3], float axes[3][3])
{
    static const float kIdentity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    return BuildOBBPlaced(points, stride, count, kIdentity, centre, axes);
}

int OBBOverlap(const t_obb *a, const float pa[3], const t_obb *b, const float pb[3], float t)
{
    float ca[3];
    float cb[3];
    Centre(a, ca);
    Centre(b, cb);
    float T[3];
    // b's centre moves by t times (pb - pa). For example, t = 0.5 with pa at the origin and pb at
    // (4,0,0) shifts it 2 along x.
    for (int k = 0; k < 3; ++k)
        T[k] = (cb[k] - ca[k]) + t * (pb[k] - pa[k]);

    // Everything in a's frame: R[i][j] = Ai . Bj, Ta[i] = T . Ai.
    float R[3][3];
    float absR[3][3];
    float Ta[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Dot3(a->row[i], b->row[j]);
            absR[i][j] = std::fabs(R[i][j]);
        }
        Ta[i] = Dot3(T, a->row[i]);
    }
    const float *ea = a->extent;
    const float *eb = b->extent;

    // Axes of a: b's projected radius is its extents weighted by |Ai . Bj|.
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(Ta[i]) > ea[i] + rb)
            return 0;
    }
    // Axes of b: the columns of R carry Ta into b's frame.
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float Tb = Ta[0] * R[0][j] + Ta[1] * R[1][j] + Ta[2] * R[2][j];
        if (std::fabs(Tb) > ra + eb[j])
            return 0;
    }
    // The nine axes Ai x Bj, each written in terms of R and Ta, so no cross product is formed.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(Ta[i2] * R[i1][j] - Ta[i1] * R[i2][j]) > ra + rb)
                return 0;
        }
    }
    // None of the 15 axes separates the boxes.
    return 1;
}

int SegmentOBBOverlap(const float start[3], const float vector[3], const t_obb *box)
{
    float w[3];
    float T[3];
    for (int k = 0; k < 3; ++k) {
        // The segment is handled as its midpoint start + w with half-vector w, and T is that
        // midpoint relative to the box centre. For a unit-extent box at the origin and a segment
        // from (3,0,0) along (-1,0,0): w = (-0.5,0,0), T = (2.5,0,0), and 2.5 > 0.5 + 1 rejects on
        // the first axis.
        w[k] = vector[k] * 0.5f;
        T[k] = start[k] + w[k] - box->row[k][3];
    }
    const float *e = box->extent;
    float absWA[3];
    for (int i = 0; i < 3; ++i) {
        absWA[i] = std::fabs(Dot3(w, box->row[i]));
        if (std::fabs(Dot3(T, box->row[i])) > absWA[i] + e[i])
            return 0;
    }
    float n[3];
    Cross3(n, w, T);
    // The remaining tests compare n (built from w and T) against each box axis. The radius side
    // weights the other two extents by the matching |w . A| values.
    if (std::fabs(Dot3(n, box->row[0])) > e[1] * absWA[2] + e[2] * absWA[1])
        return 0;
    if (std::fabs(Dot3(n, box->row[1])) > e[0] * absWA[2] + e[2] * absWA[0])
        return 0;
    if (std::fabs(Dot3(n, box->row[2])) > e[0] * absWA[1] + e[1] * absWA[0])
        return 0;
    return 1;
}

float PointToOBBLocal(const float point[3], const t_obb *box, float local[3])
{
    float d[3];
    for (int k = 0; k < 3; ++k)
        d[k] = point[k] - box->row[k][3];
    float squared = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float l = Dot3(box->row[i], d);
        float e = box->extent[i];
        // Each local coordinate is clamped to [-e, e] and the part cut off is added, squared, to
        // the distance. For example, e = 1 and l = 3 add 4 and give a local coordinate of 1.
        if (l < -e) {
            squared += (l + e) * (l + e);
            l = -e;
        } else if (l > e) {
            squared += (l - e) * (l - e);
            l = e;
        }
        local[i] = l;
    }
    return squared;
}
