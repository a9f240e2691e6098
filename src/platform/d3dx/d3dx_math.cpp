/*
 * Provides a matrix product, a general 4 x 4 inverse and an off-centre orthographic projection on
 * row-major float matrices. Each writes through out and returns it. Multiply and Inverse build the
 * result in a local before storing it, which lets out alias an input.
 */
#include "platform/d3dx/d3dx_math.h"

namespace platform {

t_d3d_matrix *D3DXMatrixMultiply(t_d3d_matrix *out, const t_d3d_matrix *a, const t_d3d_matrix *b)
{
    t_d3d_matrix product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // This is row of a times column of b. With row vectors, p (a b) applies a first.
            product.m[row][column] = a->m[row][0] * b->m[0][column] + a->m[row][1] * b->m[1][column] +
                                     a->m[row][2] * b->m[2][column] + a->m[row][3] * b->m[3][column];
        }
    }
    *out = product;
    return out;
}

t_d3d_matrix *D3DXMatrixInverse(t_d3d_matrix *out, float *determinant, const t_d3d_matrix *m)
{
    // Cofactors from the 2 x 2 minors of the top and bottom row pairs.
    const float(*a)[4] = m->m;
    // s0..s5 are the six 2 x 2 determinants of rows 0 and 1, and c0..c5 are those of rows 2 and 3
    // on the complementary column pairs. Expanding by these pairs gives the determinant in six
    // products.
    float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (determinant)
        *determinant = det;
    // Only an exact zero counts as singular; a tiny determinant still inverts, to large entries.
    // The determinant has already been written by this point.
    if (det == 0.0f)
        return nullptr;
    float inv = 1.0f / det;
    t_d3d_matrix r;
    // Each entry is an adjugate cofactor built from the same twelve minors, divided by det. For
    // the identity, r.m[0][0] = (1 * 1 - 0 + 0) * 1 = 1.
    r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * inv;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * inv;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * inv;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * inv;
    r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * inv;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * inv;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * inv;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * inv;
    r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * inv;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * inv;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * inv;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * inv;
    r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * inv;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * inv;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * inv;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * inv;
    *out = r;
    return out;
}

t_d3d_matrix *D3DXMatrixOrthoOffCenterLH(t_d3d_matrix *out, float left, float right, float bottom, float top,
                                         float zNear, float zFar)
{
    *out = t_d3d_matrix();
    // Worked example: left 0 and right 800 give m[0][0] = 0.0025 and m[3][0] = -1, so x 0 maps to
    // -1 and x 800 maps to 1.
    out->m[0][0] = 2.0f / (right - left);
    out->m[1][1] = 2.0f / (top - bottom);
    out->m[2][2] = 1.0f / (zFar - zNear);
    out->m[3][0] = (left + right) / (left - right);
    // With top 0 and bottom 600, m[1][1] = -1/300 and m[3][1] = 1, so y 0 maps to 1 and y 600 maps
    // to -1.
    out->m[3][1] = (top + bottom) / (bottom - top);
    // Together with m[2][2], z maps to (z - zNear) / (zFar - zNear): zNear goes to 0 and zFar goes
    // to 1.
    out->m[3][2] = zNear / (zNear - zFar);
    out->m[3][3] = 1.0f;
    return out;
}

}  // namespace platform
