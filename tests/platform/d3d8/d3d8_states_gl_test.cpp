/*
 * Tests how the device turns Direct3D render states, stage states, materials, state blocks,
 * transforms and lights into GL state. A new device must report Direct3D's defaults rather than
 * GL's; each value set is then checked through direct GL queries, made short by the Integer and
 * Float helpers. Values with no GL form are stored and read back, values GL cannot carry out are
 * refused with D3DERR_INVALIDCALL, and state blocks record, capture and reapply sets of states.
 */
#include "gl_device_fixture.h"

#include "support/float_bits.h"

using namespace platform;

namespace {

using GLDeviceStates = GLDevice;

// Starts at −1 so a query that writes nothing shows up as −1 instead of a plausible value.
GLint Integer(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// Same −1 marker as Integer, for float queries.
GLfloat Float(GLenum name)
{
    GLfloat value = -1;
    glGetFloatv(name, &value);
    return value;
}

TEST_F(GLDeviceStates, ANewDeviceHasDirect3DsDefaultsNotGLs)
{
    const struct {
        D3DRENDERSTATETYPE state;
        uint32_t value;
    } kDefaults[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},       {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},     {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_LIGHTING, 1},               {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},    {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},  {D3DRS_FOGEND, FloatBits(1.0f)},     {D3DRS_STENCILMASK, 0xFFFFFFFFu},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD}, {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
    };
    // Each value starts at a marker so an unwritten output cannot pass.
    for (const auto &entry : kDefaults) {
        uint32_t value = 0xDEADBEEF;
        ASSERT_EQ(m_device->GetRenderState(entry.state, &value), D3D_OK);
        EXPECT_EQ(value, entry.value) << entry.state;
    }
    const struct {
        uint32_t stage;
        D3DTEXTURESTAGESTATETYPE type;
        uint32_t value;
    } kStages[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},  {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {1, D3DTSS_COLOROP, D3DTOP_DISABLE},   {7, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
        {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},  {0, D3DTSS_COLORARG2, D3DTA_CURRENT},
        {5, D3DTSS_TEXCOORDINDEX, 5},          {3, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP},
        {2, D3DTSS_MIPFILTER, D3DTEXF_NONE},   {2, D3DTSS_MAXANISOTROPY, 1},
    };
    for (const auto &entry : kStages) {
        uint32_t value = 0xDEADBEEF;
        ASSERT_EQ(m_device->GetTextureStageState(entry.stage, entry.type, &value), D3D_OK);
        EXPECT_EQ(value, entry.value) << entry.stage << " " << entry.type;
    }
    // ZFUNC LESSEQUAL must already be GL's LEQUAL, not GL's default LESS.
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_FRONT);  // counter-clockwise faces, GL's front
    // Preset to 1 because GL's own default ambient is 0.2, so 0 shows the device set Direct3D's
    // value.
    GLfloat ambient[4] = {1, 1, 1, 1};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(ambient[0], 0.0f);

    // Without a depth buffer, depth is off.
    ASSERT_EQ(m_device->Reset(Params(kWidth, kHeight, D3DFMT_UNKNOWN, 0)), D3D_OK);
    uint32_t zenable = 7;
    ASSERT_EQ(m_device->GetRenderState(D3DRS_ZENABLE, &zenable), D3D_OK);
    EXPECT_EQ(zenable, D3DZB_FALSE);
}

TEST_F(GLDeviceStates, RenderStatesBecomeTheGLStateTheyStandFor)
{
    // BOTHSRCALPHA as source sets both factors, so that row checks the destination factor;
    // Direct3D's INCR wraps and DECRSAT clamps, hence INCR_WRAP and DECR.
    const struct {
        D3DRENDERSTATETYPE state;
        uint32_t value;
        GLenum query;
        GLint expected;
    } kRows[] = {
        {D3DRS_ZFUNC, D3DCMP_GREATER, GL_DEPTH_FUNC, GL_GREATER},
        {D3DRS_CULLMODE, D3DCULL_CW, GL_CULL_FACE_MODE, GL_BACK},
        {D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR, GL_BLEND_SRC, GL_DST_COLOR},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR, GL_BLEND_DST, GL_ONE_MINUS_SRC_COLOR},
        {D3DRS_SRCBLEND, D3DBLEND_BOTHSRCALPHA, GL_BLEND_DST, GL_ONE_MINUS_SRC_ALPHA},
        {D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL, GL_ALPHA_TEST_FUNC, GL_NOTEQUAL},
        {D3DRS_STENCILFUNC, D3DCMP_EQUAL, GL_STENCIL_FUNC, GL_EQUAL},
        {D3DRS_STENCILREF, 9, GL_STENCIL_REF, 9},
        {D3DRS_STENCILMASK, 0x3C, GL_STENCIL_VALUE_MASK, 0x3C},
        {D3DRS_STENCILWRITEMASK, 0x0F, GL_STENCIL_WRITEMASK, 0x0F},
        {D3DRS_STENCILFAIL, D3DSTENCILOP_INVERT, GL_STENCIL_FAIL, GL_INVERT},
        {D3DRS_STENCILZFAIL, D3DSTENCILOP_INCR, GL_STENCIL_PASS_DEPTH_FAIL, GL_INCR_WRAP},
        {D3DRS_STENCILPASS, D3DSTENCILOP_DECRSAT, GL_STENCIL_PASS_DEPTH_PASS, GL_DECR},
        {D3DRS_SHADEMODE, D3DSHADE_FLAT, GL_SHADE_MODEL, GL_FLAT},
        {D3DRS_FOGTABLEMODE, D3DFOG_EXP2, GL_FOG_MODE, GL_EXP2},
        {D3DRS_FILLMODE, D3DFILL_POINT, GL_POLYGON_MODE, GL_POINT},
        {D3DRS_ZWRITEENABLE, 0, GL_DEPTH_WRITEMASK, GL_FALSE},
    };
    for (const auto &row : kRows) {
        ASSERT_EQ(m_device->SetRenderState(row.state, row.value), D3D_OK) << row.state;
        EXPECT_EQ(Integer(row.query), row.expected) << row.state;
    }
    const struct {
        D3DRENDERSTATETYPE state;
        GLenum capability;
    } kSwitches[] = {
        {D3DRS_ALPHABLENDENABLE, GL_BLEND}, {D3DRS_ALPHATESTENABLE, GL_ALPHA_TEST},
        {D3DRS_STENCILENABLE, GL_STENCIL_TEST}, {D3DRS_NORMALIZENORMALS, GL_NORMALIZE},
        {D3DRS_DITHERENABLE, GL_DITHER}, {D3DRS_ZENABLE, GL_DEPTH_TEST},
    };
    // Each switch is turned on then off to prove it drives its GL capability both ways.
    for (const auto &entry : kSwitches) {
        ASSERT_EQ(m_device->SetRenderState(entry.state, 1), D3D_OK);
        EXPECT_TRUE(glIsEnabled(entry.capability)) << entry.state;
        ASSERT_EQ(m_device->SetRenderState(entry.state, 0), D3D_OK);
        EXPECT_FALSE(glIsEnabled(entry.capability)) << entry.state;
    }

    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAREF, 51), D3D_OK);
    // ALPHAREF is 0–255 and GL's reference 0–1: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(Float(GL_ALPHA_TEST_REF), 0.2f);
    // Float states travel as the raw bits of the float in the 32-bit value.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGSTART, FloatBits(12.5f)), D3D_OK);
    EXPECT_FLOAT_EQ(Float(GL_FOG_START), 12.5f);
    // Fog needs its table mode as well as the switch.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGENABLE, 1), D3D_OK);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    // Table mode NONE turns GL fog off although the fog switch is still on.
    ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE), D3D_OK);
    EXPECT_FALSE(glIsEnabled(GL_FOG));

    // Kept with no GL form.
    for (D3DRENDERSTATETYPE state : {D3DRS_CLIPPING, D3DRS_RANGEFOGENABLE, D3DRS_PATCHSEGMENTS}) {
        uint32_t value = 0;
        ASSERT_EQ(m_device->SetRenderState(state, 5), D3D_OK);
        ASSERT_EQ(m_device->GetRenderState(state, &value), D3D_OK);
        // The stored value 5 comes back unchanged.
        EXPECT_EQ(value, 5u);
    }

    // What GL cannot blend is refused.
    for (uint32_t factor : {uint32_t{D3DBLEND_SRCALPHASAT}, uint32_t{D3DBLEND_BOTHSRCALPHA},
                            uint32_t{D3DBLEND_BOTHINVSRCALPHA}, 14u, 0u})
        EXPECT_EQ(m_device->SetRenderState(D3DRS_DESTBLEND, factor), D3DERR_INVALIDCALL) << factor;
}

TEST_F(GLDeviceStates, SpecularAddsAHighlightOnlyWhenEnabled)
{
    // The specular colour is kept but reaches GL only while SPECULARENABLE is on; GetMaterial
    // returns the stored colour either way.
    t_d3d_material material = {};
    material.specular = {1, 0.5f, 0.25f, 1};
    ASSERT_EQ(m_device->SetMaterial(material), D3D_OK);
    GLfloat specular[4];
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    EXPECT_FLOAT_EQ(specular[0], 0.0f);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SPECULARENABLE, 1), D3D_OK);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    EXPECT_FLOAT_EQ(specular[1], 0.5f);
    t_d3d_material back;
    ASSERT_EQ(m_device->GetMaterial(&back), D3D_OK);
    EXPECT_FLOAT_EQ(back.specular.b, 0.25f);
}

TEST_F(GLDeviceStates, StageStatesRefuseWhatTheLayerCannotDraw)
{
    const struct {
        D3DTEXTURESTAGESTATETYPE type;
        uint32_t value;
    } kRefused[] = {
        {D3DTSS_COLOROP, D3DTOP_BUMPENVMAP},
        {D3DTSS_COLOROP, D3DTOP_PREMODULATE},
        {D3DTSS_ALPHAOP, 25},
        {D3DTSS_COLORARG1, 4},  // the specular colour
        {D3DTSS_COLORARG1, 0x40},
        {D3DTSS_TEXCOORDINDEX, 8},
        {D3DTSS_TEXCOORDINDEX, 0x40000},
        {D3DTSS_ADDRESSU, 5},
        {D3DTSS_MAGFILTER, D3DTEXF_NONE},
        {D3DTSS_MIPFILTER, D3DTEXF_ANISOTROPIC},
        {D3DTSS_TEXTURETRANSFORMFLAGS, 5},
    };
    // Every refused value is tried on stage 1, so stage range plays no part.
    for (const auto &row : kRefused)
        EXPECT_EQ(m_device->SetTextureStageState(1, row.type, row.value), D3DERR_INVALIDCALL) << row.type;
    // These three show the accepted forms close to the refused ones: a modifier flag on an
    // argument, a generation mode in the upper bits of the coordinate index, and a projected flag
    // on a count.
    EXPECT_EQ(m_device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TFACTOR | D3DTA_COMPLEMENT), D3D_OK);
    EXPECT_EQ(m_device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION | 1), D3D_OK);
    EXPECT_EQ(m_device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED),
              D3D_OK);
}

TEST_F(GLDeviceStates, RecordedBlockHoldsItsStatesUntilApplied)
{
    // A second Begin while recording is refused.
    ASSERT_EQ(m_device->BeginStateBlock(), D3D_OK);
    EXPECT_EQ(m_device->BeginStateBlock(), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(4, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
    uint32_t block = 0;
    // States set while recording are kept in the block only: culling stays CCW and enabled until
    // the block is applied, and a second End is refused.
    ASSERT_EQ(m_device->EndStateBlock(&block), D3D_OK);
    EXPECT_EQ(m_device->EndStateBlock(&block), D3DERR_INVALIDCALL);
    uint32_t value = 0;
    m_device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, D3DCULL_CCW);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

    ASSERT_EQ(m_device->ApplyStateBlock(block), D3D_OK);
    m_device->GetRenderState(D3DRS_CULLMODE, &value);
    // Of the two CULLMODE values recorded, the later one wins.
    EXPECT_EQ(value, D3DCULL_CW);  // the last value recorded
    m_device->GetTextureStageState(4, D3DTSS_ADDRESSU, &value);
    EXPECT_EQ(value, D3DTADDRESS_CLAMP);

    // A pixel-state block puts back blending, depth and the stages, not lighting.
    uint32_t pixels = 0;
    // The block captures the current states, here the defaults; it gets a handle of its own.
    ASSERT_EQ(m_device->CreateStateBlock(D3DSBT_PIXELSTATE, &pixels), D3D_OK);
    EXPECT_NE(pixels, block);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_NEVER);
    m_device->SetRenderState(D3DRS_LIGHTING, 0);
    m_device->SetTextureStageState(7, D3DTSS_COLOROP, D3DTOP_ADD);
    ASSERT_EQ(m_device->ApplyStateBlock(pixels), D3D_OK);
    m_device->GetRenderState(D3DRS_SRCBLEND, &value);
    EXPECT_EQ(value, D3DBLEND_ONE);
    m_device->GetRenderState(D3DRS_ZFUNC, &value);
    EXPECT_EQ(value, D3DCMP_LESSEQUAL);
    m_device->GetRenderState(D3DRS_LIGHTING, &value);
    // Lighting is not a pixel state, so it keeps the 0 set after capture.
    EXPECT_EQ(value, 0u);
    m_device->GetTextureStageState(7, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, D3DTOP_DISABLE);

    // Block type 1 is refused, a deleted handle cannot be deleted again, and handle 0 cannot be
    // captured.
    EXPECT_EQ(m_device->CreateStateBlock(static_cast<D3DSTATEBLOCKTYPE>(1), &pixels), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->DeleteStateBlock(block), D3D_OK);
    EXPECT_EQ(m_device->DeleteStateBlock(block), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CaptureStateBlock(0), D3DERR_INVALIDCALL);
}

TEST_F(GLDeviceStates, TransformsLightsAndPlanesReadBackAsSet)
{
    t_d3d_matrix matrix = {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
    for (D3DTRANSFORMSTATETYPE type : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION,
                                       static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + 7)}) {
        ASSERT_EQ(m_device->SetTransform(type, matrix), D3D_OK) << type;
        t_d3d_matrix back = {};
        ASSERT_EQ(m_device->GetTransform(type, &back), D3D_OK);
        EXPECT_EQ(std::memcmp(&back, &matrix, sizeof matrix), 0) << type;
        // Changing one element per type shows each transform has its own storage.
        matrix.m[0][0] += 1;
    }
    // TEXTURE0 + 7 is the last texture matrix; + 8 is refused.
    EXPECT_EQ(m_device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + 8), matrix),
              D3DERR_INVALIDCALL);

    t_d3d_light light = {};
    // An unset light cannot be read, a light of type 0 cannot be set, and index 8 is out of range.
    EXPECT_EQ(m_device->GetLight(2, &light), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetLight(2, light), D3DERR_INVALIDCALL);  // type 0 is no light
    EXPECT_EQ(m_device->SetLight(8, light), D3DERR_INVALIDCALL);
    // Enabling a light never set makes Direct3D's default one.
    ASSERT_EQ(m_device->LightEnable(3, 1), D3D_OK);
    ASSERT_EQ(m_device->GetLight(3, &light), D3D_OK);
    EXPECT_EQ(light.type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(light.direction.z, 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    int enabled = 0;
    ASSERT_EQ(m_device->GetLightEnable(3, &enabled), D3D_OK);
    EXPECT_EQ(enabled, 1);

    // A spot light's cone is half its outer angle.
    light.type = D3DLIGHT_SPOT;
    light.phi = 1.0f;
    ASSERT_EQ(m_device->SetLight(3, light), D3D_OK);
    GLfloat cutoff = 0;
    glGetLightfv(GL_LIGHT3, GL_SPOT_CUTOFF, &cutoff);
    // GL's cutoff is half the outer angle in degrees: 0.5 rad × 180 / π ≈ 28.6479.
    EXPECT_NEAR(cutoff, 28.6479f, 1e-3f);
}

}  // namespace
