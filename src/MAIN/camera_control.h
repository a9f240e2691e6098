#pragma once

#include "COMMON/camera.h"

class CApplication;
struct t_input_event;

// The free application camera, driven by the arrow and Page keys, the screen edges,
// Shift+arrows (orbit), the mouse's rotation and pan drags and the wheel. Motion speeds
// ramp up over half a second; ClampCamera keeps the camera over the map and above the
// ground. Times are game time in seconds.
class CCameraControl {
public:
    explicit CCameraControl(CApplication &app);

    CCamera &GetCamera() { return m_camera; }

    // Key and wheel events without a chooser: the hotkeys first, then the camera keys.
    void CameraKeyControl(const t_input_event &event, float time);
    // Every mouse move without a chooser: screen-edge motion.
    void MouseCameraControl(float time);
    // Button events without a chooser: rotation and pan drags.
    void MouseButtonControl(const t_input_event &event);
    // Each frame before rendering: moves the camera by every motion running.
    void CameraAnimation(float time);
    // Keeps x and z within -4096..4096 and the height at most 2700; with a scene, at
    // least 300 above the terrain (250 in editor mode); never below 155. Nothing while
    // the clamp is switched off.
    void ClampCamera(CCamera &camera);
    void SetClampEnabled(bool on) { m_clamp = on; }
    bool IsClampEnabled() const { return m_clamp; }

    // No drag, no camera key and no orbit running: a modal dialog may come up.
    bool IsSettled() const;
    bool IsDragging() const { return m_dragging; }

    // The height above the ground that height keeping returns to, and its time; height
    // keeping starts with the first one.
    void SetHeightAboveGround(float height, float time);
    float GetHeightAboveGround() const { return m_heightAboveGround; }

private:
    struct t_motion {
        int keys = 0;        // held keys driving it
        int edge = 0;        // screen-edge direction, 0 for none
        int direction = 0;
        float start = 0.0f;
        float last = 0.0f;
        bool Running() const { return keys > 0 || edge != 0; }
    };
    enum { MOTION_NONE, MOTION_SIDEWAYS, MOTION_FORWARD, MOTION_VERTICAL, MOTION_ORBIT };

    void StartMotion(t_motion &motion, int direction, float time);
    void StartKeyMotion(int scan, int kind, int direction, float time);
    void StopKeyMotion(int scan);
    void StartEdge(t_motion &motion, int direction, float time);
    void Wheel(const t_input_event &event, float time);
    void TakeOrbitFromCamera();
    float Ground(float x, float z);
    float LinearStep(t_motion &motion, float time);
    void MoveHorizontally(float right, float forward);
    void PlaceOnOrbit();
    t_motion *MotionOf(int kind);
    int RotationButton() const;
    int PanButton() const;

    CApplication &m_app;
    CCamera m_camera;
    bool m_clamp = true;
    t_motion m_sideways, m_forward, m_vertical, m_orbit;
    unsigned char m_keyMotion[256] = {};  // what each held key started
    bool m_rotating = false;
    bool m_panning = false;
    bool m_dragging = false;
    int m_dragX = 0, m_dragY = 0;  // the pointer at the last frame of a drag
    float m_yaw = 0.0f, m_pitch = -0.7f, m_orbitDistance = 1000.0f;
    float m_target[3] = {};
    float m_heightAboveGround = 500.0f;
    float m_heightTime = 0.0f;
    bool m_keepHeight = false;
};
