/*
 * Tests the render device on the TextureTest fixture's back buffer, which these tests read as 64
 * by 64 pixels of four bytes each. The tests lock the colour and depth buffers after Present, and
 * check the lock kinds that are refused and the log lines they write. They also check text drawing
 * and the device states it leaves behind, writing to a loaded texture through a lock, scaling
 * image surfaces, and setting a cursor from a texture. Word reads one 32-bit pixel from locked
 * memory using the row pitch.
 */
#include "texture_fixture.h"

#include "platform/d3d8/d3d8_surface.h"

#include <cstring>

using namespace platform;
using namespace fixtures;

namespace {

using BackBuffer = TextureTest;

uint32_t Word(const void *bits, int pitch, int x, int y)
{
    uint32_t word;
    // The offset is y rows of pitch bytes plus four bytes per pixel; for example, x 10, y 0 reads
    // bytes 40 to 43. memcpy avoids reading through a cast, unaligned pointer.
    std::memcpy(&word, static_cast<const uint8_t *>(bits) + static_cast<size_t>(y) * pitch + x * 4, 4);
    return word;
}

}  // namespace

TEST_F(BackBuffer, LockGivesTheLastFrameTopDown)
{
    ASSERT_EQ(m_device->Clear(1 | 2, 255, 0, 0), 1);
    // A blue top row, drawn as the last frame before Present.
    ASSERT_EQ(m_device->BeginScene(), 1);
    // The line runs along y 0.5, the middle of the first pixel row, so only row 0 changes colour.
    ASSERT_NE(m_device->AddLine2D(0, 0.5f, 64, 0.5f, 0xFF0000FF), 0);
    ASSERT_EQ(m_device->FlushLines2D(), 1);
    ASSERT_EQ(m_device->EndScene(), 1);
    ASSERT_EQ(m_device->Present(), 1);

    void *bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(m_device->LockBuffer(1, &bits, &pitch), 1);
    EXPECT_EQ(pitch, 64 * 4);
    // Row 5 is untouched by the line and keeps the clear colour. Its bytes read 00 00 FF in memory
    // order, so the red channel sits in the third byte.
    const auto *bytes = static_cast<const uint8_t *>(bits) + 5 * pitch;
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x00);
    EXPECT_EQ(bytes[2], 0xFF);
    // Row 0 holds the line and the far corner keeps the clear colour, which shows that the lock
    // starts with the top row.
    EXPECT_EQ(Word(bits, pitch, 10, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Word(bits, pitch, 63, 63) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(m_device->UnlockBuffer(1), 1);

    ASSERT_EQ(m_device->LockBuffer(2, &bits, &pitch), 1);
    EXPECT_EQ(Word(bits, pitch, 40, 40), 0xFFFFFF00u);  // depth 1.0, stencil 0
    EXPECT_EQ(m_device->UnlockBuffer(2), 1);
}

TEST_F(BackBuffer, StencilLockIsUnsupported)
{
    CapturedLog log;
    // bits starts out non-null, so the test can see the refused lock overwrite it with null and
    // set pitch to -1.
    void *bits = &log;
    int pitch = 0;
    EXPECT_EQ(m_device->LockBuffer(4, &bits, &pitch), 0);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(pitch, -1);
    EXPECT_EQ(m_device->UnlockBuffer(4), 0);
    EXPECT_EQ(log.str(), "CRendDeviceDX8::LockBuffer():: unsupported\nCRendDeviceDX8::UnlockBuffer():: unsupported\n");
    bits = &log;
    // This lock kind reports success with 1 but leaves bits as it was.
    EXPECT_EQ(m_device->LockBuffer(3, &bits, &pitch), 1);
    EXPECT_EQ(bits, &log);
}

TEST_F(BackBuffer, ColourDepthAndNoRenderTexture)
{
    EXPECT_EQ(m_device->GetDeviceColordepth(), 4);
    EXPECT_EQ(m_device->LockRenderTexture(), 0);
    EXPECT_EQ(m_device->UnlockRenderTexture(), 0);
    EXPECT_EQ(m_device->GetRenderTexture(), nullptr);
    EXPECT_EQ(m_device->BltRenderTexture(), 1);
    EXPECT_EQ(m_device->SetCursorTexture(nullptr), 1);
}

TEST_F(BackBuffer, TextIsOpaqueRedNearItsPosition)
{
    ASSERT_EQ(m_device->Clear(1, 0, 0, 0), 1);
    ASSERT_EQ(m_device->DrawText(10, 10, 255, 0, 0, "X"), 1);
    std::vector<uint32_t> pixels = Pixels();
    int red = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint32_t pixel = pixels[static_cast<size_t>(y) * 64 + x] & 0xFFFFFF;
            // The X drawn at 10,10 must stay inside a 14 by 18 box; any lit pixel outside that box
            // fails the test at once.
            bool near = x >= 10 && x < 24 && y >= 10 && y < 28;
            if (!near) {
                ASSERT_EQ(pixel, 0u) << x << ", " << y;
            }
            red += pixel == 0xFF0000u;
        }
    }
    EXPECT_GT(red, 10);
    // Bytes without glyphs are skipped.
    EXPECT_EQ(m_device->DrawText(10, 40, 255, 255, 255, "\x01\x7F\x80\xFF"), 1);
    // No pixel may be white, so none of those four bytes drew a glyph.
    for (uint32_t pixel : Pixels())
        ASSERT_NE(pixel & 0xFFFFFF, 0xFFFFFFu);
}

// The text puts back every GL state it changed: a quad drawn with the device's states
// after it looks as it does without it.
TEST_F(BackBuffer, TextLeavesTheDeviceStatesAlone)
{
    Write("four.tga", Tga32(2, 2, Pattern(2, 2, [](int x, int y) { return x == y ? 0x80FF8000u : 0xFF2040C0u; })));
    ASSERT_EQ(Load("four.tga", 1024, 4, TEXSURF_INIT_NOMIPMAPS), 1);
    struct t_vertex {
        float x, y, z, rhw;
        uint32_t diffuse;
        float u, v;
    };
    const t_vertex quad[4] = {{4, 4, 0.5f, 1, 0xFF8080FF, 0, 0},
                              {60, 4, 0.5f, 1, 0xFF8080FF, 1, 0},
                              {4, 60, 0.5f, 1, 0x80FFFFFF, 0, 1},
                              {60, 60, 0.5f, 1, 0x80FFFFFF, 1, 1}};
    CD3DDevice *d3d = D3D();
    ASSERT_EQ(d3d->SetTexture(0, Texture()), D3D_OK);
    ASSERT_EQ(d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
    ASSERT_EQ(d3d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(d3d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    ASSERT_EQ(d3d->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), D3D_OK);
    // Each pass clears, optionally draws text, then clears again. The text's own pixels are gone,
    // so only a state the text left changed could alter the quad.
    auto draw = [&](bool withText) {
        EXPECT_EQ(m_device->Clear(1 | 2, 20, 40, 60), 1);
        if (withText) {
            EXPECT_EQ(m_device->DrawText(0, 0, 0, 255, 0, "Text\nlines"), 1);
            EXPECT_EQ(m_device->Clear(1 | 2, 20, 40, 60), 1);
        }
        EXPECT_EQ(d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(t_vertex)), D3D_OK);
        return Pixels();
    };
    std::vector<uint32_t> without = draw(false);
    EXPECT_EQ(draw(true), without);
    EXPECT_EQ(d3d->SetTexture(0, nullptr), D3D_OK);
}

TEST_F(BackBuffer, LockTextureGoesToTheScreenAtUnlock)
{
    Write("two.tga", Tga32(2, 1, Pattern(2, 1, [](int, int) { return 0xFF000000u; })));
    ASSERT_EQ(Load("two.tga", 1024, 4, TEXSURF_INIT_NOMIPMAPS), 1);
    int pitch = 0;
    auto *bits = static_cast<uint32_t *>(m_device->LockTexture(Texture(), &pitch));
    ASSERT_NE(bits, nullptr);
    // A row of two 32-bit texels gives an 8-byte pitch.
    EXPECT_EQ(pitch, 8);
    bits[1] = 0xFFFFFFFFu;
    EXPECT_EQ(m_device->UnlockTexture(Texture()), 1);
    // The first texel keeps its loaded bytes and the second shows the all-ones value written
    // through the lock, so the write took effect at UnlockTexture.
    EXPECT_EQ(Locked(), Bytes({0, 0, 0, 255, 255, 255, 255, 255}));
}

TEST_F(BackBuffer, ImageSurfacesAreScaledIntoTheirSize)
{
    Write("pic.tga", Tga32(2, 2, Pattern(2, 2, [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; })));
    // A 2 by 2 picture is scaled into a 4 by 2 surface. The row's first texel stays black and its
    // last is white, matching the picture's left and right columns.
    CD3DSurface *surface = m_device->LoadImageSurface("pic.tga", 4, 2);
    ASSERT_NE(surface, nullptr);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(surface->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    const auto *row = static_cast<const uint32_t *>(locked.pBits);
    EXPECT_EQ(row[0], 0xFF000000u);
    EXPECT_EQ(row[3], 0xFFFFFFFFu);
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);
    EXPECT_EQ(m_device->ReleaseBuffer(surface), 0u);

    CapturedLog log;
    // A missing file gives a null surface and one log line with the reason.
    EXPECT_EQ(m_device->LoadImageSurface("none.tga", 4, 4), nullptr);
    EXPECT_EQ(log.str(), "D3D_error: cannot read the file\n");
}

// The offscreen window system has no colour cursors: the texture is read, and the
// failure to show it is logged.
TEST_F(BackBuffer, CursorFromATexture)
{
    Write("arrow.tga", Tga32(2, 2, std::vector<uint8_t>(16, 0xFF)));
    ASSERT_EQ(Load("arrow.tga", 1024, 2, TEXSURF_INIT_NOMIPMAPS), 1);
    CapturedLog log;
    EXPECT_EQ(m_device->SetCursorTexture(Texture()), 0);
    // SetCursorTexture returns 0, and only the log line's prefix is checked; the rest of the
    // message is not.
    EXPECT_EQ(log.str().find("CRendDeviceDX8::SetCursorTexture():: "), 0u) << log.str();
}
