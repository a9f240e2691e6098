/*
 * Checks how the render device builds, stacks, combines and applies its transforms, and how its
 * gamma ramp, clip planes and fixed-function lighting behave, on the 64 x 64 device that DrawTest
 * sets up fresh for each test. Matrices pass between test and device as 16 floats in the engine's
 * row layout, so a translation sits in elements 3, 7 and 11 and w comes from the fourth row.
 * LookAt builds view matrices in that layout. Each test sets transforms, then reads them back,
 * projects points, turns pixels into rays, or draws and inspects pixels.
 */
#include "draw_fixture.h"

#include "support/captured_log.h"

#include <cmath>

using namespace platform;

namespace {

using DeviceTransforms = DrawTest;

// Engine layout (the transpose of Direct3D's): rows {x axis, tx}, {y axis, ty},
// {z axis, tz}, {0, 0, 0, 1}; a point p maps to M p.
struct t_engine_matrix {
    // Element (row r, column c) is m[4 * r + c]; Identity and LookAt fill it row by row.
    float m[16];
};

t_engine_matrix Identity()
{
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// A camera at eye looking at target with y up: the view matrix, world to camera.
t_engine_matrix LookAt(const float eye[3], const float target[3])
{
    // z is the unit forward axis, x = up × z and y = z × x complete the frame, and each row's last
    // element -axis·eye moves the eye to the origin. For eye (0, 0, -10) and target (0, 0, 0): z =
    // (0, 0, 1), x = (1, 0, 0), y = (0, 1, 0) and tz = 10, so the origin lands at camera depth 10.
    // Eye and target must differ and must not lie on one vertical line, or a length here is zero.
    float z[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    float length = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
    for (float &v : z)
        v /= length;
    const float up[3] = {0, 1, 0};
    float x[3] = {up[1] * z[2] - up[2] * z[1], up[2] * z[0] - up[0] * z[2], up[0] * z[1] - up[1] * z[0]};
    length = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (float &v : x)
        v /= length;
    float y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
    auto dot = [](const float *a, const float *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    return {{x[0], x[1], x[2], -dot(x, eye), y[0], y[1], y[2], -dot(y, eye), z[0], z[1], z[2], -dot(z, eye), 0, 0,
             0, 1}};
}

TEST_F(DeviceTransforms, PerspectiveHasTheElementsOfTheFieldOfView)
{
    // With both fields of view at 90 degrees the half-angle tangent is 1, so the x and y scales
    // are 1; far/(far - near) = 100/99 scales z, -near·far/(far - near) = -100/99 offsets it, and
    // the fourth row copies z into w.
    ASSERT_EQ(m_device->SetPerspective(90, 90, 1, 100), 1);
    float m[16];
    ASSERT_EQ(m_device->GetTransform(TRANSFORM_PROJECTION, m), 1);
    // Direct3D's (1, 1), (2, 2), (3, 3), (3, 4), (4, 3) in the engine's transposed layout.
    EXPECT_NEAR(m[0], 1.0f, 1e-6f);
    EXPECT_NEAR(m[5], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m[10], 100.0f / 99.0f);
    EXPECT_FLOAT_EQ(m[14], 1.0f);
    EXPECT_FLOAT_EQ(m[11], -100.0f / 99.0f);
    EXPECT_FLOAT_EQ(m[15], 0.0f);

    // Every entry checked is the 90-degree matrix above times s = sqrt(0.5), the sine and cosine
    // of the 45-degree half angle; q is s·100/99, written as s/(1 - near/far).
    ASSERT_EQ(m_device->SetPerspectiveFov(1, 100, 90), 1);
    ASSERT_EQ(m_device->GetTransform(TRANSFORM_PROJECTION, m), 1);
    float s = std::sqrt(0.5f), q = s / (1 - 0.01f);
    EXPECT_FLOAT_EQ(m[0], s);
    EXPECT_FLOAT_EQ(m[10], q);
    EXPECT_FLOAT_EQ(m[14], s);
    EXPECT_FLOAT_EQ(m[11], -q);
    // Out-of-range transform indices, here 11 and -1, return 0 both for reading and for writing.
    EXPECT_EQ(m_device->GetTransform(11, m), 0);
    EXPECT_EQ(m_device->SetTransform(-1, m), 0);
}

TEST_F(DeviceTransforms, ProjectedPointLiesOnThePickRayOfItsPixel)
{
    // The fields of view are unequal, so a ray from a pixel is only right if ScreenToRay undoes
    // the view, the projection and the aspect.
    const float eye[3] = {10, 5, -20}, target[3] = {2, 0, 3};
    t_engine_matrix view = LookAt(eye, target);
    ASSERT_EQ(m_device->SetTransform(TRANSFORM_VIEW, view.m), 1);
    ASSERT_EQ(m_device->SetPerspective(90, 75, 1, 1000), 1);

    const float points[2][3] = {{3, 1, 4}, {-6, 2, 9}};
    float screen[2][4];
    // Each output is pixel x, pixel y, depth and w; the strides are in bytes.
    ASSERT_EQ(m_device->ProjectPoints(points, sizeof points[0], screen, sizeof screen[0], 2), 1);
    for (int i = 0; i < 2; ++i) {
        float origin[3], direction[3];
        ASSERT_EQ(m_device->ScreenToRay(screen[i][0], screen[i][1], origin, direction), 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(origin[k], eye[k], 1e-3f);
        // The point minus the origin is parallel to the direction.
        float d[3] = {points[i][0] - origin[0], points[i][1] - origin[1], points[i][2] - origin[2]};
        // |d × direction| / (|d|·|direction|) is the sine of the angle between them, near zero
        // only when the point lies on the ray's line.
        float cross[3] = {d[1] * direction[2] - d[2] * direction[1], d[2] * direction[0] - d[0] * direction[2],
                          d[0] * direction[1] - d[1] * direction[0]};
        float scale = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) *
                      std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
        for (float c : cross)
            EXPECT_NEAR(c / scale, 0.0f, 1e-4f) << i;
    }

    // The centre's ray is the view direction.
    float origin[3], direction[3];
    // kSize / 2 = 32 is the picture's centre. Elements 8 to 10 of the view are LookAt's unit
    // forward axis, so matching them also shows the direction comes back with length 1.
    ASSERT_EQ(m_device->ScreenToRay(kSize / 2.0f, kSize / 2.0f, origin, direction), 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(direction[k], view.m[8 + k], 1e-5f);
}

TEST_F(DeviceTransforms, PointBehindTheCameraGetsASmallPositiveW)
{
    // No view is set here. Points at or behind the eye, z = -5 and z = 0, get w = 0.001 rather
    // than their own z.
    ASSERT_EQ(m_device->SetPerspective(90, 90, 1, 100), 1);
    const float points[2][3] = {{0, 0, -5}, {0, 0, 0}};
    float screen[2][4];
    ASSERT_EQ(m_device->ProjectPoints(points, sizeof points[0], screen, sizeof screen[0], 2), 1);
    EXPECT_FLOAT_EQ(screen[0][3], 0.001f);
    EXPECT_FLOAT_EQ(screen[1][3], 0.001f);
    // A point ahead: the centre pixel, its depth between 0 and 1, w its distance.
    const float ahead[3] = {0, 0, 50};
    float out[4];
    ASSERT_EQ(m_device->ProjectPoints(ahead, sizeof ahead, out, sizeof out, 1), 1);
    EXPECT_FLOAT_EQ(out[0], 32.0f);
    EXPECT_FLOAT_EQ(out[1], 32.0f);
    // Depth is (m[10]·z + m[11]) / w = (100/99)(50 - 1) / 50 = 4900/4950 ≈ 0.9899.
    EXPECT_NEAR(out[2], (50.0f - 1) * 100 / 99 / 50, 1e-5f);
    EXPECT_FLOAT_EQ(out[3], 50.0f);
}

TEST_F(DeviceTransforms, WorldStackComposesRotationsAndTranslations)
{
    // R1 turns x to y, t1 = (1, 2, 3); R2 scales by 2, t2 = (4, 0, 0).
    const float first[16] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    const float second[16] = {2, 0, 0, 4, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    // PushMatrix with 1 multiplies the new matrix onto the right of the top, so it acts first:
    // second scales, then first turns and moves. Each PopMatrix brings back the top from before
    // its push, ending at the identity base.
    ASSERT_EQ(m_device->PushMatrix(first, 0), 1);
    ASSERT_EQ(m_device->PushMatrix(second, 1), 1);
    float world[16];
    ASSERT_EQ(m_device->GetTransform(TRANSFORM_WORLD, world), 1);
    // R1 R2 and R1 t2 + t1 = (0, 4, 0) + (1, 2, 3).
    const float expected[16] = {0, -2, 0, 1, 2, 0, 0, 6, 0, 0, 2, 3, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(world[i], expected[i]) << i;
    ASSERT_EQ(m_device->PopMatrix(), 1);
    ASSERT_EQ(m_device->GetTransform(TRANSFORM_WORLD, world), 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(world[i], first[i]) << i;
    ASSERT_EQ(m_device->PopMatrix(), 1);
    ASSERT_EQ(m_device->GetTransform(TRANSFORM_WORLD, world), 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(world[i], Identity().m[i]) << i;
}

TEST_F(DeviceTransforms, WorldStackHolds63PushesAboveItsBase)
{
    // The threadsafe style starts a fresh copy of the test binary for each death test, which
    // repeats the 63 pushes, so the child process also sees a full stack.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    t_engine_matrix identity = Identity();
    for (int i = 0; i < 63; ++i)
        ASSERT_EQ(m_device->PushMatrix(identity.m, 1), 1);
    // The 64th push above the base ends the process with code 255 and an assertion message instead
    // of returning 0; popping the base itself does the same.
    EXPECT_EXIT(m_device->PushMatrix(identity.m, 1), ::testing::ExitedWithCode(255), "ASSERTION failed");
    for (int i = 0; i < 63; ++i)
        ASSERT_EQ(m_device->PopMatrix(), 1);
    EXPECT_EXIT(m_device->PopMatrix(), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(DeviceTransforms, EveryTransformChangeRenewsTheViewProjection)
{
    float product[16];
    // The product is projection · view · world, renewed at each change: a view of x + 7 gives 7;
    // SetOrtho over -2..2 scales x by 2/4 = 0.5, giving 3.5; a world shift of 1 then gives 0.5·(7
    // + 1) = 4.
    ASSERT_EQ(m_device->GetViewProjMatrix(product), 1);
    EXPECT_FLOAT_EQ(product[3], 0.0f);
    t_engine_matrix view = Identity();
    view.m[3] = 7;  // x + 7
    ASSERT_EQ(m_device->SetTransform(TRANSFORM_VIEW, view.m), 1);
    ASSERT_EQ(m_device->GetViewProjMatrix(product), 1);
    EXPECT_FLOAT_EQ(product[3], 7.0f);
    ASSERT_EQ(m_device->SetOrtho(-2, 2, -2, 2, 0, 1), 1);
    ASSERT_EQ(m_device->GetViewProjMatrix(product), 1);
    EXPECT_FLOAT_EQ(product[0], 0.5f);
    EXPECT_FLOAT_EQ(product[3], 3.5f);
    const float shift[16] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(m_device->PushMatrix(shift, 0), 1);
    ASSERT_EQ(m_device->GetViewProjMatrix(product), 1);
    EXPECT_FLOAT_EQ(product[3], 4.0f);

    t_render_stats *stats = m_device->GetRenderStats();
    // The three counted changes are SetTransform, SetOrtho and PushMatrix; reading the product
    // adds none.
    EXPECT_EQ(stats->transform_changes, 3);
}

TEST_F(DeviceTransforms, GammaRampFollowsThePowerRule)
{
    // SetGamma only changes the ramp when the capabilities allow full-screen gamma.
    m_device->GetDevCaps()->fullscreen_gamma = 1;
    t_gamma_ramp ramp;
    ASSERT_EQ(m_device->SetGamma(1.0f), 1);
    D3D()->GetGammaRamp(&ramp);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(ramp.red[i], i * 256) << i;
    // The expected values fit 256 · round(255 · (i/255)^(1/gamma)): gamma 1 gives i·256; for gamma
    // 2 and i = 64, 255·sqrt(64/255) ≈ 127.75 rounds to 128, giving 32768, and entry 255 stays
    // 65280.
    ASSERT_EQ(m_device->SetGamma(2.0f), 1);
    D3D()->GetGammaRamp(&ramp);
    EXPECT_EQ(ramp.red[64], 32768);
    EXPECT_EQ(ramp.green[64], 32768);
    EXPECT_EQ(ramp.blue[255], 65280);

    // Gamma 0 (F10 pressed often enough) is 0.1, not a black screen.
    t_gamma_ramp tenth;
    ASSERT_EQ(m_device->SetGamma(0.1f), 1);
    D3D()->GetGammaRamp(&tenth);
    // Gamma 0 must give exactly the 0.1 ramp, where entry 230 is about 255·(230/255)^10 ≈ 91
    // steps, so it is lit.
    ASSERT_EQ(m_device->SetGamma(0.0f), 1);
    D3D()->GetGammaRamp(&ramp);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(ramp.red[i], tenth.red[i]) << i;
    EXPECT_GT(ramp.red[230], 0);  // with gamma 0 itself only entry 255 would be lit

    m_device->GetDevCaps()->fullscreen_gamma = 0;
    // Without the capability SetGamma returns 0 and leaves the ramp alone: entry 1 keeps the 0.1
    // value instead of the 256 that gamma 1 would write.
    EXPECT_EQ(m_device->SetGamma(1.0f), 0);
    D3D()->GetGammaRamp(&ramp);
    EXPECT_EQ(ramp.red[1], tenth.red[1]);
}

TEST_F(DeviceTransforms, ClipPlanesCountFromPlaneZero)
{
    // 0xB enables planes 0, 1 and 3, but plane 2 is off, so the count of 2 leaves plane 3 out.
    ASSERT_EQ(m_device->SetClipPlaneEnable(0xB), 1);
    EXPECT_EQ(m_device->GetClipPlaneEnable(), 0xBu);
    EXPECT_EQ(m_device->GetClipPlaneCount(), 2);
    ASSERT_EQ(m_device->SetClipPlaneEnable(0), 1);
    EXPECT_EQ(m_device->GetClipPlaneCount(), 0);
    const float plane[4] = {1, 2, 3, 4};
    float back[4];
    // Plane 5 is accepted; 6 is refused with 0, and the device logs the Direct3D error text.
    ASSERT_EQ(m_device->SetClipPlane(5, plane), 1);
    ASSERT_EQ(m_device->GetClipPlane(5, back), 1);
    EXPECT_FLOAT_EQ(back[3], 4.0f);
    CapturedLog log;
    EXPECT_EQ(m_device->SetClipPlane(6, plane), 0);
    EXPECT_EQ(log.str(), "D3D_error: D3DERR_INVALIDCALL\n");
}

// A horizontal quad at height 0 around the origin, facing up (clockwise seen from above).
void DrawFloor(CRendDeviceDX8 &device)
{
    // Position then normal, the order D3DFVF_XYZ | D3DFVF_NORMAL lays out.
    struct t_lit_vertex {
        float x, y, z, nx, ny, nz;
    };
    const t_lit_vertex floor[4] = {{-50, 0, 50, 0, 1, 0},
                                   {50, 0, 50, 0, 1, 0},
                                   {50, 0, -50, 0, 1, 0},
                                   {-50, 0, -50, 0, 1, 0}};
    const uint32_t format = D3DFVF_XYZ | D3DFVF_NORMAL;
    ASSERT_EQ(device.SetVertexShader(format), 1);
    ASSERT_EQ(device.DrawPrimitive(PRIMITIVE_TRIANGLEFAN, format, floor, 4), 1);
}

TEST_F(DeviceTransforms, LightsAndClipPlanesStayInWorldSpaceWhenTheViewTurns)
{
    ASSERT_EQ(m_device->SetPerspective(90, 90, 1, 1000), 1);
    const t_rend_color white = {1, 1, 1, 1}, black = {0, 0, 0, 0};
    ASSERT_EQ(m_device->SetMaterial(&white, &white, &black, &black), 1);
    t_rend_light light = {};
    light.type = LIGHTTYPE_DIRECTIONAL;
    light.diffuse = {0.5f, 0.5f, 0.5f, 1};
    light.direction[1] = -1;  // shining down, from +y
    // Material diffuse 1 times light diffuse 0.5 times N·L = 1 for the up-facing floor gives 0.5,
    // about 0x80 per channel, within ColorNear's tolerance of 2.
    ASSERT_EQ(m_device->SetLight(0, &light), 1);
    ASSERT_EQ(m_device->LightEnable(0, 1), 1);
    t_rend_light back;
    ASSERT_EQ(m_device->GetLight(0, &back), 1);
    EXPECT_EQ(back.type, LIGHTTYPE_DIRECTIONAL);
    EXPECT_FLOAT_EQ(back.direction[1], -1.0f);

    // The centre pixel shows the floor at the origin from both views; the same grey from both
    // means the light direction does not turn with the view.
    const float eyes[2][3] = {{0, 10, -20}, {3, 30, -4}};
    const float origin[3] = {0, 0, 0};
    for (const float *eye : eyes) {
        SCOPED_TRACE(eye[1]);
        t_engine_matrix view = LookAt(eye, origin);
        ASSERT_EQ(m_device->SetTransform(TRANSFORM_VIEW, view.m), 1);
        ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
        DrawFloor(*m_device);
        EXPECT_TRUE(ColorNear(Pixel(32, 32), 0x808080));
    }

    // A plane keeping x >= 0 of the world: the camera at (3, 30, -4) sees x < 0 on
    // the left of the picture.
    const float keepPositiveX[4] = {1, 0, 0, 0};
    // The view is still the last one from the loop.
    ASSERT_EQ(m_device->SetClipPlane(0, keepPositiveX), 1);
    ASSERT_EQ(m_device->SetClipPlaneEnable(1), 1);
    ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
    DrawFloor(*m_device);
    float screen[4];
    const float onTheAxis[3] = {0, 0, 0};
    ASSERT_EQ(m_device->ProjectPoints(onTheAxis, sizeof onTheAxis, screen, sizeof screen, 1), 1);
    // Six pixels either side of where the world origin projects, on the centre row: the left one
    // is cut away and stays black, and the right one is drawn grey.
    EXPECT_EQ(Pixel(static_cast<int>(screen[0]) - 6, 32), 0u);
    EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(screen[0]) + 6, 32), 0x808080));
    ASSERT_EQ(m_device->SetClipPlaneEnable(0), 1);

    // Lighting itself stays on, so the floor is lit by nothing.
    ASSERT_EQ(m_device->LightEnable(0, 0), 1);
    ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
    DrawFloor(*m_device);
    EXPECT_EQ(Pixel(32, 32), 0u);  // lit, with no light and no ambient
}

TEST_F(DeviceTransforms, LitDiffuseComesFromTheVertexOrTheMaterialAsTheSourceSays)
{
    const t_rend_color blue = {0, 0, 1, 1}, black = {0, 0, 0, 0};
    ASSERT_EQ(m_device->SetMaterial(&blue, &black, &black, &black), 1);
    t_rend_light light = {};
    light.type = LIGHTTYPE_DIRECTIONAL;
    light.diffuse = {1, 1, 1, 1};
    light.direction[2] = 1;  // along the view, onto the quad's front
    ASSERT_EQ(m_device->SetLight(0, &light), 1);
    ASSERT_EQ(m_device->LightEnable(0, 1), 1);
    // The vertex colour is red and the material diffuse is blue, so the pixel shows which one
    // lighting used; the light direction (0, 0, 1) against the normal (0, 0, -1) gives full
    // diffuse.
    const t_world_vertex quad[4] = {{-1, 1, 0.5f, 0, 0, -1, 0xFFFF0000},
                                    {1, 1, 0.5f, 0, 0, -1, 0xFFFF0000},
                                    {1, -1, 0.5f, 0, 0, -1, 0xFFFF0000},
                                    {-1, -1, 0.5f, 0, 0, -1, 0xFFFF0000}};
    const struct {
        int source;
        uint32_t expected;
    } kRows[] = {{MATERIALSOURCE_COLOR1, 0xFF0000}, {MATERIALSOURCE_MATERIAL, 0x0000FF}, {MATERIALSOURCE_COLOR1, 0xFF0000}};
    ASSERT_EQ(m_device->SetVertexShader(kWorldFormat), 1);
    for (const auto &row : kRows) {
        ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_DIFFUSEMATERIALSOURCE, row.source), 1);
        ASSERT_EQ(m_device->DrawPrimitive(PRIMITIVE_TRIANGLEFAN, kWorldFormat, quad, 4), 1);
        EXPECT_TRUE(ColorNear(Pixel(32, 32), row.expected)) << row.source;
    }
}

TEST_F(DeviceTransforms, PointsBeyondTheFarPlaneAreClipped)
{
    ASSERT_EQ(m_device->SetPerspective(90, 90, 1, 100), 1);
    // With lighting off, the white vertex colour is drawn as is. At 90 degrees, corners at ±z and
    // depth z sit on the edges of the view, so the quad fills the picture.
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_LIGHTING, 0), 1);
    ASSERT_EQ(m_device->SetVertexShader(kWorldFormat), 1);
    for (float z : {150.0f, 50.0f}) {
        const t_world_vertex quad[4] = {{-z, z, z, 0, 0, 0, 0xFFFFFFFF},
                                        {z, z, z, 0, 0, 0, 0xFFFFFFFF},
                                        {z, -z, z, 0, 0, 0, 0xFFFFFFFF},
                                        {-z, -z, z, 0, 0, 0, 0xFFFFFFFF}};
        ASSERT_EQ(m_device->DrawPrimitive(PRIMITIVE_TRIANGLEFAN, kWorldFormat, quad, 4), 1);
        // z = 150 lies past the far plane at 100 and is drawn first, so the centre still holds the
        // black from SetUp; z = 50 then turns it white.
        EXPECT_EQ(Pixel(32, 32), z > 100 ? 0u : 0xFFFFFFu) << z;
    }
}

}  // namespace
