/*
 * Checks the matrix helpers, which treat points as row vectors multiplied on the left, so a
 * translation sits in row 3. It covers product order and output aliasing, inversion with its
 * determinant, refusal of a singular matrix, the orthographic projection's mapping into the clip
 * cube, and vertex sizes derived from FVF flags. Transform is the independent reference used to
 * apply a matrix to a point.
 */
#include "platform/d3d8/d3d8_fvf.h"
#include "platform/d3dx/d3dx_fvf.h"
#include "platform/d3dx/d3dx_math.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

const t_d3d_matrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// A rotation, a scale and a translation together, as a view or world matrix has them.
const t_d3d_matrix kAffine = {{{0, 2, 0, 0}, {-3, 0, 0, 0}, {0, 0, 4, 0}, {5, 6, 7, 1}}};

void ExpectNear(const t_d3d_matrix &actual, const t_d3d_matrix &expected)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-5f) << row << ", " << column;
    }
}

void Transform(const t_d3d_matrix &m, const float in[4], float out[4])
{
    for (int column = 0; column < 4; ++column)
        out[column] = in[0] * m.m[0][column] + in[1] * m.m[1][column] + in[2] * m.m[2][column] + in[3] * m.m[3][column];
}

TEST(D3DXMatrix, ProductAppliesTheLeftMatrixFirstAndMayOverwriteAnInput)
{
    t_d3d_matrix scale = kIdentity;
    scale.m[0][0] = 2;
    t_d3d_matrix shift = kIdentity;
    shift.m[3][0] = 10;
    t_d3d_matrix product;
    // product = scale · shift: the point (1,0,0,1) is first scaled to x = 2, then shifted by 10 to
    // 12.
    D3DXMatrixMultiply(&product, &scale, &shift);
    const float point[4] = {1, 0, 0, 1};
    float moved[4];
    Transform(product, point, moved);
    EXPECT_FLOAT_EQ(moved[0], 12.0f);  // scaled, then shifted

    // The output may be the same object as an input, and the output pointer is returned.
    EXPECT_EQ(D3DXMatrixMultiply(&scale, &scale, &shift), &scale);
    ExpectNear(scale, product);
}

TEST(D3DXMatrix, InverseUndoesTheMatrixAndGivesTheDeterminant)
{
    t_d3d_matrix inverse, product;
    float determinant = 0;
    ASSERT_EQ(D3DXMatrixInverse(&inverse, &determinant, &kAffine), &inverse);
    EXPECT_FLOAT_EQ(determinant, 24.0f);
    // Checked in both orders, so the result is a true two-sided inverse.
    ExpectNear(*D3DXMatrixMultiply(&product, &kAffine, &inverse), kIdentity);
    ExpectNear(*D3DXMatrixMultiply(&product, &inverse, &kAffine), kIdentity);

    // A general matrix, projection-like.
    const t_d3d_matrix general = {{{2, 1, 0, 0}, {0, 3, 1, 0}, {1, 0, 1.5f, 1}, {0.5f, 2, -1, 0}}};
    // A null determinant pointer is allowed.
    ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &general), nullptr);
    ExpectNear(*D3DXMatrixMultiply(&product, &general, &inverse), kIdentity);
}

TEST(D3DXMatrix, SingularMatrixHasNoInverseAndLeavesTheOutputAlone)
{
    t_d3d_matrix singular = kIdentity;
    // A zero on the diagonal of a diagonal matrix makes its determinant 0.
    singular.m[2][2] = 0;
    t_d3d_matrix out = kAffine;
    float determinant = 7;
    // Returns null and writes 0 to the determinant, but leaves out as it was.
    EXPECT_EQ(D3DXMatrixInverse(&out, &determinant, &singular), nullptr);
    EXPECT_FLOAT_EQ(determinant, 0.0f);
    ExpectNear(out, kAffine);
}

TEST(D3DXMatrix, OrthoOffCenterMapsTheBoxCornersToTheClipCube)
{
    t_d3d_matrix ortho;
    // Left 10, right 30, bottom -5, top 15, near 1, far 11. For the box's centre (20, 5, 6), z
    // maps to (6 - 1) / (11 - 1) = 0.5.
    D3DXMatrixOrthoOffCenterLH(&ortho, 10, 30, -5, 15, 1, 11);
    const struct {
        float in[4];
        float out[3];
    } kCorners[] = {
        {{10, -5, 1, 1}, {-1, -1, 0}},
        {{30, 15, 11, 1}, {1, 1, 1}},
        {{20, 5, 6, 1}, {0, 0, 0.5f}},
    };
    for (const auto &corner : kCorners) {
        float clip[4];
        Transform(ortho, corner.in, clip);
        // An orthographic matrix keeps w = 1, so clip coordinates need no divide.
        EXPECT_FLOAT_EQ(clip[3], 1.0f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(clip[i], corner.out[i], 1e-6f) << i;
    }
}

TEST(D3DXGetFVFVertexSize, AddsEveryField)
{
    const struct {
        uint32_t fvf;
        uint32_t size;
    } kFormats[] = {
        {D3DFVF_XYZ, 12},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
        {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2, 40},
        {D3DFVF_XYZB5 | D3DFVF_PSIZE | D3DFVF_SPECULAR, 40},
        // Set 0 with one float, set 1 with four.
        {D3DFVF_XYZ | D3DFVF_TEX2 | (D3DFVF_TEXTUREFORMAT1 << 16) | (D3DFVF_TEXTUREFORMAT4 << 18), 32},
        {D3DFVF_DIFFUSE, 0},
    };
    for (const auto &format : kFormats)
        EXPECT_EQ(D3DXGetFVFVertexSize(format.fvf), format.size) << std::hex << format.fvf;
}

}  // namespace
