#pragma once

// One viewpoint: a position, an orientation whose rows are the camera's right, up and
// viewing directions (left-handed: looking along +z with +y up, right is +x), two
// fields of view in degrees, a scale value kept for its users, and the last roll.
// Matrices are 16 floats, row-major, mapping column vectors (the engine layout).
class CCamera {
public:
    CCamera();
    virtual ~CCamera() = default;

    // Looks from eye towards target; the roll is stored (it does not turn the basis).
    virtual void LookAt(const float eye[3], const float target[3], float roll);
    // Sets position and orientation (9 floats, row by row) as they are.
    virtual void Set(const float position[3], const float orientation[9]);
    virtual void SetScale(float scale);
    virtual void SetFovX(float degrees);
    virtual void SetFovY(float degrees);

    // World to camera space: row i is (orientation row i, -(row i . position)).
    virtual void GetViewMatrix(float matrix[16]);
    // The inverse of the view matrix (exact for a rotation with uniform scale); writes
    // nothing when the view matrix is degenerate.
    virtual void GetInverseViewMatrix(float matrix[16]);
    virtual void GetOrientation(float orientation[9]);
    virtual void GetPositionD(double position[3]);
    virtual void GetPosition(float position[3]);
    virtual void SetPosition(const float position[3]);
    virtual void GetDirectionD(double direction[3]);
    virtual void GetDirection(float direction[3]);
    virtual float GetFovX();
    virtual float GetFovY();
    virtual float GetRoll();
    virtual float GetScale();

    // The four side planes (a, b, c, d) of the view frustum, then a near plane when
    // near >= 0 and a far plane when far >= 0; the array must hold six planes. A point
    // p is inside a plane when a·x + b·y + c·z + d >= 0.
    virtual void GetFrustumPlanes(float nearDistance, float farDistance, float planes[6][4]);

    // Copies position, orientation, fields of view, scale value and roll.
    virtual void Copy(CCamera *destination);

private:
    float m_position[3];
    float m_orientation[3][3];
    float m_fovX;
    float m_fovY;
    float m_scale;
    float m_roll;
};
