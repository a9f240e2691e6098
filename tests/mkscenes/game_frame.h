#pragma once

#include "COMMON/camera.h"
#include "DEVICE/d3d8_render.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/scene.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The game's frame for the drawing tests of the sample scenes: its 1024 x 768 screen,
// fields of view and depth range, on a 32-bit device of its own that is the program's
// device while the test runs in the sample scenes' program folder.
class CGameFrame {
public:
    static constexpr int kWidth = 1024, kHeight = 768;
    static constexpr float kFovX = 90.0f, kFovY = 75.0f, kNearPlane = 60.0f, kFarPlane = 17000.0f;
    static constexpr float kSecondDistance = 4.0f;

    // In a test's SetUp; a fatal failure when the device does not start.
    void Open()
    {
        m_here = std::make_unique<CurrentDirectory>(SCENE_PROGRAM_FOLDER);
        m_device = std::make_unique<CRendDeviceDX8>();
        ASSERT_EQ(m_device->Init(kWidth, kHeight, 4, 0x88E, nullptr), 1);
        g_RendDevice = m_device.get();
    }
    // In the test's TearDown, after everything that holds the device's resources.
    void Close()
    {
        g_RendDevice = nullptr;
        m_device.reset();
        m_here.reset();
    }

    CRendDeviceDX8 *Device() { return m_device.get(); }

    // The camera's view with the game's projection, as a frame sets them.
    void SetView(CCamera *camera)
    {
        float view[16];
        camera->GetViewMatrix(view);
        m_device->SetTransform(TRANSFORM_VIEW, view);
        m_device->SetPerspective(kFovX, kFovY, kNearPlane, kFarPlane);
    }

    // One frame of the scene from the camera, the ground left out when asked; read it
    // back with the device's LockBuffer.
    void Draw(CScene *scene, CCamera *camera, int noTerrain)
    {
        m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0);
        SetView(camera);
        m_device->BeginScene();
        scene->Render(m_device.get(), kFarPlane, kSecondDistance, camera, 1.0f, 1.0f / 25.0f, noTerrain);
        m_device->EndScene();
    }

    // Where the point shows from the view last set (pixel x, pixel y, depth 0 to 1, eye
    // depth); false when it is off the screen or its eye depth lies past the farthest.
    bool Project(const float point[3], float farthest, float out[4])
    {
        if (m_device->ProjectPoints(point, sizeof(float[3]), out, sizeof(float[4]), 1) != 1)
            return false;
        return out[3] >= kNearPlane && out[3] <= farthest && out[0] >= 0 && out[1] >= 0 && out[0] < kWidth &&
               out[1] < kHeight;
    }

    // True when the scene's full-detail ground lies between the eye and the point, the
    // ray stopping this far short of the point (what lies on the ground is not behind it).
    static bool GroundHides(CScene *scene, const float eye[3], const float point[3], float shortBy)
    {
        const float length = std::hypot(point[0] - eye[0], point[1] - eye[1], point[2] - eye[2]);
        float end[3];
        for (int k = 0; k < 3; ++k)
            end[k] = point[k] + (eye[k] - point[k]) * shortBy / length;
        return scene->GetTerrain()->HitTest(eye, end, 0) != 0;
    }

private:
    std::unique_ptr<CurrentDirectory> m_here;
    std::unique_ptr<CRendDeviceDX8> m_device;
};
