/*
 * Diagonalises a symmetric 3 x 3 matrix with plane rotations. Each rotation zeroes one
 * off-diagonal element of a working copy, and the same rotation is accumulated into the
 * eigenvector matrix. A sweep visits every upper-triangle pair; the diagonal changes of a sweep
 * collect in z and are folded into b and values at its end. The loop stops when the off-diagonal
 * sum is exactly zero, then fixes the eigenvector signs.
 */
#include "COMMON/jacobi.h"

#include <cmath>

namespace {

constexpr int kSize = 3;
constexpr int kMaxSweeps = 100;

// One plane rotation applied to the pair a[i][j], a[k][l].
void Rotate(double a[kSize][kSize], int i, int j, int k, int l, double s, double tau)
{
    // With tau = s / (1 + c), each update is the old value plus a small correction rather than a
    // full c and s combination.
    double g = a[i][j];
    double h = a[k][l];
    a[i][j] = g - s * (h + g * tau);
    a[k][l] = h + s * (g - h * tau);
}

void MakeMostlyNonNegative(double vectors[kSize][kSize])
{
    for (int column = 0; column < kSize; ++column) {
        // Counts the components that are >= 0. For example, (-0.48, -0.6, 0.64) has one, so it
        // becomes (0.48, 0.6, -0.64).
        int nonNegative = 0;
        for (int row = 0; row < kSize; ++row)
            nonNegative += vectors[row][column] >= 0.0;
        if (nonNegative < 2) {
            for (int row = 0; row < kSize; ++row)
                vectors[row][column] = -vectors[row][column];
        }
    }
}

}  // namespace

int jacobi(const double matrix[3][3], double values[3], double vectors[3][3])
{
    // The rotations consume the upper triangle, so they work on a copy.
    double a[kSize][kSize];
    double b[kSize];
    double z[kSize];
    for (int p = 0; p < kSize; ++p) {
        for (int q = 0; q < kSize; ++q) {
            a[p][q] = matrix[p][q];
            vectors[p][q] = p == q ? 1.0 : 0.0;
        }
        b[p] = values[p] = a[p][p];
        z[p] = 0.0;
    }

    for (int sweep = 1; sweep <= kMaxSweeps; ++sweep) {
        double offDiagonal = 0.0;
        for (int p = 0; p < kSize - 1; ++p)
            for (int q = p + 1; q < kSize; ++q)
                offDiagonal += std::fabs(a[p][q]);
        // An exact zero is reachable because, after the fourth sweep, elements that are too small
        // are set to 0.0 below.
        if (offDiagonal == 0.0) {
            MakeMostlyNonNegative(vectors);
            return 1;
        }
        // Early sweeps rotate only the large elements; later ones every non-zero one.
        double threshold = sweep < 4 ? 0.2 * offDiagonal / (kSize * kSize) : 0.0;

        for (int p = 0; p < kSize - 1; ++p) {
            for (int q = p + 1; q < kSize; ++q) {
                // g is the element scaled by 100; adding it to a diagonal value that does not
                // change shows the element lies below that value's rounding.
                double g = 100.0 * std::fabs(a[p][q]);
                // An element too small to change either diagonal element is dropped.
                if (sweep > 4 && std::fabs(values[p]) + g == std::fabs(values[p]) &&
                    std::fabs(values[q]) + g == std::fabs(values[q])) {
                    a[p][q] = 0.0;
                } else if (std::fabs(a[p][q]) > threshold) {
                    double h = values[q] - values[p];
                    double t;
                    // When h dwarfs a[p][q], theta would be huge and squaring it could overflow,
                    // so t = 1 / (2 theta) = a[p][q] / h is used directly.
                    if (std::fabs(h) + g == std::fabs(h)) {
                        t = a[p][q] / h;
                    } else {
                        double theta = 0.5 * h / a[p][q];
                        // This is the smaller root of t^2 + 2 theta t - 1 = 0, which keeps the
                        // rotation angle at no more than 45 degrees.
                        t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
                        if (theta < 0.0)
                            t = -t;
                    }
                    double c = 1.0 / std::sqrt(1.0 + t * t);
                    double s = t * c;
                    double tau = s / (1.0 + c);
                    h = t * a[p][q];
                    z[p] -= h;
                    z[q] += h;
                    values[p] -= h;
                    values[q] += h;
                    a[p][q] = 0.0;
                    for (int j = 0; j < p; ++j)
                        Rotate(a, j, p, j, q, s, tau);
                    for (int j = p + 1; j < q; ++j)
                        Rotate(a, p, j, j, q, s, tau);
                    for (int j = q + 1; j < kSize; ++j)
                        Rotate(a, p, j, q, j, s, tau);
                    for (int j = 0; j < kSize; ++j)
                        Rotate(vectors, j, p, j, q, s, tau);
                }
            }
        }
        // Values are rebuilt from the diagonal at the start of the sweep plus the summed changes,
        // not kept as running sums of single updates.
        for (int p = 0; p < kSize; ++p) {
            b[p] += z[p];
            values[p] = b[p];
            z[p] = 0.0;
        }
    }
    // Without convergence in 100 sweeps, values and vectors hold the state of the last sweep.
    return 0;
}
