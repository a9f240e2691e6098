#pragma once

// Eigenvalues and eigenvectors of a symmetric 3 x 3 matrix by cyclic Jacobi rotations
// (at most 100 sweeps). Eigenvector j is column j of `vectors`, of unit length; the
// values are not sorted. Each column with fewer than two non-negative components is
// negated, so that at least two are >= 0. 1 on convergence, else 0.
int jacobi(const double matrix[3][3], double values[3], double vectors[3][3]);
