#pragma once

#include "platform/d3d8/d3d8_types.h"

// The matrix operations of D3DX that the render device uses, on Direct3D's layout
// (row vectors, p' = p M). Each returns out; out may be one of the inputs.

namespace platform {

// out = a b: b acts after a.
t_d3d_matrix *D3DXMatrixMultiply(t_d3d_matrix *out, const t_d3d_matrix *a, const t_d3d_matrix *b);

// out = m^-1, and *determinant = det(m) when determinant is not null. Null, with out
// unchanged, when m is singular.
t_d3d_matrix *D3DXMatrixInverse(t_d3d_matrix *out, float *determinant, const t_d3d_matrix *m);

// The left-handed orthographic projection of the box [left, right] x [bottom, top] x
// [zNear, zFar] onto x, y in -1..1 and depth 0..1.
t_d3d_matrix *D3DXMatrixOrthoOffCenterLH(t_d3d_matrix *out, float left, float right, float bottom, float top,
                                         float zNear, float zFar);

}  // namespace platform
