/*
 * Keeps one viewpoint and derives from it a view matrix, that matrix's inverse and frustum planes.
 * LookAt builds the orientation rows by cross products. GetFrustumPlanes uses GetInverseViewMatrix
 * to carry window corners into the world, then builds planes through the stored position. The
 * scale value plays no part in any matrix; the getters and Copy hand back the stored fields
 * unchanged.
 */
#include "COMMON/camera.h"

#include "COMMON/angles.h"
#include "COMMON/vector3.h"

#include <cmath>
#include <cstring>

namespace {

// Bound on each component of direction x up; below it, the view counts as straight up or down.
constexpr float kLookingStraightUpOrDown = 0.0001f;
// Bound on the squared length of the view matrix's first row.
constexpr float kDegenerateScale = 5e-6f;
// The side planes pass through the camera, so this distance only scales the corner directions and
// does not move those planes.
constexpr float kFrustumTargetDistance = 10.0f;

void Identity(float matrix[16])
{
    std::memset(matrix, 0, 16 * sizeof(float));
    matrix[0] = matrix[5] = matrix[10] = matrix[15] = 1.0f;
}

// The plane with this normal through this point.
void PlaneThrough(const float normal[3], const float point[3], float plane[4])
{
    plane[0] = normal[0];
    plane[1] = normal[1];
    plane[2] = normal[2];
    // With d = -(n . point), the point itself gives n . p + d = 0, and points on the normal's side
    // give a positive value.
    plane[3] = -Dot3(normal, point);
}

}  // namespace

// Starts at the origin with identity orientation, so it looks along +z with 90 degree fields.
CCamera::CCamera() : m_position{0.0f, 0.0f, 0.0f}, m_fovX(90.0f), m_fovY(90.0f), m_scale(1.0f), m_roll(0.0f)
{
    std::memset(m_orientation, 0, sizeof m_orientation);
    m_orientation[0][0] = m_orientation[1][1] = m_orientation[2][2] = 1.0f;
}

void CCamera::LookAt(const float eye[3], const float target[3], float roll)
{
    float direction[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    NormaliseIfLongEnough(direction);

    float up[3] = {0.0f, 1.0f, 0.0f};
    float test[3];
    Cross3(test, direction, up);
    // Looking along up makes direction x up vanish, leaving no right vector, so +z is used as up
    // instead; direction (0, 1, 0) then gives right (-1, 0, 0) and true up (0, 0, 1).
    if (std::fabs(test[0]) < kLookingStraightUpOrDown && std::fabs(test[1]) < kLookingStraightUpOrDown &&
        std::fabs(test[2]) < kLookingStraightUpOrDown) {
        up[1] = 0.0f;
        up[2] = 1.0f;
    }

    float right[3];
    // Looking along +z gives right (1, 0, 0) and true up (0, 1, 0). True up is built from the
    // unnormalised right and stays perpendicular to it.
    Cross3(right, up, direction);
    float trueUp[3];
    Cross3(trueUp, direction, right);
    NormaliseIfLongEnough(right);
    NormaliseIfLongEnough(trueUp);

    std::memcpy(m_orientation[0], right, sizeof right);
    std::memcpy(m_orientation[1], trueUp, sizeof trueUp);
    std::memcpy(m_orientation[2], direction, sizeof direction);
    std::memcpy(m_position, eye, sizeof m_position);
    m_roll = roll;
}

// Nothing is orthonormalised here; GetInverseViewMatrix assumes rows that are orthogonal and of
// equal length.
void CCamera::Set(const float position[3], const float orientation[9])
{
    std::memcpy(m_position, position, sizeof m_position);
    std::memcpy(m_orientation, orientation, sizeof m_orientation);
}

void CCamera::SetScale(float scale)
{
    m_scale = scale;
}

void CCamera::SetFovX(float degrees)
{
    m_fovX = degrees;
}

void CCamera::SetFovY(float degrees)
{
    m_fovY = degrees;
}

void CCamera::GetViewMatrix(float matrix[16])
{
    Identity(matrix);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            matrix[row * 4 + column] = m_orientation[row][column];
        // The translation column makes the camera position map to the origin.
        matrix[row * 4 + 3] = -Dot3(m_orientation[row], m_position);
    }
}

void CCamera::GetInverseViewMatrix(float matrix[16])
{
    float view[16];
    GetViewMatrix(view);
    // For rows of length s the inverse is the transpose divided by s squared; rows of length 2
    // give scale 4.
    float scale = view[0] * view[0] + view[1] * view[1] + view[2] * view[2];
    // On this return the caller's matrix is untouched, which is why GetFrustumPlanes fills it with
    // identity first.
    if (std::fabs(scale) < kDegenerateScale)
        return;

    Identity(matrix);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix[row * 4 + column] = view[column * 4 + row] / scale;
    // The inverse's translation is minus the inverted 3x3 part applied to the view's translation.
    for (int row = 0; row < 3; ++row) {
        float sum = 0.0f;
        for (int column = 0; column < 3; ++column)
            sum += matrix[row * 4 + column] * view[column * 4 + 3];
        matrix[row * 4 + 3] = -sum;
    }
}

void CCamera::GetOrientation(float orientation[9])
{
    std::memcpy(orientation, m_orientation, sizeof m_orientation);
}

void CCamera::GetPositionD(double position[3])
{
    for (int i = 0; i < 3; ++i)
        position[i] = m_position[i];
}

void CCamera::GetPosition(float position[3])
{
    std::memcpy(position, m_position, sizeof m_position);
}

void CCamera::SetPosition(const float position[3])
{
    std::memcpy(m_position, position, sizeof m_position);
}

void CCamera::GetDirectionD(double direction[3])
{
    for (int i = 0; i < 3; ++i)
        direction[i] = m_orientation[2][i];
}

void CCamera::GetDirection(float direction[3])
{
    std::memcpy(direction, m_orientation[2], sizeof m_orientation[2]);
}

float CCamera::GetFovX()
{
    return m_fovX;
}

float CCamera::GetFovY()
{
    return m_fovY;
}

float CCamera::GetRoll()
{
    return m_roll;
}

float CCamera::GetScale()
{
    return m_scale;
}

void CCamera::GetFrustumPlanes(float nearDistance, float farDistance, float planes[6][4])
{
    float inverse[16];
    Identity(inverse);
    // A degenerate view leaves identity here, so the corners stay in camera space instead of being
    // left undefined.
    GetInverseViewMatrix(inverse);

    // The corners of the view window at the target distance, in camera space, placed
    // into the world. They run round the window counter-clockwise as the camera sees
    // it, so every side normal points into the frustum, as the near and far ones do.
    float halfWidth = kFrustumTargetDistance * std::tan(m_fovX * kRadiansPerDegree / 2.0f);
    // At 90 degrees, tan(45) is 1, so both half extents are 10.
    float halfHeight = kFrustumTargetDistance * std::tan(m_fovY * kRadiansPerDegree / 2.0f);
    const float cameraCorners[4][3] = {{-halfWidth, halfHeight, kFrustumTargetDistance},
                                       {-halfWidth, -halfHeight, kFrustumTargetDistance},
                                       {halfWidth, -halfHeight, kFrustumTargetDistance},
                                       {halfWidth, halfHeight, kFrustumTargetDistance}};
    float cornerDirections[4][3];
    for (int corner = 0; corner < 4; ++corner)
        for (int row = 0; row < 3; ++row) {
            const float *m = &inverse[row * 4];
            float world = m[0] * cameraCorners[corner][0] + m[1] * cameraCorners[corner][1] +
                          m[2] * cameraCorners[corner][2] + m[3];
            // Subtracting the position turns each world corner into a direction from the camera.
            cornerDirections[corner][row] = world - m_position[row];
        }

    int count = 0;
    for (int side = 0; side < 4; ++side) {
        float normal[3];
        // Each side normal is the cross product of two neighbouring corner directions, so every
        // side plane contains the camera position.
        Cross3(normal, cornerDirections[side], cornerDirections[(side + 1) % 4]);
        NormaliseIfLongEnough(normal);
        PlaneThrough(normal, m_position, planes[count++]);
    }

    float forward[3];
    for (int i = 0; i < 3; ++i)
        forward[i] = kFrustumTargetDistance * m_orientation[2][i];
    NormaliseIfLongEnough(forward);
    // A negative distance leaves that plane out, so 4 to 6 planes are written. The far plane takes
    // slot 4 when there is no near plane, and unused slots keep the caller's values.
    if (nearDistance >= 0.0f) {
        float point[3];
        for (int i = 0; i < 3; ++i)
            point[i] = m_position[i] + nearDistance * forward[i];
        PlaneThrough(forward, point, planes[count++]);
    }
    if (farDistance >= 0.0f) {
        // The far normal points back towards the camera, so points nearer than the far distance
        // are inside.
        float backward[3] = {-forward[0], -forward[1], -forward[2]};
        float point[3];
        for (int i = 0; i < 3; ++i)
            point[i] = m_position[i] + farDistance * forward[i];
        PlaneThrough(backward, point, planes[count++]);
    }
}

void CCamera::Copy(CCamera *destination)
{
    // Fields are copied into the existing destination in place; nothing is allocated.
    std::memcpy(destination->m_position, m_position, sizeof m_position);
    std::memcpy(destination->m_orientation, m_orientation, sizeof m_orientation);
    destination->m_fovX = m_fovX;
    destination->m_fovY = m_fovY;
    destination->m_scale = m_scale;
    destination->m_roll = m_roll;
}
