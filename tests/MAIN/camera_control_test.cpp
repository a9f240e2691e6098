/*
 * Exercises the application's camera control over the shared fixture, whose scene reports a set
 * terrain height and whose input state holds the mouse buttons. ClampCamera is checked against the
 * ground, the map edge and the ceiling. Wheel events either zoom or, with the pan button held, go
 * to the module as game events. Held keys ramp the speed up and a key-up stops it, the mouse at
 * the screen edge slides the camera, and a pan drag holds the modules' camera lock.
 */
#include "app_doubles.h"

#include <cmath>

namespace {

using CameraControl = AppTest;

float Height(CCamera &camera)
{
    float position[3];
    camera.GetPosition(position);
    return position[1];
}

// Puts the eye at the given point looking 1000 ahead along z and down to height 0, so each case
// starts from a known position.
void Place(CCamera &camera, float x, float y, float z)
{
    const float eye[3] = {x, y, z};
    const float target[3] = {x, 0.0f, z + 1000.0f};
    camera.LookAt(eye, target, 0.0f);
}

t_input_event Key(uint32_t type, int scan)
{
    t_input_event event = {};
    event.type = type;
    event.scan = scan;
    return event;
}

// Terrain 1000 high: the floor is 1150 and the camera keeps 150 more in play, 100 more
// in the editor; x and z stay within 4096, the height within 2700, never below 155.
TEST_F(CameraControl, ClampKeepsTheCameraOverTheMapAndAboveTheGround)
{
    // Worked from the cases: terrain 1000 in play gives 1000 + 150 + 150 = 1300, in the editor
    // 1150 + 100 = 1250; a -400 valley would give -100, so the 155 minimum wins.
    const struct {
        const char *why;
        bool scene, editor;
        float terrain, x, y, z;
        float wantX, wantY, wantZ;
    } cases[] = {
        {"under the floor, in play", true, false, 1000.0f, 0.0f, 900.0f, 0.0f, 0.0f, 1300.0f, 0.0f},
        {"just above the floor, in play", true, false, 1000.0f, 0.0f, 1200.0f, 0.0f, 0.0f, 1300.0f, 0.0f},
        {"just above the floor, editor", true, true, 1000.0f, 0.0f, 1200.0f, 0.0f, 0.0f, 1250.0f, 0.0f},
        {"high enough", true, false, 0.0f, 0.0f, 700.0f, 0.0f, 0.0f, 700.0f, 0.0f},
        {"off the map", true, false, 0.0f, -5000.0f, 700.0f, 4097.0f, -4096.0f, 700.0f, 4096.0f},
        {"above 2700", true, false, 0.0f, 0.0f, 3000.0f, 0.0f, 0.0f, 2700.0f, 0.0f},
        {"below 155 without a scene", false, false, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f, 155.0f, 0.0f},
        {"deep valley", true, false, -400.0f, 0.0f, 100.0f, 0.0f, 0.0f, 155.0f, 0.0f},
    };
    for (const auto &c : cases) {
        // Without a scene there is no terrain, and the case expects the 155 minimum alone to lift
        // the camera.
        m_app.Modules().SetScene(c.scene ? &m_scene : nullptr);
        m_app.CommandLine().editor = c.editor;
        m_scene.terrainHeight = c.terrain;
        CCamera camera;
        Place(camera, c.x, c.y, c.z);
        m_app.Camera().ClampCamera(camera);
        float position[3];
        camera.GetPosition(position);
        EXPECT_EQ(position[0], c.wantX) << c.why;
        EXPECT_EQ(position[1], c.wantY) << c.why;
        EXPECT_EQ(position[2], c.wantZ) << c.why;
    }
    // With clamping switched off the camera stays at 50, under the 155 minimum.
    m_app.Camera().SetClampEnabled(false);
    CCamera camera;
    Place(camera, 0.0f, 50.0f, 0.0f);
    m_app.Camera().ClampCamera(camera);
    EXPECT_EQ(Height(camera), 50.0f);
}

TEST_F(CameraControl, WheelWithThePanButtonGoesToTheModuleInsteadOfZooming)
{
    CCamera &camera = m_app.Camera().GetCamera();
    Place(camera, 0.0f, 1000.0f, 0.0f);
    t_input_event wheel = {};
    wheel.type = INPUT_WHEEL;
    m_input.mouseButtons = 2;  // right: the pan button
    // One game event per wheel event, whatever its size: -1 sends one wheel-down, 0 and 2 one
    // wheel-up each, and the camera keeps its height.
    for (int delta : {-1, 0, 2}) {
        wheel.wheel = delta;
        m_app.Camera().CameraKeyControl(wheel, 1.0f);
    }
    EXPECT_EQ(Count(GAMEEVENT_WHEEL_DOWN), 1);
    EXPECT_EQ(Count(GAMEEVENT_WHEEL_UP), 2);
    EXPECT_EQ(Height(camera), 1000.0f);

    m_input.mouseButtons = 0;
    wheel.wheel = 2;
    m_app.Camera().CameraKeyControl(wheel, 1.0f);
    EXPECT_EQ(Height(camera), 700.0f);  // 150 a notch, down for a positive turn
    // reverse_wheel flips the direction, so the same turn climbs back to 1000.
    m_app.Config().reverse_wheel = 1;
    m_app.Camera().CameraKeyControl(wheel, 1.0f);
    EXPECT_EQ(Height(camera), 1000.0f);
    EXPECT_EQ(m_app.Camera().GetHeightAboveGround(), 1000.0f - 5.0f);  // the ground is at least 5

    // With swapped buttons the middle one pans.
    m_app.Config().swap_mouse_buttons = 1;
    // Button mask 4 with swapped buttons counts as the pan button, so this wheel event goes to the
    // module as one more wheel-up.
    m_input.mouseButtons = 4;
    m_app.Camera().CameraKeyControl(wheel, 1.0f);
    EXPECT_EQ(Count(GAMEEVENT_WHEEL_UP), 3);
}

// Up held: 3000 x 0.25 = 750 units a second after a quarter second, 1500 from half a
// second on. A key-up without its key-down leaves every motion still.
TEST_F(CameraControl, KeyMotionRampsUpAndALoneKeyUpChangesNothing)
{
    CCameraControl &control = m_app.Camera();
    CCamera &camera = control.GetCamera();
    Place(camera, 0.0f, 1000.0f, 0.0f);
    control.CameraKeyControl(Key(INPUT_KEYUP, SCAN_UP), 0.0f);
    control.CameraAnimation(1.0f);
    float position[3];
    camera.GetPosition(position);
    EXPECT_EQ(position[2], 0.0f);
    EXPECT_TRUE(control.IsSettled());

    control.CameraKeyControl(Key(INPUT_KEYDOWN, SCAN_UP), 10.0f);
    EXPECT_FALSE(control.IsSettled());
    // Held 0.26 s the speed is still growing as 3000 x time held; over the next 0.01 s, at 0.27 s
    // held, it covers about 0.01 x 3000 x 0.27 = 8.1.
    control.CameraAnimation(10.25f);
    control.CameraAnimation(10.26f);
    camera.GetPosition(position);
    const float atQuarter = position[2];
    control.CameraAnimation(10.27f);
    camera.GetPosition(position);
    EXPECT_NEAR(position[2] - atQuarter, 0.01f * 3000.0f * 0.27f, 0.05f);
    // From half a second on the speed holds at 3000 x 0.5 = 1500, so 0.01 s moves 15.
    control.CameraAnimation(10.6f);
    camera.GetPosition(position);
    const float atSixTenths = position[2];
    control.CameraAnimation(10.61f);
    camera.GetPosition(position);
    EXPECT_NEAR(position[2] - atSixTenths, 15.0f, 0.05f);

    control.CameraKeyControl(Key(INPUT_KEYUP, SCAN_UP), 10.7f);
    // This key-up has no key-down left to match and must leave the control settled.
    control.CameraKeyControl(Key(INPUT_KEYUP, SCAN_UP), 10.7f);
    EXPECT_TRUE(control.IsSettled());
    camera.GetPosition(position);
    const float stopped = position[2];
    control.CameraAnimation(11.0f);
    camera.GetPosition(position);
    EXPECT_EQ(position[2], stopped);
}

TEST_F(CameraControl, ScreenEdgeSlidesTheCamera)
{
    CCameraControl &control = m_app.Camera();
    CCamera &camera = control.GetCamera();
    Place(camera, 0.0f, 1000.0f, 0.0f);
    // x 3 lies in the left edge zone and slides the camera towards negative x; at x 6 the slide
    // stops at once, with no coasting.
    m_app.Input().SetMouse(3, 300);
    control.MouseCameraControl(1.0f);
    control.CameraAnimation(1.5f);
    float position[3];
    camera.GetPosition(position);
    EXPECT_LT(position[0], 0.0f);
    m_app.Input().SetMouse(6, 300);
    control.MouseCameraControl(1.5f);
    // position still holds the value read after the slide, where the camera stood when the mouse
    // left the edge.
    const float stopped = position[0];
    control.CameraAnimation(2.0f);
    camera.GetPosition(position);
    EXPECT_EQ(position[0], stopped);
}

TEST_F(CameraControl, PanDragHoldsTheCameraLock)
{
    CCameraControl &control = m_app.Camera();
    t_input_event button = {};
    button.type = INPUT_BUTTONDOWN;
    button.button = 2;
    // Pressing button 2 starts the pan drag, which locks the camera in the modules and keeps modal
    // dialogs from opening until the release.
    control.MouseButtonControl(button);
    EXPECT_TRUE(control.IsDragging());
    EXPECT_TRUE(m_app.Modules().IsCameraLocked());
    EXPECT_FALSE(m_app.Modules().CanShowModal());
    button.type = INPUT_BUTTONUP;
    control.MouseButtonControl(button);
    EXPECT_FALSE(control.IsDragging());
    EXPECT_FALSE(m_app.Modules().IsCameraLocked());
    EXPECT_TRUE(m_app.Modules().CanShowModal());
}

}  // namespace
