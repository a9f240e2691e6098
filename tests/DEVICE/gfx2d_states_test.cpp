/*
 * Tests how the 2D layer handles device state, watched through the fixture's recording device.
 * SetUp writes a blank font and a 2 x 2 icon, starts a 64 x 64 device and loads the icon as a
 * bitmap, and TearDown releases it. Blend() snapshots the three blend render states and the
 * texture bound on stage 0. Bracketed() builds the call list expected around text draws. The tests
 * compare the recorder's calls, or those snapshots, before and after pushes, pops and draws. Death
 * tests check that the blend stack, text length and constructor assert on bad use.
 */
#include "gfx2d_fixture.h"

#include <string>

namespace {

using Calls = std::vector<std::string>;

class GFX2DStates : public GFX2DTest {
protected:
    void SetUp() override
    {
        GFX2DTest::SetUp();
        WriteBlankFont();
        // 2 x 2 pixels of 4 bytes each make the 16 bytes, and every channel, alpha included, is
        // 0x80.
        m_folder.Write("icon.tga", fixtures::Tga32(2, 2, std::vector<uint8_t>(16, 0x80)));
        Start(64, 64);
        m_icon = m_device->GetBitmap("icon.tga", 0);
        ASSERT_NE(m_icon, nullptr);
    }
    void TearDown() override
    {
        // The release is skipped when no device exists, and it runs before the base TearDown.
        if (m_device)
            m_device->ReleaseBitmap(m_icon);
        GFX2DTest::TearDown();
    }

    // Alpha blending, source and destination factors, and stage 0's texture.
    struct t_blend {
        intptr_t alpha, source, dest;
        platform::CD3DBaseTexture *texture;
        bool operator==(const t_blend &o) const
        {
            return alpha == o.alpha && source == o.source && dest == o.dest && texture == o.texture;
        }
    };
    t_blend Blend()
    {
        // GetStageTexture's reference is dropped at once, so calling Blend any number of times
        // leaves the texture's count unchanged, which the reference check at the end of the first
        // test relies on. Only the pointer is kept, for comparison.
        platform::CD3DBaseTexture *texture = m_device->GetStageTexture(0);
        if (texture)
            m_device->ReleaseBuffer(texture);
        return {m_device->GetRenderState(RENDERSTATE_ALPHABLENDENABLE), m_device->GetRenderState(RENDERSTATE_SRCBLEND),
                m_device->GetRenderState(RENDERSTATE_DESTBLEND), texture};
    }

    // The state changes of the text bracket around a draw.
    Calls Bracketed(const Calls &inside)
    {
        // Shader and font texture go on first, then render states 10, 4 and 5 are pushed and set,
        // then 3. After the inside calls, everything is popped in exactly the reverse order, and
        // the texture and shader come off last.
        Calls calls = {"shader+ " + std::to_string(kTexturedFormat),
                       "texture 0 " + CRecordingDevice::Name(FontTexture()),
                       "push 10", "push 4", "push 5", "set 10 1", "set 4 4", "set 5 5",
                       "push 3", "set 3 0"};
        calls.insert(calls.end(), inside.begin(), inside.end());
        Calls after = {"pop 3", "pop 5", "pop 4", "pop 10", "texture 0 null", "shader-"};
        calls.insert(calls.end(), after.begin(), after.end());
        return calls;
    }

    t_bitmap *m_icon = nullptr;
};

}  // namespace

TEST_F(GFX2DStates, BlendModesAreRestoredExactlyWithTheirTexture)
{
    // Blending is off and the factors are unusual, so a pop that wrote default values instead of
    // the saved ones would fail the comparison with saved.
    CTestTexture *before = Texel(0xFFFFFFFF);
    ASSERT_EQ(m_device->SetStageTexture(0, before), 1);
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_ALPHABLENDENABLE, 0), 1);
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_SRCBLEND, BLENDMODE_INVDESTALPHA), 1);
    ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_DESTBLEND, BLENDMODE_SRCCOLOR), 1);
    const t_blend saved = Blend();
    // The texture behind the icon handle, which every mode below expects on stage 0 while it is
    // pushed.
    platform::CD3DBaseTexture *icon = m_device->GetCachedBitmap(m_icon);

    const struct {
        int mode;
        t_blend expected;
    } modes[] = {
        {BLEND2D_ADD, {1, BLENDMODE_ONE, BLENDMODE_ONE, icon}},
        {BLEND2D_SQUARE, {1, BLENDMODE_SRCCOLOR, BLENDMODE_DESTCOLOR, icon}},
        {BLEND2D_MODULATE, {1, BLENDMODE_DESTCOLOR, BLENDMODE_ZERO, icon}},
        {BLEND2D_MODULATE2X, {1, BLENDMODE_DESTCOLOR, BLENDMODE_SRCCOLOR, icon}},
        {BLEND2D_ALPHA, {1, BLENDMODE_SRCALPHA, BLENDMODE_INVSRCALPHA, icon}},
        {7, {0, BLENDMODE_INVDESTALPHA, BLENDMODE_SRCCOLOR, icon}},  // blending unchanged
    };
    // Each mode is pushed and popped on its own, and after every pop the whole snapshot, texture
    // included, must equal saved. Mode 7 only binds the texture.
    for (const auto &m : modes) {
        ASSERT_EQ(m_gfx->PushBlendMode(m.mode, m_icon), 1);
        EXPECT_TRUE(Blend() == m.expected) << "mode " << m.mode;
        ASSERT_EQ(m_gfx->PopBlendMode(), 1);
        EXPECT_TRUE(Blend() == saved) << "after mode " << m.mode;
    }

    // Nested, and a null handle unbinds.
    m_gfx->PushBlendMode(BLEND2D_ALPHA, m_icon);
    // The inner push binds no texture, and popping it brings back the outer ALPHA entry with its
    // icon, which is modes[4].
    m_gfx->PushBlendMode(BLEND2D_ADD, nullptr);
    EXPECT_EQ(Blend().texture, nullptr);
    m_gfx->PopBlendMode();
    EXPECT_TRUE(Blend() == modes[4].expected);
    m_gfx->PopBlendMode();
    EXPECT_TRUE(Blend() == saved);

    // Ours and the stage's references, nothing held by the stack.
    before->AddRef();
    // The Texel's reference plus the stage's make 2 once the extra AddRef is released, so the
    // pushes and pops kept no reference.
    EXPECT_EQ(before->Release(), 2u);
    m_device->SetStageTexture(0, nullptr);
    // The stage is unbound before our reference is dropped.
    before->Release();
}

TEST_F(GFX2DStates, TheStackHoldsSixteenEntries)
{
    // In threadsafe style the child process re-runs the test up to the death statement, so each
    // EXPECT_EXIT sees the stack the lines before it built.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Popping the empty stack asserts.
    EXPECT_EXIT(m_gfx->PopBlendMode(), ::testing::ExitedWithCode(255), "ASSERTION failed");
    // Fill the stack to BLEND_STACK_DEPTH, so the next push overflows.
    for (int i = 0; i < CGFX2D::BLEND_STACK_DEPTH; ++i)
        ASSERT_EQ(m_gfx->PushBlendMode(BLEND2D_ALPHA, m_icon), 1);
    EXPECT_EXIT(m_gfx->PushBlendMode(BLEND2D_ALPHA, m_icon), ::testing::ExitedWithCode(255), "ASSERTION failed");
    // A new back-buffer size starts from an empty stack.
    ASSERT_EQ(m_gfx->UpdateScale(), 1);
    // After UpdateScale a push succeeds although the stack was full.
    ASSERT_EQ(m_gfx->PushBlendMode(BLEND2D_ALPHA, m_icon), 1);
    ASSERT_EQ(m_gfx->PopBlendMode(), 1);
}

TEST_F(GFX2DStates, DrawTextBracketsItselfOnlyOutsideBeginText)
{
    // Outside BeginText, a single DrawText brackets itself.
    m_gfx->DrawText(10, 10, 20, 20, "%s", "Go");
    EXPECT_EQ(m_recorder->calls, Bracketed({"draw"}));

    m_recorder->Clear();
    // Inside BeginText/EndText, two draws share one bracket.
    ASSERT_EQ(m_gfx->BeginText(), 1);
    m_gfx->DrawText(10, 10, 20, 20, "%s", "Go");
    m_gfx->DrawText(10, 40, 20, 20, "%d", 7);
    ASSERT_EQ(m_gfx->EndText(), 1);
    EXPECT_EQ(m_recorder->calls, Bracketed({"draw", "draw"}));

    // Nothing to draw: no state changes at all.
    m_recorder->Clear();
    // An empty string, a null format and an empty Printf each record nothing.
    m_gfx->DrawText(10, 10, 20, 20, "%s", "");
    m_gfx->DrawText(10, 10, 20, 20, nullptr);
    m_gfx->Printf(10, 20, 20, "%s", "");
    EXPECT_TRUE(m_recorder->calls.empty());
}

TEST_F(GFX2DStates, QuadsKeepDepthWritesOffAndPopWhatTheyPush)
{
    // With 1024 x 768 units on 64 x 64 pixels, 512 x 384 units scale to 32 x 32 pixels (512 x 64 /
    // 1024 and 384 x 64 / 768), hence the corners below.
    m_gfx->FillRect(0, 0, 512, 384, 0xFF00FF00);
    EXPECT_EQ(m_recorder->calls,
              (Calls{"push 3", "set 3 0", "shader+ " + std::to_string(kPlainFormat), "draw", "shader-", "pop 3"}));
    ASSERT_EQ(m_recorder->draws.size(), 1u);
    EXPECT_EQ(m_recorder->draws[0].type, PRIMITIVE_TRIANGLEFAN);
    std::vector<t_plain_vertex> quad = Vertices<t_plain_vertex>(m_recorder->draws[0]);
    ASSERT_EQ(quad.size(), 4u);
    const float corners[4][2] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad[i].x, corners[i][0]);
        EXPECT_FLOAT_EQ(quad[i].y, corners[i][1]);
        EXPECT_FLOAT_EQ(quad[i].z, 0.0f);
    }

    // Inside a clip rectangle the draws test for the marked depth instead.
    m_gfx->BeginClipRect(0, 0, 512, 384);
    m_recorder->Clear();
    m_gfx->DrawBitmap(0, 0, 0, 0, 1, 1, 512, 384, 0xFFFFFFFF, 1);
    // A blended bitmap pushes 10, 4 and 5 as text does. Inside the clip it pushes state 8, set to
    // 2, in place of state 3, and pops everything in reverse order.
    EXPECT_EQ(m_recorder->calls, (Calls{"push 10", "push 4", "push 5", "set 10 1", "set 4 4", "set 5 5", "push 8",
                                        "set 8 2", "shader+ " + std::to_string(kTexturedFormat), "draw", "shader-",
                                        "pop 8", "pop 5", "pop 4", "pop 10"}));
    // Inside the clip the quad's z is 0.25 where it was 0 outside.
    EXPECT_FLOAT_EQ(Vertices<t_textured_vertex>(m_recorder->draws[0])[0].z, 0.25f);
    // Ends the clip opened above, with the same rectangle.
    m_gfx->EndClipRect(0, 0, 512, 384);
}

TEST(GFX2DDevice, ANullDeviceIsAnAssertion)
{
    // Constructing CGFX2D with a null device asserts and exits with code 255.
    EXPECT_EXIT(CGFX2D gfx(nullptr), ::testing::ExitedWithCode(255), "ASSERTION failed");
}
