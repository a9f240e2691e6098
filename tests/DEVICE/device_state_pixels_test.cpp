/*
 * Runs a table of small pictures, each a lambda that sets render states and draws over a blue
 * clear, and checks one pixel against what Direct3D would draw. The loop calls SetUp again before
 * each picture, so states a picture sets, such as culling, depth writes or fog, do not carry into
 * the next. The lambdas draw through the captured rect helper or straight on the device they are
 * given.
 */
#include "draw_fixture.h"

#include "support/float_bits.h"

#include <functional>

using namespace platform;

namespace {

using DeviceStatePixels = DrawTest;

// Colour left by the clear; a pixel still this colour means nothing was drawn there.
constexpr uint32_t kBlue = 0x0000FF;

// One picture: states set and quads drawn over a blue background on a new device,
// then the pixel at (x, y).
struct t_picture {
    const char *name;
    // Gets the device by reference to set states on it; most quads go through the fixture's Rect,
    // captured by the rect lambda.
    std::function<void(CRendDeviceDX8 &)> draw;
    int x, y;
    uint32_t expected;
};

TEST_F(DeviceStatePixels, StatesChangeThePictureAsDirect3DDoes)
{
    // Every rect quad spans 8..56 on both axes, so (32, 32) is inside and (8, 32) is on its left
    // edge.
    auto rect = [this](float z, uint32_t color) { Rect(8, 8, 56, 56, z, color); };
    const t_picture kPictures[] = {
        {"blend source alpha over inverse source alpha",
         [&](CRendDeviceDX8 &device) {
             // Alpha comes from the vertex, so the blend factors see the alpha written into the
             // colour passed to rect.
             device.SetStageAlphaOp(0, TEXOP_SELECTARG2);  // the vertex alpha
             device.SetRenderState(RENDERSTATE_ALPHABLENDENABLE, 1);
             device.SetRenderState(RENDERSTATE_SRCBLEND, BLENDMODE_SRCALPHA);
             device.SetRenderState(RENDERSTATE_DESTBLEND, BLENDMODE_INVSRCALPHA);
             // Alpha 0x80 is 128/255 ≈ 0.502: red 255 × 0.502 = 128 = 0x80 lands over blue 255 ×
             // 0.498 = 127 = 0x7F.
             rect(0.5f, 0x80FF0000);
         },
         32, 32, 0x80007F},
        {"both source alphas set both factors",
         [&](CRendDeviceDX8 &device) {
             device.SetStageAlphaOp(0, TEXOP_SELECTARG2);
             device.SetRenderState(RENDERSTATE_ALPHABLENDENABLE, 1);
             // DESTBLEND is left alone because this source mode sets both factors. Alpha 0x40 ≈
             // 0.251 scales red by 0.749 to 0xBF and blue by 0.251 to 0x40.
             device.SetRenderState(RENDERSTATE_SRCBLEND, BLENDMODE_BOTHINVSRCALPHA);
             rect(0.5f, 0x40FF0000);
         },
         32, 32, 0xBF0040},
        {"depth less-equal keeps the nearer quad",
         [&](CRendDeviceDX8 &) {
             // A fresh device tests depth with less-equal, so the later quad at 0.7 fails against
             // the 0.5 already written.
             rect(0.5f, 0xFFFF0000);
             rect(0.7f, 0xFF00FF00);
         },
         32, 32, 0xFF0000},
        {"without depth writes the farther quad passes",
         [&](CRendDeviceDX8 &device) {
             device.SetRenderState(RENDERSTATE_ZWRITEENABLE, 0);
             // The red quad draws but leaves depth at its cleared value, so the green quad at 0.7
             // passes as well.
             rect(0.5f, 0xFFFF0000);
             rect(0.7f, 0xFF00FF00);
         },
         32, 32, 0x00FF00},
        {"clearing depth works while depth writes are off",
         [&](CRendDeviceDX8 &device) {
             rect(0.2f, 0xFFFF0000);
             device.SetRenderState(RENDERSTATE_ZWRITEENABLE, 0);
             // The clear must reset depth even with writes off; otherwise green at 0.7 would fail
             // against red's 0.2.
             device.Clear(CLEARFLAG_DEPTH, 0, 0, 0);
             rect(0.7f, 0xFF00FF00);
         },
         32, 32, 0x00FF00},
        // Rect draws its corners clockwise on screen.
        {"cull mode 0 drops clockwise triangles",
         [&](CRendDeviceDX8 &device) {
             device.SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_CW);
             rect(0.5f, 0xFFFFFFFF);
         },
         32, 32, kBlue},
        {"cull mode 1 keeps them",
         [&](CRendDeviceDX8 &device) {
             device.SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_CCW);
             rect(0.5f, 0xFFFFFFFF);
         },
         32, 32, 0xFFFFFF},
        {"cull mode 2 keeps every triangle",
         [&](CRendDeviceDX8 &device) {
             device.SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_NONE);
             rect(0.5f, 0xFFFFFFFF);
         },
         32, 32, 0xFFFFFF},
        {"alpha test greater than 128 drops alpha 128",
         [&](CRendDeviceDX8 &device) {
             device.SetStageAlphaOp(0, TEXOP_SELECTARG2);
             device.SetRenderState(RENDERSTATE_ALPHATESTENABLE, 1);
             device.SetRenderState(RENDERSTATE_ALPHAFUNC, CMPFUNC_GREATER);
             device.SetRenderState(RENDERSTATE_ALPHAREF, 128);
             // Alpha 0x80 equals the reference 128 and fails the strict greater test, leaving
             // blue; the next picture's 0x81 (129) passes.
             rect(0.5f, 0x80FF0000);
         },
         32, 32, kBlue},
        {"alpha test greater than 128 keeps alpha 129",
         [&](CRendDeviceDX8 &device) {
             device.SetStageAlphaOp(0, TEXOP_SELECTARG2);
             device.SetRenderState(RENDERSTATE_ALPHATESTENABLE, 1);
             device.SetRenderState(RENDERSTATE_ALPHAFUNC, CMPFUNC_GREATER);
             device.SetRenderState(RENDERSTATE_ALPHAREF, 128);
             rect(0.5f, 0x81FF0000);
         },
         32, 32, 0xFF0000},
        {"linear fog half way between start and end",
         [&](CRendDeviceDX8 &device) {
             device.SetPerspective(90, 90, 1, 100);
             // With lighting off, the black vertex colour reaches the fog stage as it is.
             device.SetRenderState(RENDERSTATE_LIGHTING, 0);
             device.SetRenderState(RENDERSTATE_FOGCOLOR, 0xFFFFFFFF);
             // Fog start and end are floats, passed as their bit patterns in the integer state
             // value.
             device.SetRenderState(RENDERSTATE_FOGSTART, FloatBits(20));
             device.SetRenderState(RENDERSTATE_FOGEND, FloatBits(80));
             device.SetRenderState(RENDERSTATE_FOGMODE, FOGMODE_LINEAR);
             // At depth 50, linear fog gives (80 − 50) / (80 − 20) = 0.5, so black and white fog
             // mix to about 0x808080.
             const t_world_vertex quad[4] = {{-50, 50, 50, 0, 0, 0, 0xFF000000},
                                             {50, 50, 50, 0, 0, 0, 0xFF000000},
                                             {50, -50, 50, 0, 0, 0, 0xFF000000},
                                             {-50, -50, 50, 0, 0, 0, 0xFF000000}};
             device.SetVertexShader(kWorldFormat);
             device.DrawPrimitive(PRIMITIVE_TRIANGLEFAN, kWorldFormat, quad, 4);
         },
         32, 32, 0x808080},
        {"wireframe draws the edges only (the fan's diagonal runs through (32, 32))",
         [&](CRendDeviceDX8 &device) {
             device.SetRenderState(RENDERSTATE_FILLMODE, FILLMODE_WIREFRAME);
             rect(0.5f, 0xFFFFFFFF);
         },
         40, 20, kBlue},
        {"wireframe edge",
         [&](CRendDeviceDX8 &device) {
             device.SetRenderState(RENDERSTATE_FILLMODE, FILLMODE_WIREFRAME);
             rect(0.5f, 0xFFFFFFFF);
         },
         8, 32, 0xFFFFFF},
    };
    for (const t_picture &picture : kPictures) {
        SCOPED_TRACE(picture.name);
        // A fresh device for each picture; without this, each picture would inherit the states the
        // previous one left.
        SetUp();
        ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR, 0, 0, 255), 1);
        picture.draw(*m_device);
        EXPECT_TRUE(ColorNear(Pixel(picture.x, picture.y), picture.expected));
    }
}

}  // namespace
