/*
 * Sets and reads Direct3D's projection, view, world and texture transforms from engine matrices.
 * It keeps a stack of 3x4 world matrices, and projects points and casts rays with a cached
 * world-view-projection product. Every set goes through SetD3DTransform, which marks that product
 * stale, so UpdateViewProj reads the three transforms back from the device on the next query or
 * projection. FromEngine and ToEngine transpose matrices on the way in and out.
 */
#include "DEVICE/d3d8_render.h"

#include "COMMON/angles.h"
#include "platform/d3d8/d3d8_device.h"
#include "platform/d3dx/d3dx_math.h"

#include <algorithm>
#include <cmath>

// Projection, view, world stack and texture transforms, and the conversions between
// screen points and world rays. Engine matrices are the transpose of Direct3D's.

using namespace platform;

namespace {

// This is the lower bound on clip w before dividing, so points on or behind the eye plane neither
// divide by zero nor flip sign.
constexpr float kMinW = 0.001f;

t_d3d_matrix FromEngine(const float *matrix)
{
    t_d3d_matrix d3d;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            d3d.m[column][row] = matrix[row * 4 + column];
    }
    return d3d;
}

void ToEngine(const t_d3d_matrix &d3d, float *matrix)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            matrix[row * 4 + column] = d3d.m[column][row];
    }
}

// Direct3D's transform of an engine type; 0 for none.
int TransformType(int type, D3DTRANSFORMSTATETYPE *d3dType)
{
    if (type == TRANSFORM_PROJECTION)
        *d3dType = D3DTS_PROJECTION;
    else if (type == TRANSFORM_WORLD)
        *d3dType = D3DTS_WORLD;
    else if (type == TRANSFORM_VIEW)
        *d3dType = D3DTS_VIEW;
    else if (type >= TRANSFORM_TEXTURE0 && type < TRANSFORM_TEXTURE0 + 8)
        *d3dType = static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + (type - TRANSFORM_TEXTURE0));
    else
        return 0;
    return 1;
}

}  // namespace

int CRendDeviceDX8::SetD3DTransform(D3DTRANSFORMSTATETYPE type, const t_d3d_matrix &matrix)
{
    ASSERT(device);
    // Every transform change, including texture ones, drops the cached product.
    InvalidateMatrixCache();
    return Succeeded(device->SetTransform(type, matrix));
}

void CRendDeviceDX8::InvalidateMatrixCache()
{
    m_viewProjValid = 0;
}

int CRendDeviceDX8::SetPerspective(float horizontalFov, float verticalFov, float zNear, float zFar)
{
    t_d3d_matrix projection = {};
    // Each axis scale is the cotangent of half its field of view: a 90-degree field gives
    // 1/tan(45°) = 1.
    projection.m[0][0] = 1.0f / std::tan(horizontalFov * kRadiansPerDegree / 2);
    projection.m[1][1] = 1.0f / std::tan(verticalFov * kRadiansPerDegree / 2);
    // Depth maps to 0 at zNear and to 1 at zFar after the divide. The m[2][3] entry of 1 copies
    // view z into w.
    projection.m[2][2] = zFar / (zFar - zNear);
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -zNear * zFar / (zFar - zNear);
    ++m_renderStats.transform_changes;
    return SetD3DTransform(D3DTS_PROJECTION, projection);
}

int CRendDeviceDX8::SetPerspectiveFov(float zNear, float zFar, float fov)
{
    // Every entry is the usual one multiplied by sin(fov/2): cos stands for cot times sin, and w
    // becomes sin times z. After the divide this matches SetPerspective with both fields equal to
    // fov, but w is scaled by sin.
    float s = std::sin(fov * kRadiansPerDegree / 2);
    float c = std::cos(fov * kRadiansPerDegree / 2);
    float q = s / (1 - zNear / zFar);
    t_d3d_matrix projection = {};
    projection.m[0][0] = c;
    projection.m[1][1] = c;
    projection.m[2][2] = q;
    projection.m[2][3] = s;
    projection.m[3][2] = -zNear * q;
    ++m_renderStats.transform_changes;
    return SetD3DTransform(D3DTS_PROJECTION, projection);
}

int CRendDeviceDX8::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    t_d3d_matrix projection;
    // This is a left-handed orthographic box, which may be off-centre.
    D3DXMatrixOrthoOffCenterLH(&projection, left, right, bottom, top, zNear, zFar);
    ++m_renderStats.transform_changes;
    return SetD3DTransform(D3DTS_PROJECTION, projection);
}

int CRendDeviceDX8::GetTransform(int type, float *matrix)
{
    D3DTRANSFORMSTATETYPE d3dType;
    if (!TransformType(type, &d3dType))
        return 0;
    ASSERT(device);
    t_d3d_matrix d3d;
    if (!Succeeded(device->GetTransform(d3dType, &d3d)))
        return 0;
    ToEngine(d3d, matrix);
    return 1;
}

int CRendDeviceDX8::SetTransform(int type, const float *matrix)
{
    D3DTRANSFORMSTATETYPE d3dType;
    if (!TransformType(type, &d3dType))
        return 0;
    ++m_renderStats.transform_changes;
    return SetD3DTransform(d3dType, FromEngine(matrix));
}

int CRendDeviceDX8::PushMatrix(const float *matrix, int multiply)
{
    // Entries are 3x4 row-major: rotation in columns 0 to 2, translation in column 3. Entry 0 is
    // the base and is never popped.
    ASSERT(m_worldTop + 1 < kWorldStack);
    const float *previous = m_worldStack[m_worldTop];
    float *entry = m_worldStack[++m_worldTop];
    if (multiply) {
        // (R1, t1) then (R2, t2): R1 R2 and R1 t2 + t1.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                // The new translation column starts from the previous translation and adds the
                // previous rotation times the pushed translation.
                float sum = column == 3 ? previous[row * 4 + 3] : 0.0f;
                for (int k = 0; k < 3; ++k)
                    sum += previous[row * 4 + k] * matrix[k * 4 + column];
                entry[row * 4 + column] = sum;
            }
        }
    } else {
        // Only 12 floats are taken, so the pushed matrix's bottom row is ignored.
        std::copy(matrix, matrix + 12, entry);
    }
    ++m_renderStats.transform_changes;
    return SetWorldFromStack();
}

int CRendDeviceDX8::PopMatrix()
{
    ASSERT(m_worldTop > 0);
    --m_worldTop;
    return SetWorldFromStack();
}

int CRendDeviceDX8::SetWorldFromStack()
{
    // The bottom row is made 0,0,0,1 before the matrix is transposed and set.
    float matrix[16] = {};
    std::copy(m_worldStack[m_worldTop], m_worldStack[m_worldTop] + 12, matrix);
    matrix[15] = 1.0f;
    return SetD3DTransform(D3DTS_WORLD, FromEngine(matrix));
}

int CRendDeviceDX8::UpdateViewProj()
{
    if (m_viewProjValid)
        return 1;
    ASSERT(device);
    t_d3d_matrix world, view, projection;
    if (!Succeeded(device->GetTransform(D3DTS_WORLD, &world)) || !Succeeded(device->GetTransform(D3DTS_VIEW, &view)) ||
        !Succeeded(device->GetTransform(D3DTS_PROJECTION, &projection)))
        return 0;
    // The product is world, then view, then projection, in Direct3D's row-vector order.
    D3DXMatrixMultiply(&m_viewProj, &world, &view);
    D3DXMatrixMultiply(&m_viewProj, &m_viewProj, &projection);
    m_viewProjValid = 1;
    return 1;
}

int CRendDeviceDX8::GetViewProjMatrix(float *matrix)
{
    if (!UpdateViewProj())
        return 0;
    ToEngine(m_viewProj, matrix);
    return 1;
}

int CRendDeviceDX8::ProjectPoints(const void *points, int pointStride, void *out, int outStride, int count)
{
    if (!UpdateViewProj())
        return 0;
    const float(*m)[4] = m_viewProj.m;
    for (int i = 0; i < count; ++i) {
        // Strides are in bytes, so points can sit inside larger records. Each point is read as
        // three floats with an implied w of 1.
        const float *p = reinterpret_cast<const float *>(static_cast<const char *>(points) + i * pointStride);
        float clip[4];
        for (int column = 0; column < 4; ++column)
            clip[column] = p[0] * m[0][column] + p[1] * m[1][column] + p[2] * m[2][column] + m[3][column];
        float w = std::max(clip[3], kMinW);
        float *o = reinterpret_cast<float *>(static_cast<char *>(out) + i * outStride);
        // Normalised x from -1 to 1 maps to 0 to width, and y is flipped so that +1 is the top. At
        // 640 wide, a normalised x of 0 gives 320.
        o[0] = (clip[0] / w + 1) * m_width / 2;
        o[1] = (1 - clip[1] / w) * m_height / 2;
        o[2] = clip[2] / w;
        // Each output holds four floats: screen x, screen y, depth, and the clamped w.
        o[3] = w;
    }
    return 1;
}

int CRendDeviceDX8::ScreenToRay(float x, float y, float *origin, float *direction)
{
    ASSERT(device);
    t_d3d_matrix projection, view, inverse;
    if (!Succeeded(device->GetTransform(D3DTS_PROJECTION, &projection)) ||
        !Succeeded(device->GetTransform(D3DTS_VIEW, &view)))
        return 0;
    // A view matrix that cannot be inverted gives 0.
    if (!D3DXMatrixInverse(&inverse, nullptr, &view))
        return 0;
    // A pixel becomes a view-space direction at z=1, using only the projection's two axis scales.
    // The centre pixel gives (0,0,1).
    float vx = (2 * x / m_width - 1) / projection.m[0][0];
    float vy = -(2 * y / m_height - 1) / projection.m[1][1];
    for (int i = 0; i < 3; ++i) {
        direction[i] = vx * inverse.m[0][i] + vy * inverse.m[1][i] + inverse.m[2][i];
        // The origin is the inverse view's translation row, which is the camera position. The
        // direction is not normalised.
        origin[i] = inverse.m[3][i];
    }
    return 1;
}
