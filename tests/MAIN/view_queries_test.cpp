// The view queries the editors ask: map or perspective view, map points on the ground,
// camera drags.

#include "MAIN/view_queries.h"

#include "MAIN/application.h"

#include "INPUT/input_event.h"

#include <gtest/gtest.h>

namespace {

class ViewQueries : public ::testing::Test {
protected:
    ViewQueries() : m_app([] { return 0.0; }) {}

    void LookFrom(float x, float z, float dx, float dz)
    {
        const float eye[3] = {x, 500.0f, z};
        const float target[3] = {x + dx, 400.0f, z + dz};
        m_app.Camera().GetCamera().LookAt(eye, target, 0.0f);
    }
    void ReleaseKey(int scan)
    {
        t_input_event event = {};
        event.type = INPUT_KEYUP;
        event.scan = scan;
        m_app.Hotkeys().HandleHotkeys(event);
    }

    CApplication m_app;
};

TEST_F(ViewQueries, KeyMSwitchesBetweenTheTwoViews)
{
    EXPECT_TRUE(IsPerspectiveView());
    EXPECT_FALSE(IsMapView());
    ReleaseKey(SCAN_M);
    EXPECT_TRUE(IsMapView());
    EXPECT_FALSE(IsPerspectiveView());
    ReleaseKey(SCAN_M);
    EXPECT_TRUE(IsPerspectiveView());
}

// The map is centred on the camera at 13 world units a pixel, its heading up: the
// screen's top is ahead of the camera, its right to the camera's right.
TEST_F(ViewQueries, MapPointsLieOnTheGroundAroundTheCamera)
{
    struct t_case {
        float dx, dz;              // the camera's heading
        int width, height;         // the screen
        float virtualX, virtualY;  // the point
        float x, z;                // the ground under it
    } cases[] = {
        {0, 1, 1024, 768, 512, 384, 100, 200},               // centre: the camera
        {0, 1, 1024, 768, 512, 0, 100, 200 + 384 * 13},      // top: ahead (+z)
        {0, 1, 1024, 768, 1024, 384, 100 + 512 * 13, 200},   // right: +x looking along +z
        {1, 0, 1024, 768, 1024, 384, 100, 200 - 512 * 13},   // looking along +x, right is -z
        {1, 0, 1024, 768, 512, 768, 100 - 384 * 13, 200},    // bottom: behind
        {0, 1, 2048, 1536, 612, 384, 100 + 200 * 13, 200},   // a virtual pixel is two
    };
    for (const t_case &c : cases) {
        LookFrom(100, 200, c.dx, c.dz);
        m_app.Input().SetScreenSize(c.width, c.height);
        float x = 0, z = 0;
        VirtualToMapView(c.virtualX, c.virtualY, &x, &z);
        EXPECT_NEAR(x, c.x, 0.5f) << c.dx << "," << c.dz << " at " << c.virtualX << "," << c.virtualY;
        EXPECT_NEAR(z, c.z, 0.5f) << c.dx << "," << c.dz << " at " << c.virtualX << "," << c.virtualY;
    }
}

// Straight down the heading has no length: north stays up.
TEST_F(ViewQueries, StraightDownKeepsNorthUp)
{
    const float eye[3] = {0, 500, 0}, below[3] = {0, 0, 0};
    m_app.Camera().GetCamera().LookAt(eye, below, 0.0f);
    float x = 0, z = 0;
    VirtualToMapView(512, 0, &x, &z);
    EXPECT_NEAR(x, 0.0f, 0.5f);
    EXPECT_NEAR(z, 384 * 13, 0.5f);
}

TEST_F(ViewQueries, ADragOfThePanButtonIsACameraDrag)
{
    EXPECT_FALSE(IsCameraDragging());
    t_input_event press = {};
    press.type = INPUT_BUTTONDOWN;
    press.button = 2;
    m_app.Camera().MouseButtonControl(press);
    EXPECT_TRUE(IsCameraDragging());
    press.type = INPUT_BUTTONUP;
    m_app.Camera().MouseButtonControl(press);
    EXPECT_FALSE(IsCameraDragging());
}

}  // namespace
