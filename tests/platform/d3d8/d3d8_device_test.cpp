/*
 * Tests the device-level behaviour of CD3DDevice on GL through the GLDevice fixture: Clear,
 * back-buffer readback, Present, Reset of the back buffer and default states, multisampled
 * buffers, simulated failures, render and stage states, materials, capabilities and texture
 * formats. Results are checked by reading pixels and depth-stencil words back from the device and
 * by querying GL state directly. Separate tests show that a device without a context refuses every
 * call and that D3DErrorText names known codes and spells out the others.
 */
#include "gl_device_fixture.h"

#include "platform/d3d8/d3d8_errors.h"

using namespace platform;

namespace {

// Write masks that block everything and a one-pixel scissor are set first, so a Clear honouring
// them would change almost nothing.
TEST_F(GLDevice, ClearIgnoresWriteMasksAndScissorAndLeavesThemAsTheyWere)
{
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glStencilMask(0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);

    // Colour 0x00FF8000 is red 0xFF, green 0x80, blue 0; depth 1.0 fills the 24 depth bits and
    // stencil 0x5A the low 8, giving 0xFFFFFF5A per word.
    ASSERT_EQ(m_device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0x00FF8000, 1.0f, 0x5A), D3D_OK);
    for (uint32_t pixel : Pixels()) {
        ASSERT_EQ(Red(pixel), 0xFFu);
        ASSERT_EQ(Green(pixel), 0x80u);
        ASSERT_EQ(Blue(pixel), 0u);
    }
    for (uint32_t word : DepthStencil())
        ASSERT_EQ(word, 0xFFFFFF5Au);

    // The masks and scissor must read back as the test set them, so Clear puts GL state back after
    // overriding it.
    GLboolean colourMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    for (GLboolean channel : colourMask)
        EXPECT_EQ(channel, GL_FALSE);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(depthMask, GL_FALSE);
    GLint stencilMask = -1;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    EXPECT_EQ(stencilMask, 0);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(GLDevice, ReadbackGivesTheTopRowFirst)
{
    ASSERT_EQ(m_device->Clear(D3DCLEAR_TARGET, 0x00FF0000, 1.0f, 0), D3D_OK);
    // GL's row 0 is the bottom row of the picture.
    glEnable(GL_SCISSOR_TEST);
    // Clears only GL row 0 to blue, which must come back as the last row of the readback.
    glScissor(0, 0, kWidth, 1);
    glClearColor(0.0f, 0.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(pixels.front() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[(kHeight - 1) * kWidth] & 0xFFFFFF, 0x0000FFu);
    // The row above stays red, so exactly one row flipped.
    EXPECT_EQ(pixels[(kHeight - 2) * kWidth] & 0xFFFFFF, 0xFF0000u);
}

TEST_F(GLDevice, PresentShowsTheImageAndKeepsIt)
{
    ASSERT_EQ(m_device->Clear(D3DCLEAR_TARGET, 0x0000FF00, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    ASSERT_EQ(m_device->Present(), D3D_OK);
    // After Present the back buffer still holds the cleared green.
    for (uint32_t pixel : Pixels())
        ASSERT_EQ(pixel & 0xFFFFFF, 0x00FF00u);
}

TEST_F(GLDevice, ResetRebuildsTheBackBufferAndTheDefaultStates)
{
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, 0), D3D_OK);
    // Reset brings lighting back to its Direct3D default of 1 and builds a 32 × 16 back buffer
    // with a depth-only format.
    ASSERT_EQ(m_device->Reset(Params(32, 16, D3DFMT_D24X8, 0)), D3D_OK);
    uint32_t lighting = 0;
    ASSERT_EQ(m_device->GetRenderState(D3DRS_LIGHTING, &lighting), D3D_OK);
    EXPECT_EQ(lighting, 1u);

    D3DFORMAT format = D3DFMT_UNKNOWN;
    ASSERT_EQ(m_device->GetDepthStencilFormat(&format), D3D_OK);
    EXPECT_EQ(format, D3DFMT_D24X8);
    ASSERT_EQ(m_device->GetRenderTargetFormat(&format), D3D_OK);
    EXPECT_EQ(format, D3DFMT_X8R8G8B8);

    ASSERT_EQ(m_device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000000FF, 0.0f, 0), D3D_OK);
    // D24X8 has no stencil bits, so a stencil clear is refused.
    EXPECT_EQ(m_device->Clear(D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    for (uint32_t pixel : Pixels(32, 16))
        ASSERT_EQ(pixel & 0xFFFFFF, 0x0000FFu);
    // The marker value shows any word ReadDepthStencil leaves unwritten; depth cleared to 0.0 must
    // read as 0.
    std::vector<uint32_t> depth(32 * 16, 0xDEADBEEF);
    ASSERT_EQ(m_device->ReadDepthStencil(depth.data()), D3D_OK);
    for (uint32_t word : depth)
        ASSERT_EQ(word, 0u);

    // An unknown depth format gives no depth buffer, so the depth queries report NOTFOUND and a
    // depth clear is refused.
    ASSERT_EQ(m_device->Reset(Params(kWidth, kHeight, D3DFMT_UNKNOWN, 0)), D3D_OK);
    EXPECT_EQ(m_device->GetDepthStencilFormat(&format), D3DERR_NOTFOUND);
    EXPECT_EQ(m_device->ReadDepthStencil(depth.data()), D3DERR_NOTFOUND);
    EXPECT_EQ(m_device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

TEST_F(GLDevice, MultisampledBackBufferIsResolvedForReadingAndShowing)
{
    // The test needs at least 4 samples from the driver; readback and Present must then see the
    // resolved colour.
    ASSERT_GE(m_device->GetMaxSamples(), 4);
    ASSERT_EQ(m_device->Reset(Params(kWidth, kHeight, D3DFMT_D24S8, 4)), D3D_OK);
    ASSERT_EQ(m_device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FFFFFF, 1.0f, 0), D3D_OK);
    for (uint32_t pixel : Pixels())
        ASSERT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu);
    ASSERT_EQ(m_device->Present(), D3D_OK);
    ASSERT_EQ(m_device->Clear(D3DCLEAR_TARGET, 0x00102030, 1.0f, 0), D3D_OK);
    for (uint32_t pixel : Pixels())
        ASSERT_EQ(pixel & 0xFFFFFF, 0x102030u);
}

TEST_F(GLDevice, SimulatedFailuresComeOnlyAsOftenAsAsked)
{
    // As this test reads it, the first count is how many Presents fail and the last how many
    // Resets fail, each with the given code, and then calls succeed again.
    m_device->SimulateFailures(2, D3DERR_DEVICELOST, 1);
    EXPECT_EQ(m_device->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_device->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_device->Present(), D3D_OK);
    EXPECT_EQ(m_device->Reset(Params(kWidth, kHeight, D3DFMT_D24S8, 0)), D3DERR_DEVICELOST);
    EXPECT_EQ(m_device->Reset(Params(kWidth, kHeight, D3DFMT_D24S8, 0)), D3D_OK);
    m_device->SimulateFailures(1, E_FAIL, 0);
    EXPECT_EQ(m_device->Present(), E_FAIL);
    EXPECT_EQ(m_device->Present(), D3D_OK);
}

TEST_F(GLDevice, RenderStatesReachGL)
{
    uint32_t value = 7;
    // Dithering starts off as in Direct3D, and GL is made to agree.
    EXPECT_EQ(m_device->GetRenderState(D3DRS_DITHERENABLE, &value), D3D_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(glIsEnabled(GL_DITHER));

    ASSERT_EQ(m_device->SetRenderState(D3DRS_DITHERENABLE, 1), D3D_OK);
    EXPECT_TRUE(glIsEnabled(GL_DITHER));
    ASSERT_EQ(m_device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME), D3D_OK);
    GLint polygonMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_LINE);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_LOCALVIEWER, 0), D3D_OK);
    GLint localViewer = -1;
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
    EXPECT_EQ(localViewer, 0);
    // Clipping has no GL form; the value is only stored and read back.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CLIPPING, 0), D3D_OK);
    EXPECT_EQ(m_device->GetRenderState(D3DRS_CLIPPING, &value), D3D_OK);
    EXPECT_EQ(value, 0u);

    // Fill mode 7, render state 2 and the index kRenderStateCount, one past the table, are all
    // refused.
    EXPECT_EQ(m_device->SetRenderState(D3DRS_FILLMODE, 7), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(2), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->GetRenderState(static_cast<D3DRENDERSTATETYPE>(kRenderStateCount), &value),
              D3DERR_INVALIDCALL);
}

TEST_F(GLDevice, StageFiltersAreKeptPerStage)
{
    uint32_t value = 7;
    ASSERT_EQ(m_device->GetTextureStageState(3, D3DTSS_MIPFILTER, &value), D3D_OK);
    EXPECT_EQ(value, D3DTEXF_NONE);
    ASSERT_EQ(m_device->SetTextureStageState(3, D3DTSS_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
    ASSERT_EQ(m_device->GetTextureStageState(3, D3DTSS_MINFILTER, &value), D3D_OK);
    EXPECT_EQ(value, D3DTEXF_LINEAR);
    ASSERT_EQ(m_device->GetTextureStageState(2, D3DTSS_MINFILTER, &value), D3D_OK);
    // Stage 2 keeps the default point filter while stage 3 changes.
    EXPECT_EQ(value, D3DTEXF_POINT);
    // kTextureStages is one past the last stage; type 7 is not a stage state.
    EXPECT_EQ(m_device->SetTextureStageState(kTextureStages, D3DTSS_MINFILTER, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(7), 1), D3DERR_INVALIDCALL);
}

TEST_F(GLDevice, MaterialBecomesTheGLMaterial)
{
    // Diffuse, ambient, specular, emissive, then a power of 200.
    t_d3d_material material = {{0.5f, 0.25f, 1.0f, 1.0f}, {0.1f, 0.2f, 0.3f, 0.4f}, {}, {0, 0, 0, 1}, 200.0f};
    ASSERT_EQ(m_device->SetMaterial(material), D3D_OK);
    GLfloat diffuse[4], ambient[4], shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_BACK, GL_AMBIENT, ambient);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(diffuse[1], 0.25f);
    EXPECT_FLOAT_EQ(ambient[3], 0.4f);
    // GL caps the shininess exponent at 128, so 200 becomes 128; the ambient is read from the back
    // face, so both faces receive the material.
    EXPECT_FLOAT_EQ(shininess, 128.0f);
}

TEST_F(GLDevice, CapabilitiesAndFormatsOfThisDriver)
{
    t_d3d_caps caps;
    ASSERT_EQ(m_device->GetDeviceCaps(&caps), D3D_OK);
    // GL guarantees at least 8 lights, and the texture count must fit the device's stage table.
    EXPECT_EQ(caps.hw_tnl, 1u);
    EXPECT_GE(caps.max_active_lights, 8u);
    EXPECT_GE(caps.max_textures, 2u);
    EXPECT_LE(caps.max_textures, kTextureStages);
    EXPECT_GE(caps.max_texture_width, 2048u);
    EXPECT_EQ(caps.texture_ops & CapBit(TEXOPCAP_BUMPENVMAP), 0u);
    EXPECT_NE(caps.texture_ops & CapBit(TEXOPCAP_DOTPRODUCT3), 0u);
    // Alpha-saturate blending is offered only as a source factor.
    EXPECT_NE(caps.src_blend & CapBit(BLENDCAP_SRCALPHASAT), 0u);
    EXPECT_EQ(caps.dest_blend & CapBit(BLENDCAP_SRCALPHASAT), 0u);

    // Mesa's llvmpipe has S3TC.
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A4R4G4B4, D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5})
        EXPECT_EQ(m_device->CheckTextureFormat(format), D3D_OK) << format;
    // Premultiplied DXT2 and DXT4, a depth format and 24-bit RGB are refused as textures.
    for (D3DFORMAT format : {D3DFMT_DXT2, D3DFMT_DXT4, D3DFMT_D24S8, D3DFMT_R8G8B8})
        EXPECT_EQ(m_device->CheckTextureFormat(format), D3DERR_NOTAVAILABLE) << format;
}

TEST(GLDeviceWithoutContext, RefusesEveryCall)
{
    // Default-constructed and never given a context, so each call must be refused.
    CD3DDevice device;
    D3DFORMAT format;
    uint32_t pixel;
    EXPECT_EQ(device.Clear(D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device.Present(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device.BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device.GetRenderTargetFormat(&format), D3DERR_INVALIDCALL);
    EXPECT_EQ(device.ReadBackBuffer(&pixel), D3DERR_INVALIDCALL);
    EXPECT_EQ(device.SetRenderState(D3DRS_LIGHTING, 1), D3DERR_INVALIDCALL);
}

TEST(D3DErrorText, NamesKnownCodesAndSpellsOthers)
{
    EXPECT_STREQ(D3DErrorText(D3DERR_DEVICELOST), "D3DERR_DEVICELOST");
    EXPECT_STREQ(D3DErrorText(D3DERR_INVALIDCALL), "D3DERR_INVALIDCALL");
    EXPECT_STREQ(D3DErrorText(E_OUTOFMEMORY), "E_OUTOFMEMORY");
    // Codes outside the table come back as "Unknown error" with eight hex digits.
    EXPECT_STREQ(D3DErrorText(static_cast<HRESULT>(0x88760999u)), "Unknown error 0x88760999");
}

}  // namespace
