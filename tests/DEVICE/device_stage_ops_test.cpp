/*
 * Draws a quad through texture stage 0 for each colour operation in a table and compares a pixel
 * with the same formula worked out on the CPU. It then checks the dot product, the default stage,
 * a two-stage chain cut by a disabled stage, normal-generated coordinates and the texture
 * transform. Unpack turns the packed texel and vertex colours into 0..1 channels, the row's lambda
 * combines them per channel, and Pack clamps and rounds the result back to 0xRRGGBB for ColorNear.
 * Each test binds its textures, draws through the DrawTest fixture's Rect or DrawPrimitive, and
 * unbinds stage 0 before releasing, so the stage holds no reference at release.
 */
#include "draw_fixture.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

using DeviceStageOps = DrawTest;

// Colours as 0..1 channels, with alpha.
struct t_rgba {
    float r, g, b, a;
};

// Alpha comes from the top byte and red, green, blue from the next three; 0x80FF0000 gives r = 1,
// g = b = 0 and a = 128/255 ≈ 0.502.
t_rgba Unpack(uint32_t argb)
{
    return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
            (argb >> 24) / 255.0f};
}

// Clamps each channel to 0..1 before scaling, so formulas that overflow or go negative saturate: 2
// × 0.75 × 0.75 = 1.125 becomes 255, and a subtraction below zero becomes 0. Alpha is left out, so
// the result is compared as 0x00RRGGBB.
uint32_t Pack(float r, float g, float b)
{
    auto byte = [](float value) {
        return static_cast<uint32_t>(std::lround(std::min(std::max(value, 0.0f), 1.0f) * 255));
    };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// Per channel, from the texel t (argument 1) and the vertex colour d (argument 2).
uint32_t PerChannel(const t_rgba &t, const t_rgba &d, float (*f)(float t, float d, float ta, float da))
{
    // Every channel's call gets the same two alphas; only the blend and add-alpha rows use them.
    return Pack(f(t.r, d.r, t.a, d.a), f(t.g, d.g, t.a, d.a), f(t.b, d.b, t.a, d.a));
}

const uint32_t kTexel = 0x60C04080;
const uint32_t kDiffuse = 0xA04080C0;

// Pairs an engine operation id with the per-channel formula the drawn pixel must match. f gets the
// texel channel, the diffuse channel, the texel alpha and the diffuse alpha, in that order.
struct t_op_row {
    int op;
    float (*f)(float t, float d, float ta, float da);
};

// In the alpha rows, kTexel's alpha scales the texture-alpha formulas and kDiffuse's alpha scales
// the diffuse-alpha ones, both read as 0..1.
const t_op_row kOps[] = {
    {TEXOP_MODULATE, [](float t, float d, float, float) { return t * d; }},
    {TEXOP_MODULATE2X, [](float t, float d, float, float) { return 2 * t * d; }},
    {TEXOP_MODULATE4X, [](float t, float d, float, float) { return 4 * t * d; }},
    {TEXOP_ADD, [](float t, float d, float, float) { return t + d; }},
    {TEXOP_ADDSIGNED, [](float t, float d, float, float) { return t + d - 0.5f; }},
    {TEXOP_ADDSIGNED2X, [](float t, float d, float, float) { return 2 * (t + d - 0.5f); }},
    {TEXOP_SUBTRACT, [](float t, float d, float, float) { return t - d; }},
    {TEXOP_ADDSMOOTH, [](float t, float d, float, float) { return t + d - t * d; }},
    {TEXOP_SELECTARG1, [](float t, float, float, float) { return t; }},
    {TEXOP_SELECTARG2, [](float, float d, float, float) { return d; }},
    {TEXOP_BLENDDIFFUSEALPHA, [](float t, float d, float, float da) { return t * da + d * (1 - da); }},
    {TEXOP_BLENDTEXTUREALPHA, [](float t, float d, float ta, float) { return t * ta + d * (1 - ta); }},
    // On stage 0 the current colour is the vertex colour.
    {TEXOP_BLENDCURRENTALPHA, [](float t, float d, float, float da) { return t * da + d * (1 - da); }},
    {TEXOP_MODULATEALPHA_ADDCOLOR, [](float t, float d, float ta, float) { return t + ta * d; }},
    {TEXOP_MODULATECOLOR_ADDALPHA, [](float t, float d, float ta, float) { return t * d + ta; }},
    {TEXOP_MODULATEINVALPHA_ADDCOLOR, [](float t, float d, float ta, float) { return t + (1 - ta) * d; }},
    {TEXOP_MODULATEINVCOLOR_ADDALPHA, [](float t, float d, float ta, float) { return (1 - t) * d + ta; }},
    {TEXOP_STAGE_MODULATEALPHA_ADDCOLOR, [](float t, float d, float ta, float) { return t + ta * d; }},
    {TEXOP_MODULATE_TEXTUREALPHA, [](float, float d, float ta, float) { return ta * d; }},
};

TEST_F(DeviceStageOps, EveryOperationTheDeviceReportsDrawsItsFormula)
{
    CTestTexture *texture = Texel(kTexel);
    const t_rgba t = Unpack(kTexel);
    const t_rgba d = Unpack(kDiffuse);
    int drawn = 0;
    for (const t_op_row &row : kOps) {
        SCOPED_TRACE(::testing::Message() << "operation " << row.op);
        // Only ids up to TEXOP_DOTPRODUCT3 are checked against the device; the later rows are
        // always drawn. A skipped row is not silent: it leaves drawn short of the table size and
        // fails the check after the loop.
        if (row.op <= TEXOP_DOTPRODUCT3 && !m_device->IsStageOperationSupported(row.op))
            continue;
        ASSERT_EQ(m_device->SetTextureStage(0, texture, 0), 1);
        // Argument 1 is the texture, so t in each formula is the texel and d is the vertex colour
        // given to Rect.
        ASSERT_EQ(m_device->SetTextureStageState(0, TEXSTAGESTATE_COLORARG1, TEXARG_TEXTURE), 1);
        ASSERT_EQ(m_device->SetTextureStageOperation(0, row.op), 1);
        ASSERT_EQ(Rect(0, 0, kSize, kSize, 0.5f, kDiffuse), 1);
        // The default tolerance of ColorNear absorbs the difference between the device's 8-bit
        // blending and Pack's rounding.
        EXPECT_TRUE(ColorNear(Pixel(20, 20), PerChannel(t, d, row.f)));
        ++drawn;
    }
    // llvmpipe has every operation but the bump ones and PREMODULATE (14 and 15 are
    // never set by the device, so they are not in the table).
    EXPECT_EQ(drawn, static_cast<int>(sizeof kOps / sizeof kOps[0]));
    // Unbinding first lets the release count of 0 show that no reference is left.
    m_device->SetStageTexture(0, nullptr);
    EXPECT_EQ(m_device->ReleaseBuffer(texture), 0u);
}

TEST_F(DeviceStageOps, DotProductComparesSignedVectors)
{
    ASSERT_TRUE(m_device->IsStageOperationSupported(TEXOP_DOTPRODUCT3));
    // A normal-map texel against a light vector in the vertex colour: both (0.5, 0.5, 1)
    // in signed form, so the product is 4 (0 + 0 + 0.25) = 1 in every channel.
    CTestTexture *texture = Texel(0xFF8080FF);
    ASSERT_EQ(m_device->SetStageTexture(0, texture), 1);
    ASSERT_EQ(m_device->SetTextureStageOperation(0, TEXOP_DOTPRODUCT3), 1);
    ASSERT_EQ(Rect(0, 0, kSize, kSize, 0.5f, 0xFF8080FF), 1);
    EXPECT_TRUE(ColorNear(Pixel(10, 10), 0xFFFFFF, 4));
    // Perpendicular: (1, 0.5, 0.5) against (0.5, 1, 0.5) gives 0.
    ASSERT_EQ(m_device->SetStageTexture(0, nullptr), 1);
    m_device->ReleaseBuffer(texture);
    texture = Texel(0xFFFF8080);
    ASSERT_EQ(m_device->SetStageTexture(0, texture), 1);
    ASSERT_EQ(Rect(0, 0, kSize, kSize, 0.5f, 0xFF80FF80), 1);
    // Tolerance 4 allows a few steps of rounding in the signed expansion of 0x80 channels.
    EXPECT_TRUE(ColorNear(Pixel(10, 10), 0x000000, 4));
    m_device->SetStageTexture(0, nullptr);
    m_device->ReleaseBuffer(texture);
}

TEST_F(DeviceStageOps, StageWithoutATextureReadsWhiteSoTheDefaultStageGivesTheVertexColour)
{
    // Nothing is bound yet, so the default modulate multiplies the vertex colour by white and
    // 0x4080C0 comes back unchanged.
    ASSERT_EQ(Rect(0, 0, kSize, kSize, 0.5f, 0xFF4080C0), 1);
    EXPECT_TRUE(ColorNear(Pixel(10, 10), 0x4080C0));
    // With a texture the default stage modulates.
    CTestTexture *texture = Texel(0xFF808080);
    ASSERT_EQ(m_device->SetStageTexture(0, texture), 1);
    ASSERT_EQ(Rect(0, 0, kSize, kSize, 0.5f, 0xFF4080C0), 1);
    // Each channel is multiplied by 0x80: 64 × 128 / 255 ≈ 32 = 0x20, and likewise 0x80 gives 0x40
    // and 0xC0 gives 0x60.
    EXPECT_TRUE(ColorNear(Pixel(10, 10), 0x204060));
    m_device->SetStageTexture(0, nullptr);
    m_device->ReleaseBuffer(texture);
}

TEST_F(DeviceStageOps, SecondStageWorksOnTheFirstStagesResultUntilADisabledStage)
{
    CTestTexture *red = Texel(0xFFFF0000);
    CTestTexture *grey = Texel(0xFF808080);
    ASSERT_EQ(m_device->SetTextureStage(0, red, 0), 1);
    ASSERT_EQ(m_device->SetTextureStageOperation(0, TEXOP_SELECTARG1), 1);
    ASSERT_EQ(m_device->SetTextureStage(1, grey, 0), 1);
    ASSERT_EQ(m_device->SetTextureStageOperation(1, TEXOP_MODULATE), 1);
    // A white vertex colour keeps diffuse out. Stage 0 selects red, and stage 1 modulates that
    // current red by its grey texel: 255 × 128 / 255 = 128, giving 0x800000.
    ASSERT_EQ(Rect(0, 0, kSize, kSize, 0.5f, 0xFFFFFFFF), 1);
    EXPECT_TRUE(ColorNear(Pixel(10, 10), 0x800000));
    // Disabling stage 1 ends the chain there; stage 2 is ignored too.
    ASSERT_EQ(m_device->SetTextureStageOperation(2, TEXOP_ADD), 1);
    ASSERT_EQ(m_device->SetTextureStageOperation(1, TEXOP_DISABLE), 1);
    ASSERT_EQ(Rect(0, 0, kSize, kSize, 0.5f, 0xFFFFFFFF), 1);
    // Only stage 0's selected red remains once stage 1 is disabled.
    EXPECT_TRUE(ColorNear(Pixel(10, 10), 0xFF0000));
    m_device->SetStageTexture(0, nullptr);
    m_device->SetStageTexture(1, nullptr);
    EXPECT_EQ(m_device->ReleaseBuffer(red), 0u);
    EXPECT_EQ(m_device->ReleaseBuffer(grey), 0u);
}

TEST_F(DeviceStageOps, CameraSpaceNormalsBecomeTextureCoordinates)
{
    // Left texel red, right texel green, picked by the normal's x.
    const uint32_t texels[2] = {0xFFFF0000, 0xFF00FF00};
    CTestTexture *texture = new CTestTexture(D3D(), 2, 1, texels);
    // The third argument makes stage 0 take its coordinates from the camera-space vertex normal
    // instead of the vertex's own coordinates.
    ASSERT_EQ(m_device->SetTextureStage(0, texture, TEXCOORD_CAMERASPACENORMAL), 1);
    // Point magnification keeps u = 0.25 wholly in the left texel and 0.75 in the right, instead
    // of blending the two.
    ASSERT_EQ(m_device->SetTextureStageState(0, TEXSTAGESTATE_MAGFILTER, MAGFILTER_POINT), 1);
    ASSERT_EQ(m_device->SetTextureStageOperation(0, TEXOP_SELECTARG1), 1);
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_LIGHTING, 0), 1);
    for (float nx : {0.25f, 0.75f}) {
        const t_world_vertex quad[4] = {{-1, 1, 0.5f, nx, 0.5f, 0.5f, 0xFFFFFFFF},
                                        {1, 1, 0.5f, nx, 0.5f, 0.5f, 0xFFFFFFFF},
                                        {1, -1, 0.5f, nx, 0.5f, 0.5f, 0xFFFFFFFF},
                                        {-1, -1, 0.5f, nx, 0.5f, 0.5f, 0xFFFFFFFF}};
        ASSERT_EQ(m_device->SetVertexShader(kWorldFormat), 1);
        ASSERT_EQ(m_device->DrawPrimitive(PRIMITIVE_TRIANGLEFAN, kWorldFormat, quad, 4), 1);
        // Exact equality is possible because point sampling returns a texel unchanged.
        EXPECT_EQ(Pixel(32, 32), nx < 0.5f ? 0xFF0000u : 0x00FF00u) << nx;
    }
    m_device->SetStageTexture(0, nullptr);
    m_device->ReleaseBuffer(texture);
}

TEST_F(DeviceStageOps, TextureTransformMovesTwoDimensionalCoordinates)
{
    // Direct3D puts a 2D coordinate's translation in the third row.
    const uint32_t texels[2] = {0xFFFF0000, 0xFF00FF00};
    CTestTexture *texture = new CTestTexture(D3D(), 2, 1, texels);
    ASSERT_EQ(m_device->SetStageTexture(0, texture), 1);
    ASSERT_EQ(m_device->SetTextureStageOperation(0, TEXOP_SELECTARG1), 1);
    ASSERT_EQ(m_device->SetTextureStageState(0, TEXSTAGESTATE_MINFILTER, MINFILTER_POINT), 1);
    ASSERT_EQ(m_device->SetTextureStageState(0, TEXSTAGESTATE_MAGFILTER, MAGFILTER_POINT), 1);
    // Pixel 10's centre sits at u ≈ (10.5 − 8) / 16 ≈ 0.16, inside the left red texel.
    ASSERT_EQ(Rect(8, 8, 24, 24, 0.5f, 0xFFFFFFFF), 1);  // u 0..1: left texel at (10, 16)
    EXPECT_EQ(Pixel(10, 16), 0xFF0000u);
    // Engine layout: row 0 maps u; its third column, Direct3D's row 2, adds 0.5.
    const float shift[16] = {1, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(m_device->SetTransform(TRANSFORM_TEXTURE0, shift), 1);
    // Value 2 asks for two transformed coordinates, so the translation placed for a 2D coordinate
    // is the one applied.
    ASSERT_EQ(m_device->SetTextureStageState(0, TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, 2), 1);
    ASSERT_EQ(Rect(8, 8, 24, 24, 0.5f, 0xFFFFFFFF), 1);
    // The shift moves pixel 10's u from about 0.16 to about 0.66, past the middle into the green
    // right texel.
    EXPECT_EQ(Pixel(10, 16), 0x00FF00u);
    m_device->SetStageTexture(0, nullptr);
    m_device->ReleaseBuffer(texture);
}

}  // namespace
