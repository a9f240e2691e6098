/*
 * Checks that the Direct3D 8 style device turns engine render states and texture stage states into
 * the Direct3D values it sets, reads them back in engine form, and refuses or stops on values and
 * ids outside their lists. Each check sets the state through m_device and reads it back from the
 * underlying Direct3D object via D3D(), so the translation is seen from both sides. Later tests
 * cover the per-state push and pop stacks, saved stage set-ups, the vertex shader stack,
 * operations limited by the capability record, state blocks, and the default block kept across
 * resets. Every test starts from a fresh 32×32 device made by SetUp, so fresh-device defaults and
 * zeroed counters can be relied on.
 */
#include "device_fixture.h"
#include "test_texture.h"

#include "support/captured_log.h"
#include "support/float_bits.h"

#include <cstdint>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

class DeviceStates : public DeviceTest {
protected:
    // Init must return 1, or the test stops before touching the device.
    void SetUp() override { ASSERT_EQ(Init(32, 32, kGameFlags), 1); }

    // Reads a render state straight from Direct3D. The 0xDEADBEEF start value shows up as a
    // mismatch if the getter fails without writing. EXPECT is used because gtest's fatal ASSERT
    // macros cannot be used in a function that returns a value.
    uint32_t D3DState(uint32_t state)
    {
        uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(D3D()->GetRenderState(static_cast<D3DRENDERSTATETYPE>(state), &value), D3D_OK);
        return value;
    }

    // Same as D3DState, for one stage's texture stage state.
    uint32_t D3DStage(uint32_t stage, uint32_t type)
    {
        uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(D3D()->GetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type), &value), D3D_OK);
        return value;
    }
};

// One engine value of a render state and what Direct3D gets for it. The Direct3D 8
// numbers are written out, named in the comment, so that a wrong constant fails.
struct t_render_row {
    int state;
    // Wide enough for a pointer, because RENDERSTATE_TEXTURE carries one; float-valued states
    // carry FloatBits patterns.
    intptr_t value;
    // Direct3D 8 state number the engine state must reach, with the value it must hold there.
    uint32_t d3dState;
    uint32_t d3dValue;
};

// Rows run in order on one device, so each leaves its value set for the rows after it. Several
// rows per state check each mapping separately; for example, the three cull modes go to 2, 3 and
// 1.
const t_render_row kRenderRows[] = {
    {RENDERSTATE_ZENABLE, 0, 7, 0},  // D3DRS_ZENABLE, D3DZB_FALSE
    {RENDERSTATE_ZENABLE, 2, 7, 2},  // D3DRS_ZENABLE, D3DZB_USEW
    {RENDERSTATE_ZENABLE, 1, 7, 1},  // D3DRS_ZENABLE, D3DZB_TRUE
    {RENDERSTATE_SHADEMODE, SHADEMODE_FLAT, 9, 1},  // D3DRS_SHADEMODE, D3DSHADE_FLAT
    {RENDERSTATE_SHADEMODE, SHADEMODE_GOURAUD, 9, 2},  // D3DRS_SHADEMODE, D3DSHADE_GOURAUD
    {RENDERSTATE_ZWRITEENABLE, 0, 14, 0},  // D3DRS_ZWRITEENABLE
    {RENDERSTATE_ZWRITEENABLE, 1, 14, 1},  // D3DRS_ZWRITEENABLE
    {RENDERSTATE_SRCBLEND, BLENDMODE_ZERO, 19, 1},  // D3DRS_SRCBLEND, D3DBLEND_ZERO
    {RENDERSTATE_SRCBLEND, BLENDMODE_SRCALPHA, 19, 5},  // D3DRS_SRCBLEND, D3DBLEND_SRCALPHA
    {RENDERSTATE_SRCBLEND, BLENDMODE_SRCALPHASAT, 19, 11},  // D3DRS_SRCBLEND, D3DBLEND_SRCALPHASAT
    {RENDERSTATE_SRCBLEND, BLENDMODE_BOTHINVSRCALPHA, 19, 13},  // D3DRS_SRCBLEND, D3DBLEND_BOTHINVSRCALPHA
    {RENDERSTATE_DESTBLEND, BLENDMODE_INVSRCALPHA, 20, 6},  // D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA
    {RENDERSTATE_DESTBLEND, BLENDMODE_INVDESTCOLOR, 20, 10},  // D3DRS_DESTBLEND, D3DBLEND_INVDESTCOLOR
    {RENDERSTATE_CULLMODE, CULLMODE_CW, 22, 2},  // D3DRS_CULLMODE, D3DCULL_CW
    {RENDERSTATE_CULLMODE, CULLMODE_CCW, 22, 3},  // D3DRS_CULLMODE, D3DCULL_CCW
    {RENDERSTATE_CULLMODE, CULLMODE_NONE, 22, 1},  // D3DRS_CULLMODE, D3DCULL_NONE
    {RENDERSTATE_ZFUNC, CMPFUNC_NEVER, 23, 1},  // D3DRS_ZFUNC, D3DCMP_NEVER
    {RENDERSTATE_ZFUNC, CMPFUNC_ALWAYS, 23, 8},  // D3DRS_ZFUNC, D3DCMP_ALWAYS
    {RENDERSTATE_DITHERENABLE, 0, 26, 0},  // D3DRS_DITHERENABLE
    {RENDERSTATE_ALPHABLENDENABLE, 1, 27, 1},  // D3DRS_ALPHABLENDENABLE
    {RENDERSTATE_STENCILENABLE, 1, 52, 1},  // D3DRS_STENCILENABLE
    {RENDERSTATE_STENCILFAIL, STENCILOP_ZERO, 53, 2},  // D3DRS_STENCILFAIL, D3DSTENCILOP_ZERO
    {RENDERSTATE_STENCILZFAIL, STENCILOP_INCR, 54, 7},  // D3DRS_STENCILZFAIL, D3DSTENCILOP_INCR
    {RENDERSTATE_STENCILPASS, STENCILOP_DECR, 55, 8},  // D3DRS_STENCILPASS, D3DSTENCILOP_DECR
    {RENDERSTATE_STENCILREF, 5, 57, 5},  // D3DRS_STENCILREF
    {RENDERSTATE_STENCILMASK, 0xF0, 58, 0xF0},  // D3DRS_STENCILMASK
    {RENDERSTATE_STENCILWRITEMASK, 0x0F, 59, 0x0F},  // D3DRS_STENCILWRITEMASK
    {RENDERSTATE_STENCILFUNC, CMPFUNC_EQUAL, 56, 3},  // D3DRS_STENCILFUNC, D3DCMP_EQUAL
    {RENDERSTATE_DIFFUSEMATERIALSOURCE, MATERIALSOURCE_COLOR1, 145, 1},  // D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1
    // D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL
    {RENDERSTATE_DIFFUSEMATERIALSOURCE, MATERIALSOURCE_MATERIAL, 145, 0},
    {RENDERSTATE_SPECULARMATERIALSOURCE, MATERIALSOURCE_COLOR2, 146, 2},  // D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2
    {RENDERSTATE_LIGHTING, 0, 137, 0},  // D3DRS_LIGHTING
    {RENDERSTATE_SPECULARENABLE, 1, 29, 1},  // D3DRS_SPECULARENABLE
    {RENDERSTATE_ALPHAFUNC, CMPFUNC_GREATER, 25, 5},  // D3DRS_ALPHAFUNC, D3DCMP_GREATER
    {RENDERSTATE_ALPHAREF, 128, 24, 128},  // D3DRS_ALPHAREF
    {RENDERSTATE_ALPHATESTENABLE, 1, 15, 1},  // D3DRS_ALPHATESTENABLE
    {RENDERSTATE_FILLMODE, FILLMODE_POINT, 8, 1},  // D3DRS_FILLMODE, D3DFILL_POINT
    {RENDERSTATE_FILLMODE, FILLMODE_WIREFRAME, 8, 2},  // D3DRS_FILLMODE, D3DFILL_WIREFRAME
    {RENDERSTATE_FILLMODE, FILLMODE_SOLID, 8, 3},  // D3DRS_FILLMODE, D3DFILL_SOLID
    {RENDERSTATE_FOGCOLOR, 0xFF8040C0u, 34, 0xFF8040C0u},  // D3DRS_FOGCOLOR
    {RENDERSTATE_FOGMODE, FOGMODE_LINEAR, 35, 3},  // D3DRS_FOGTABLEMODE, D3DFOG_LINEAR
    {RENDERSTATE_FOGMODE, FOGMODE_EXP, 35, 1},  // D3DRS_FOGTABLEMODE, D3DFOG_EXP
    {RENDERSTATE_FOGMODE, FOGMODE_EXP2, 35, 2},  // D3DRS_FOGTABLEMODE, D3DFOG_EXP2
    {RENDERSTATE_FOGSTART, FloatBits(10.0f), 36, FloatBits(10.0f)},  // D3DRS_FOGSTART
    {RENDERSTATE_FOGEND, FloatBits(250.5f), 37, FloatBits(250.5f)},  // D3DRS_FOGEND
    {RENDERSTATE_FOGDENSITY, FloatBits(0.25f), 38, FloatBits(0.25f)},  // D3DRS_FOGDENSITY
    {RENDERSTATE_RANGEFOGENABLE, 1, 48, 1},  // D3DRS_RANGEFOGENABLE
    {RENDERSTATE_CLIPPING, 0, 136, 0},  // D3DRS_CLIPPING
    {RENDERSTATE_NORMALIZENORMALS, 1, 143, 1},  // D3DRS_NORMALIZENORMALS
    {RENDERSTATE_PATCHSEGMENTS, FloatBits(3.0f), 164, FloatBits(3.0f)},  // D3DRS_PATCHSEGMENTS
};

TEST_F(DeviceStates, EveryRenderStateTranslatesAndReadsBack)
{
    for (const t_render_row &row : kRenderRows) {
        SCOPED_TRACE(::testing::Message() << "state " << row.state << " value " << row.value);
        ASSERT_EQ(m_device->SetRenderState(row.state, row.value), 1);
        // The Direct3D side shows the mapping; the next check shows the engine still returns the
        // value it was given, not the translated one.
        EXPECT_EQ(D3DState(row.d3dState), row.d3dValue);
        EXPECT_EQ(m_device->GetRenderState(row.state), row.value);
    }
}

TEST_F(DeviceStates, RenderStatesWithTheirOwnRules)
{
    // Stencil enable takes any non-zero value as 1.
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_STENCILENABLE, 7), 1);
    // 7 reaches Direct3D as 1 and reads back as 1, so the engine stores the normalised value, not
    // the one given.
    EXPECT_EQ(D3DState(52), 1u);  // D3DRS_STENCILENABLE
    EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_STENCILENABLE), 1);

    // Fog mode none also switches fog off; the others switch it on.
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_FOGMODE, FOGMODE_EXP), 1);
    // EXP turns fog enable on; NONE then clears both the table mode and fog enable.
    EXPECT_EQ(D3DState(28), 1u);  // D3DRS_FOGENABLE
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_FOGMODE, FOGMODE_NONE), 1);
    EXPECT_EQ(D3DState(35), 0u);  // D3DRS_FOGTABLEMODE, D3DFOG_NONE
    EXPECT_EQ(D3DState(28), 0u);  // D3DRS_FOGENABLE
    EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_FOGMODE), FOGMODE_NONE);

    // Culling off reads back as 2.
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_NONE), 1);
    EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_CULLMODE), 2);

    // SetLighting is the lighting state.
    ASSERT_EQ(m_device->SetLighting(0), 1);
    EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_LIGHTING), 0);
}

TEST_F(DeviceStates, RenderStatesCountEveryCall)
{
    // The refused value 99 logs a line, which the captured log keeps out of the test output.
    CapturedLog log;
    t_render_stats *stats = m_device->GetRenderStats();
    int before = stats->state_changes;
    m_device->SetRenderState(RENDERSTATE_ZFUNC, CMPFUNC_LESS);
    m_device->SetRenderState(RENDERSTATE_ZFUNC, 99);
    m_device->SetTextureStageState(0, TEXSTAGESTATE_MINFILTER, MINFILTER_LINEAR);
    // Three calls add three: the refused ZFUNC value still counts, and so does the stage state
    // change.
    EXPECT_EQ(stats->state_changes, before + 3);
}

TEST_F(DeviceStates, ValueOutsideItsListIsLoggedAndRefused)
{
    CapturedLog log;
    const struct {
        int state;
        intptr_t value;
    } kRows[] = {
        {RENDERSTATE_SRCBLEND, 13},
        {RENDERSTATE_CULLMODE, -1},
        {RENDERSTATE_ZENABLE, 3},
        {RENDERSTATE_FOGMODE, 4},
        {RENDERSTATE_FILLMODE, 3},
    };
    for (const auto &row : kRows) {
        log.Clear();
        // Read first, so the check after the refusal shows the state kept its old value.
        intptr_t before = m_device->GetRenderState(row.state);
        EXPECT_EQ(m_device->SetRenderState(row.state, row.value), 0) << row.state;
        // The refusal appears as Direct3D's invalid-call line, with no function prefix.
        EXPECT_EQ(log.str(), "D3D_error: D3DERR_INVALIDCALL\n") << row.state;
        EXPECT_EQ(m_device->GetRenderState(row.state), before) << row.state;
    }
}

TEST_F(DeviceStates, DestinationFactorsGLCannotBlendAreRefused)
{
    CapturedLog log;
    // SRCALPHASAT and BOTHINVSRCALPHA are accepted as source factors in kRenderRows but refused
    // here as destination factors.
    for (int blend : {BLENDMODE_SRCALPHASAT, BLENDMODE_BOTHSRCALPHA, BLENDMODE_BOTHINVSRCALPHA}) {
        log.Clear();
        EXPECT_EQ(m_device->SetRenderState(RENDERSTATE_DESTBLEND, blend), 0) << blend;
        EXPECT_EQ(log.str(), "D3D_error: D3DERR_INVALIDCALL\n");
        // DESTBLEND stays at ZERO, its fresh-device value, after each refusal.
        EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_DESTBLEND), BLENDMODE_ZERO);
    }
}

TEST_F(DeviceStates, InvalidStateIdsStopTheProgram)
{
    // The threadsafe style re-executes the test binary for each death statement, with the child
    // running this test again up to that statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int state : {0, 6, 34, RENDERSTATE_LASTINDEX + 1}) {
        // The device asserts on these ids and exits with code 255 after printing its ASSERTION
        // failed line.
        EXPECT_EXIT(m_device->SetRenderState(state, 0), ::testing::ExitedWithCode(255), "ASSERTION failed") << state;
        EXPECT_EXIT(m_device->GetRenderState(state), ::testing::ExitedWithCode(255), "ASSERTION failed") << state;
    }
    for (int state : {-1, TEXSTAGESTATE_LASTINDEX + 1}) {
        EXPECT_EXIT(m_device->SetTextureStageState(0, state, 0), ::testing::ExitedWithCode(255), "ASSERTION failed");
        EXPECT_EXIT(m_device->GetTextureStageState(0, state), ::testing::ExitedWithCode(255), "ASSERTION failed");
    }
}

// One engine value of a stage state, what Direct3D gets (its Direct3D 8 numbers), and
// what reads back.
struct t_stage_row {
    int state;
    int value;
    uint32_t d3dState;
    uint32_t d3dValue;
    // Engine value GetTextureStageState returns; it differs from value only in the transform flag
    // rows.
    int readBack;
};

// Each ADDRESS row checks one direction, V for mirror and U for border; the test after the loop
// shows one set reaches both.
const t_stage_row kStageRows[] = {
    {TEXSTAGESTATE_MINFILTER, MINFILTER_POINT, 17, 1, MINFILTER_POINT},  // D3DTSS_MINFILTER, D3DTEXF_POINT
    {TEXSTAGESTATE_MINFILTER, MINFILTER_LINEAR, 17, 2, MINFILTER_LINEAR},  // D3DTSS_MINFILTER, D3DTEXF_LINEAR
    // D3DTSS_MINFILTER, D3DTEXF_ANISOTROPIC
    {TEXSTAGESTATE_MINFILTER, MINFILTER_ANISOTROPIC, 17, 3, MINFILTER_ANISOTROPIC},
    {TEXSTAGESTATE_MAGFILTER, MAGFILTER_POINT, 16, 1, MAGFILTER_POINT},  // D3DTSS_MAGFILTER, D3DTEXF_POINT
    {TEXSTAGESTATE_MAGFILTER, MAGFILTER_FLATCUBIC, 16, 4, MAGFILTER_FLATCUBIC},  // D3DTSS_MAGFILTER, D3DTEXF_FLATCUBIC
    {TEXSTAGESTATE_MAGFILTER, MAGFILTER_GAUSSIANCUBIC, 16, 5,  // D3DTSS_MAGFILTER, D3DTEXF_GAUSSIANCUBIC
     MAGFILTER_GAUSSIANCUBIC},
    // D3DTSS_MAGFILTER, D3DTEXF_ANISOTROPIC
    {TEXSTAGESTATE_MAGFILTER, MAGFILTER_ANISOTROPIC, 16, 3, MAGFILTER_ANISOTROPIC},
    {TEXSTAGESTATE_MIPFILTER, MIPFILTER_NONE, 18, 0, MIPFILTER_NONE},  // D3DTSS_MIPFILTER, D3DTEXF_NONE
    {TEXSTAGESTATE_MIPFILTER, MIPFILTER_POINT, 18, 1, MIPFILTER_POINT},  // D3DTSS_MIPFILTER, D3DTEXF_POINT
    {TEXSTAGESTATE_MIPFILTER, MIPFILTER_LINEAR, 18, 2, MIPFILTER_LINEAR},  // D3DTSS_MIPFILTER, D3DTEXF_LINEAR
    {TEXSTAGESTATE_ADDRESS, TEXADDRESS_MIRROR, 14, 2, TEXADDRESS_MIRROR},  // D3DTSS_ADDRESSV, D3DTADDRESS_MIRROR
    {TEXSTAGESTATE_ADDRESS, TEXADDRESS_BORDER, 13, 4, TEXADDRESS_BORDER},  // D3DTSS_ADDRESSU, D3DTADDRESS_BORDER
    {TEXSTAGESTATE_MAXANISOTROPY, 8, 21, 8, 8},  // D3DTSS_MAXANISOTROPY
    {TEXSTAGESTATE_COLORARG1, TEXARG_CURRENT, 2, 1, TEXARG_CURRENT},  // D3DTSS_COLORARG1, D3DTA_CURRENT
    {TEXSTAGESTATE_COLORARG2, TEXARG_TEXTURE, 3, 2, TEXARG_TEXTURE},  // D3DTSS_COLORARG2, D3DTA_TEXTURE
    {TEXSTAGESTATE_ALPHAARG1, TEXARG_DIFFUSE, 5, 0, TEXARG_DIFFUSE},  // D3DTSS_ALPHAARG1, D3DTA_DIFFUSE
    {TEXSTAGESTATE_ALPHAARG2, TEXARG_TEXTURE, 6, 2, TEXARG_TEXTURE},  // D3DTSS_ALPHAARG2, D3DTA_TEXTURE
    // The transform flags read back with bit 2 for any count (so 2 reads as 6).
    {TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, 0, 24, 0, 0},  // D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE
    {TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, 1, 24, 1, 5},  // D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT1
    {TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, 2, 24, 2, 6},  // D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2
    // D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3
    {TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, TEXTRANSFORM_COUNT3, 24, 3, 7},
    // D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT4
    {TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, TEXTRANSFORM_COUNT4, 24, 4, 12},
    {TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, 2 | TEXTRANSFORM_PROJECTED, 24,  // D3DTSS_TEXTURETRANSFORMFLAGS
     2 | 0x100, 6 | TEXTRANSFORM_PROJECTED},  // D3DTTFF_COUNT2, D3DTTFF_PROJECTED
};

TEST_F(DeviceStates, EveryStageStateTranslatesAndReadsBack)
{
    // Stages 0 and 5 show that the stage index is passed through rather than fixed to 0.
    for (int stage : {0, 5}) {
        for (const t_stage_row &row : kStageRows) {
            SCOPED_TRACE(::testing::Message() << "stage " << stage << " state " << row.state << " value " << row.value);
            ASSERT_EQ(m_device->SetTextureStageState(stage, row.state, row.value), 1);
            EXPECT_EQ(D3DStage(static_cast<uint32_t>(stage), row.d3dState), row.d3dValue);
            EXPECT_EQ(m_device->GetTextureStageState(stage, row.state), row.readBack);
        }
    }
    // The address row sets both directions.
    ASSERT_EQ(m_device->SetTextureStageState(2, TEXSTAGESTATE_ADDRESS, TEXADDRESS_CLAMP), 1);
    EXPECT_EQ(D3DStage(2, 13), 3u);  // D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP
    EXPECT_EQ(D3DStage(2, 14), 3u);  // D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP
}

TEST_F(DeviceStates, StageValueOutsideItsListIsRefusedWithoutALog)
{
    CapturedLog log;
    // The engine refuses these out-of-list values before Direct3D is called, so no line is logged.
    EXPECT_EQ(m_device->SetTextureStageState(0, TEXSTAGESTATE_MINFILTER, 3), 0);
    EXPECT_EQ(m_device->SetTextureStageState(0, TEXSTAGESTATE_COLORARG1, -1), 0);
    EXPECT_EQ(m_device->SetTextureStageState(0, TEXSTAGESTATE_ADDRESS, 4), 0);
    EXPECT_EQ(log.str(), "");
    // COLORARG1 still holds the texture argument, so the refused −1 never reached Direct3D.
    EXPECT_EQ(D3DStage(0, 2), 2u);  // D3DTSS_COLORARG1, D3DTA_TEXTURE
    // Stage 8 does not exist: the layer refuses it with a line.
    EXPECT_EQ(m_device->SetTextureStageState(8, TEXSTAGESTATE_MINFILTER, 0), 0);
    EXPECT_EQ(log.str(), "D3D_error: D3DERR_INVALIDCALL\n");
}

TEST_F(DeviceStates, StacksHoldFourValuesPerState)
{
    // Four pushes fill the ZFUNC stack with 0 to 3.
    for (int value = 0; value < 4; ++value) {
        ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_ZFUNC, value), 1);
        ASSERT_EQ(m_device->PushRenderState(RENDERSTATE_ZFUNC), 1);
    }
    // Another state has its own stack.
    ASSERT_EQ(m_device->PushRenderState(RENDERSTATE_CULLMODE), 1);
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_NONE), 1);
    ASSERT_EQ(m_device->PopRenderState(RENDERSTATE_CULLMODE), 1);
    EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_CULLMODE), CULLMODE_CCW);
    // Pops return values last in, first out: 3, 2, 1, 0.
    for (int value = 3; value >= 0; --value) {
        ASSERT_EQ(m_device->PopRenderState(RENDERSTATE_ZFUNC), 1);
        EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_ZFUNC), value);
    }

    for (int value = 0; value < 4; ++value) {
        ASSERT_EQ(m_device->SetTextureStageState(7, TEXSTAGESTATE_ADDRESS, value), 1);
        ASSERT_EQ(m_device->PushTextureStageState(7, TEXSTAGESTATE_ADDRESS), 1);
    }
    // Stage 6 has its own ADDRESS stack; after four pops on stage 7, its pop still returns mirror.
    ASSERT_EQ(m_device->SetTextureStageState(6, TEXSTAGESTATE_ADDRESS, TEXADDRESS_MIRROR), 1);
    ASSERT_EQ(m_device->PushTextureStageState(6, TEXSTAGESTATE_ADDRESS), 1);
    for (int value = 3; value >= 0; --value) {
        ASSERT_EQ(m_device->PopTextureStageState(7, TEXSTAGESTATE_ADDRESS), 1);
        EXPECT_EQ(m_device->GetTextureStageState(7, TEXSTAGESTATE_ADDRESS), value);
    }
    ASSERT_EQ(m_device->PopTextureStageState(6, TEXSTAGESTATE_ADDRESS), 1);
    EXPECT_EQ(m_device->GetTextureStageState(6, TEXSTAGESTATE_ADDRESS), TEXADDRESS_MIRROR);
}

TEST_F(DeviceStates, StackOverflowUnderflowAndBadStagesStopTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto pushFive = [this] {
        for (int i = 0; i < 5; ++i)
            m_device->PushRenderState(RENDERSTATE_ZFUNC);
    };
    // The fifth push overflows the four-slot stack.
    EXPECT_EXIT(pushFive(), ::testing::ExitedWithCode(255), "ASSERTION failed");
    // Nothing is pushed on ZFUNC in this child run, so the first pop underflows.
    EXPECT_EXIT(m_device->PopRenderState(RENDERSTATE_ZFUNC), ::testing::ExitedWithCode(255), "ASSERTION failed");
    auto pushFiveStage = [this] {
        for (int i = 0; i < 5; ++i)
            m_device->PushTextureStageState(1, TEXSTAGESTATE_MINFILTER);
    };
    EXPECT_EXIT(pushFiveStage(), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(m_device->PopTextureStageState(1, TEXSTAGESTATE_MINFILTER), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
    // Stages run 0 to 7; 8 and −1 stop the program here, whereas SaveTextureStageState logs and
    // refuses them.
    EXPECT_EXIT(m_device->PushTextureStageState(8, TEXSTAGESTATE_MINFILTER), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
    EXPECT_EXIT(m_device->PushTextureStageState(-1, TEXSTAGESTATE_MINFILTER), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
}

TEST_F(DeviceStates, TheStage0TextureStateKeepsAWholePointerThroughTheStack)
{
    CTestTexture *first = new CTestTexture(D3D(), 1, 1, std::vector<uint32_t>{0xFFFFFFFF}.data());
    CTestTexture *second = new CTestTexture(D3D(), 1, 1, std::vector<uint32_t>{0xFF000000}.data());
    // The pointer goes in as an intptr_t render state and must come back whole, not cut to 32
    // bits.
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_TEXTURE, reinterpret_cast<intptr_t>(first)), 1);
    EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_TEXTURE), reinterpret_cast<intptr_t>(first));
    // Push keeps first, setting second binds it, and the pop rebinds first.
    ASSERT_EQ(m_device->PushRenderState(RENDERSTATE_TEXTURE), 1);
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_TEXTURE, reinterpret_cast<intptr_t>(second)), 1);
    ASSERT_EQ(m_device->PopRenderState(RENDERSTATE_TEXTURE), 1);
    platform::CD3DBaseTexture *bound = m_device->GetStageTexture(0);
    EXPECT_EQ(bound, first);
    // The stage and the GetStageTexture call hold a reference each, besides ours.
    EXPECT_EQ(m_device->ReleaseBuffer(bound), 2u);
    // Setting 0 unbinds stage 0, so the final releases of first and second each reach 0. This
    // shows the pop gave up the stage's hold on second.
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_TEXTURE, 0), 1);
    EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_TEXTURE), 0);
    EXPECT_EQ(m_device->ReleaseBuffer(first), 0u);
    EXPECT_EQ(m_device->ReleaseBuffer(second), 0u);
}

TEST_F(DeviceStates, OperationsFallBackOrAreRefusedByTheCapabilityRecord)
{
    // The record is written in place, so clearing these flags changes what every later call on
    // this device accepts.
    t_dev_caps *caps = m_device->GetDevCaps();
    caps->texture_ops[TEXOPCAP_MODULATE2X] = 0;
    caps->texture_ops[TEXOPCAP_ADD] = 0;
    caps->texture_ops[TEXOPCAP_SELECTARG2] = 0;

    // MODULATE2X falls back to MODULATE; the stricter colour operation refuses it.
    ASSERT_EQ(m_device->SetTextureStageOperation(1, TEXOP_MODULATE2X), 1);
    EXPECT_EQ(D3DStage(1, 1), 4u);  // D3DTSS_COLOROP, D3DTOP_MODULATE
    // SetStageColorOp takes no fallback and returns 0 for the cleared MODULATE2X.
    EXPECT_EQ(m_device->SetStageColorOp(1, TEXOP_MODULATE2X), 0);
    // MODULATE4X keeps its flag and reaches Direct3D as itself.
    EXPECT_EQ(m_device->SetTextureStageOperation(1, TEXOP_MODULATE4X), 1);
    EXPECT_EQ(D3DStage(1, 1), 6u);  // D3DTSS_COLOROP, D3DTOP_MODULATE4X

    // An operation the record lacks is refused, and nothing changes.
    EXPECT_EQ(m_device->SetTextureStageOperation(1, TEXOP_ADD), 0);
    EXPECT_EQ(m_device->SetStageColorOp(1, TEXOP_ADD), 0);
    EXPECT_EQ(m_device->SetStageAlphaOp(1, TEXOP_ADD), 0);
    EXPECT_EQ(D3DStage(1, 1), 6u);  // D3DTSS_COLOROP, D3DTOP_MODULATE4X
    EXPECT_EQ(m_device->IsStageOperationSupported(TEXOP_ADD), 0);
    EXPECT_EQ(m_device->IsStageOperationSupported(TEXOP_SUBTRACT), 1);

    // The engine's own operations follow the SELECTARG flags; 25 and 27 never on stage 0.
    EXPECT_EQ(m_device->IsStageOperationSupported(TEXOP_STAGE_SELECTARG2), 0);
    EXPECT_EQ(m_device->IsStageOperationSupported(TEXOP_STAGE_SELECTARG1), 1);
    EXPECT_EQ(m_device->SetTextureStageOperation(0, TEXOP_STAGE_SELECTARG2), 0);
    EXPECT_EQ(m_device->SetTextureStageOperation(0, TEXOP_STAGE_MODULATECOLOR_ADDALPHA), 0);
    ASSERT_EQ(m_device->SetTextureStageOperation(1, TEXOP_STAGE_SELECTARG2), 1);
    EXPECT_EQ(D3DStage(1, 1), 3u);  // D3DTSS_COLOROP, D3DTOP_SELECTARG2
    ASSERT_EQ(m_device->SetTextureStageOperation(1, TEXOP_STAGE_MODULATEALPHA_ADDCOLOR), 1);
    EXPECT_EQ(D3DStage(1, 1), 18u);  // D3DTSS_COLOROP, D3DTOP_MODULATEALPHA_ADDCOLOR

    // 14 and 15 set nothing and succeed; 29 modulates by the texture's alpha.
    EXPECT_EQ(m_device->SetTextureStageOperation(1, TEXOP_BLENDFACTORALPHA), 1);
    EXPECT_EQ(D3DStage(1, 1), 18u);  // D3DTSS_COLOROP, D3DTOP_MODULATEALPHA_ADDCOLOR
    EXPECT_EQ(m_device->IsStageOperationSupported(TEXOP_BLENDFACTORALPHA), 0);
    // MODULATE_TEXTUREALPHA becomes MODULATE, with argument 1 set to the texture's alpha
    // replicated to every channel.
    ASSERT_EQ(m_device->SetTextureStageOperation(2, TEXOP_MODULATE_TEXTUREALPHA), 1);
    EXPECT_EQ(D3DStage(2, 1), 4u);  // D3DTSS_COLOROP, D3DTOP_MODULATE
    EXPECT_EQ(D3DStage(2, 2), 2u | 0x20u);  // D3DTSS_COLORARG1, D3DTA_TEXTURE, D3DTA_ALPHAREPLICATE
    EXPECT_EQ(m_device->SetStageColorOp(2, TEXOP_MODULATE_TEXTUREALPHA), 1);
    EXPECT_EQ(m_device->SetTextureStageOperation(2, 30), 0);

    // Blends as alpha operations keep stage 0's alpha and pass it on later.
    ASSERT_EQ(m_device->SetStageAlphaOp(0, TEXOP_BLENDDIFFUSEALPHA), 1);
    EXPECT_EQ(D3DStage(0, 4), 2u);  // D3DTSS_ALPHAOP, D3DTOP_SELECTARG1
    ASSERT_EQ(m_device->SetStageAlphaOp(3, TEXOP_BLENDTEXTUREALPHA), 1);
    EXPECT_EQ(D3DStage(3, 4), 1u);  // D3DTSS_ALPHAOP, D3DTOP_DISABLE
    // MODULATE2X is refused as an alpha operation too, since its flag was cleared above.
    ASSERT_EQ(m_device->SetStageAlphaOp(3, TEXOP_MODULATE2X), 0);
}

TEST_F(DeviceStates, OperationsReadBackThroughOneTable)
{
    const struct {
        int op;
        int colorReadBack;
        int alphaReadBack;
    } kRows[] = {
        {TEXOP_MODULATE, TEXOP_MODULATE, TEXOP_MODULATE},
        {TEXOP_BLENDCURRENTALPHA, TEXOP_BLENDCURRENTALPHA, TEXOP_DISABLE},
        // 18, so that setting what reads back keeps the picture.
        {TEXOP_STAGE_MODULATEALPHA_ADDCOLOR, TEXOP_MODULATEALPHA_ADDCOLOR, TEXOP_MODULATEALPHA_ADDCOLOR},
        {TEXOP_MODULATEINVALPHA_ADDCOLOR, TEXOP_MODULATEINVALPHA_ADDCOLOR, TEXOP_MODULATEINVALPHA_ADDCOLOR},
        {TEXOP_MODULATECOLOR_ADDALPHA, -1, -1},
        {TEXOP_DOTPRODUCT3, TEXOP_DOTPRODUCT3, TEXOP_DOTPRODUCT3},
    };
    for (const auto &row : kRows) {
        // Each operation is set as both the colour and the alpha operation on stage 1, and the two
        // reads can differ; for example, BLENDCURRENTALPHA reads back as DISABLE for alpha.
        ASSERT_EQ(m_device->SetStageColorOp(1, row.op), 1) << row.op;
        EXPECT_EQ(m_device->GetStageColorOp(1), row.colorReadBack) << row.op;
        ASSERT_EQ(m_device->SetStageAlphaOp(1, row.op), 1) << row.op;
        EXPECT_EQ(m_device->GetStageAlphaOp(1), row.alphaReadBack) << row.op;
    }
    CapturedLog log;
    // Stage 8 does not exist: the getter returns −1 and logs with its own function name, unlike
    // the setters' bare Direct3D line.
    EXPECT_EQ(m_device->GetStageColorOp(8), -1);
    EXPECT_EQ(log.str(), "CRendDeviceDX8::GetStageColorOp():: D3D_error: D3DERR_INVALIDCALL\n");
}

TEST_F(DeviceStates, SavedStageSetUpsComeBackInOrder)
{
    // Each save pushes stage 0's set-up: the first holds the fresh defaults, the second the ADD
    // and camera-space-normal set-up.
    ASSERT_EQ(m_device->SaveTextureStageState(0), 1);
    ASSERT_EQ(m_device->SetTextureStageOperation(0, TEXOP_ADD), 1);
    ASSERT_EQ(m_device->SetTextureStage(0, nullptr, TEXCOORD_CAMERASPACENORMAL), 1);
    EXPECT_EQ(D3DStage(0, 11), 0x10000u);  // D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL
    ASSERT_EQ(m_device->SaveTextureStageState(0), 1);
    ASSERT_EQ(m_device->SetTextureStageOperation(0, TEXOP_SELECTARG2), 1);
    ASSERT_EQ(m_device->SetTextureStageState(0, TEXSTAGESTATE_ALPHAARG2, TEXARG_DIFFUSE), 1);

    t_render_stats *stats = m_device->GetRenderStats();
    int before = stats->state_changes;
    // Restoring rewrites the saved stage states, seven changes here. It brings back ADD, with
    // ALPHAARG2 at CURRENT as it was when saved.
    ASSERT_EQ(m_device->RestoreTextureStageState(0), 1);
    EXPECT_EQ(stats->state_changes, before + 7);
    EXPECT_EQ(D3DStage(0, 1), 7u);  // D3DTSS_COLOROP, D3DTOP_ADD
    EXPECT_EQ(D3DStage(0, 6), 1u);  // D3DTSS_ALPHAARG2, D3DTA_CURRENT
    // The second restore returns to the fresh set-up: MODULATE and coordinate index 0.
    ASSERT_EQ(m_device->RestoreTextureStageState(0), 1);
    EXPECT_EQ(D3DStage(0, 1), 4u);  // D3DTSS_COLOROP, D3DTOP_MODULATE
    EXPECT_EQ(D3DStage(0, 11), 0u);  // D3DTSS_TEXCOORDINDEX
}

TEST_F(DeviceStates, SavedStageMisuseIsLogged)
{
    CapturedLog log;
    // Eight saves fill the stage's slots; the ninth is refused and logged.
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(m_device->SaveTextureStageState(3), 1);
    EXPECT_EQ(m_device->SaveTextureStageState(3), 0);
    EXPECT_EQ(log.str(), "CRendDeviceDX8::SaveTextureStageState():: MAX_SAVED_STATES exceed\n");
    log.Clear();
    // Stage 4 has nothing saved, so the restore is refused with its own line.
    EXPECT_EQ(m_device->RestoreTextureStageState(4), 0);
    EXPECT_EQ(log.str(), "CRendDeviceDX8::RestoreTextureStageState():: no saved stage\n");
    log.Clear();
    // Bad stage numbers are logged and refused here, whereas the state stacks stop the program.
    EXPECT_EQ(m_device->SaveTextureStageState(8), 0);
    EXPECT_EQ(m_device->RestoreTextureStageState(-1), 0);
    EXPECT_EQ(log.str(), "CRendDeviceDX8::SaveTextureStageState():: invalid stage\n"
                         "CRendDeviceDX8::RestoreTextureStageState():: invalid stage\n");
}

TEST_F(DeviceStates, VertexShaderStackRestoresAndCounts)
{
    const uint32_t first = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    const uint32_t second = D3DFVF_XYZRHW | D3DFVF_TEX1;
    ASSERT_EQ(m_device->SetVertexShader(first), 1);
    t_render_stats *stats = m_device->GetRenderStats();
    int before = stats->vertex_shader_changes;
    // 32 pushes fill the stack. Each push and each pop sets a shader and is counted, so 32 + 32 =
    // 64 changes.
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(m_device->PushVertexShader(second), 1);
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(m_device->PopVertexShader(), 1);
    uint32_t shader = 0;
    D3D()->GetVertexShader(&shader);
    // After all the pops, Direct3D holds the shader set before the first push.
    EXPECT_EQ(shader, first);
    EXPECT_EQ(stats->vertex_shader_changes, before + 64);
}

TEST_F(DeviceStates, VertexShaderStackMisuseStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto push33 = [this] {
        for (int i = 0; i < 33; ++i)
            m_device->PushVertexShader(D3DFVF_XYZ);
    };
    // The 33rd push overflows; the pop, in its own child run, finds the stack empty.
    EXPECT_EXIT(push33(), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(m_device->PopVertexShader(), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(DeviceStates, ProgrammableShadersAreNotAvailable)
{
    CapturedLog log;
    // Shader assembly returns null and logs not-available; the constant setter logs the same line
    // but returns 1.
    EXPECT_EQ(m_device->AssembleShaderFromFile("water.vsh"), nullptr);
    const float constants[4] = {};
    EXPECT_EQ(m_device->SetVertexShaderConstant(0, 0, constants, 1), 1);
    EXPECT_EQ(log.str(), "D3D_error: D3DERR_NOTAVAILABLE\nD3D_error: D3DERR_NOTAVAILABLE\n");
    // A format with blend weights is no vertex shader here.
    log.Clear();
    // SetVertexShader refuses the converted format, returns 0 and logs an invalid-call line.
    EXPECT_EQ(m_device->SetVertexShader(m_device->ConvertVertexFlags(VERTEXFLAG_XYZ | 0x20)), 0);
    EXPECT_EQ(log.str(), "D3D_error: D3DERR_INVALIDCALL\n");
}

TEST_F(DeviceStates, StateBlocksRecordApplyAndCapture)
{
    // Between Begin and End, calls are recorded into the block rather than changing the device.
    ASSERT_EQ(m_device->BeginStateBlock(), 1);
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_ZFUNC, CMPFUNC_GREATER), 1);
    ASSERT_EQ(m_device->SetTextureStageState(2, TEXSTAGESTATE_MAGFILTER, MAGFILTER_LINEAR), 1);
    uint32_t block = m_device->EndStateBlock();
    ASSERT_NE(block, 0u);
    // Recorded states are not set meanwhile.
    EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_ZFUNC), CMPFUNC_LESSEQUAL);

    t_render_stats *stats = m_device->GetRenderStats();
    // Applying sets the recorded ZFUNC and stage 2 MAGFILTER, and counts one apply in the fresh
    // device's stats.
    ASSERT_EQ(m_device->ApplyStateBlock(block), 1);
    EXPECT_EQ(stats->state_block_applies, 1);
    EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_ZFUNC), CMPFUNC_GREATER);
    EXPECT_EQ(m_device->GetTextureStageState(2, TEXSTAGESTATE_MAGFILTER), MAGFILTER_LINEAR);

    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_ZFUNC, CMPFUNC_NEVER), 1);
    // Capture refreshes the block's recorded states from the device, so it now holds NEVER; the
    // apply then overwrites the ALWAYS set after it.
    ASSERT_EQ(m_device->CaptureStateBlock(block), 1);
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_ZFUNC, CMPFUNC_ALWAYS), 1);
    ASSERT_EQ(m_device->ApplyStateBlock(block), 1);
    EXPECT_EQ(m_device->GetRenderState(RENDERSTATE_ZFUNC), CMPFUNC_NEVER);

    ASSERT_EQ(m_device->DeleteStateBlock(block), 1);
    CapturedLog log;
    // A deleted handle fails to apply, and End without Begin returns 0; each logs one invalid-call
    // line.
    EXPECT_EQ(m_device->ApplyStateBlock(block), 0);
    EXPECT_EQ(m_device->EndStateBlock(), 0u);
    EXPECT_EQ(log.str(), "D3D_error: D3DERR_INVALIDCALL\nD3D_error: D3DERR_INVALIDCALL\n");
}

TEST_F(DeviceStates, DefaultPixelBlockLivesAcrossResets)
{
    // Every reset releases and remakes it, so its handle stays valid and one block
    // exists at a time.
    ASSERT_EQ(m_device->ReleaseDefaultStblk(), 1);
    ASSERT_EQ(m_device->ReleaseDefaultStblk(), 1);
    ASSERT_EQ(m_device->InitDefaultStblk(), 1);
    ASSERT_EQ(m_device->InitDefaultStblk(), 1);
    ASSERT_EQ(m_device->SwitchFullscreen(32, 32, 4), 1);
    ASSERT_EQ(m_device->SwitchFullscreen(32, 32, 4), 1);
    // A block made now gets the first free handle after the default one.
    ASSERT_EQ(m_device->BeginStateBlock(), 1);
    // Handle 2 shows that the repeats left only the default block holding a handle.
    EXPECT_EQ(m_device->EndStateBlock(), 2u);
}

}  // namespace
