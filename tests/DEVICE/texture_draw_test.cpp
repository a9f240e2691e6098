/*
 * Draws loaded textures through the device and reads the 64 x 64 back buffer to check what reaches
 * the screen. Each test writes an image file into the fixture's folder and loads it into a surface
 * with Load. It then calls DrawFullScreen, which stretches the texture over the whole buffer, and
 * samples Pixels with At. The tests cover where texels land, a dithered 16-bit format, a DXT1
 * texture, and edits made under Lock that reach the screen only once reported through
 * AddDirtyRect.
 */
#include "texture_fixture.h"

#include "platform/d3d8/d3d8_state_types.h"

#include <cstdlib>
#include <cstring>

using namespace platform;
using namespace fixtures;

namespace {

// The texture drawn over the whole 64 x 64 back buffer with point filtering, its texels
// as they are (no vertex colour, no blending).
class TextureDraw : public TextureTest {
protected:
    void DrawFullScreen(CD3DBaseTexture *texture)
    {
        struct t_vertex {
            float x, y, z, rhw, u, v;
        };
        // Pre-transformed corners with rhw 1 drawn as a two-triangle strip. u and v run 0 to 1
        // across screen 0 to 64, so each texel of an n-wide texture covers 64 / n screen pixels.
        const t_vertex quad[4] = {{0, 0, 0, 1, 0, 0}, {64, 0, 0, 1, 1, 0}, {0, 64, 0, 1, 0, 1}, {64, 64, 0, 1, 1, 1}};
        CD3DDevice *d3d = D3D();
        // Clear returns 1 on success, unlike the D3D calls, which return D3D_OK. Clearing first
        // means nothing from an earlier draw survives into the read.
        ASSERT_EQ(m_device->Clear(1 | 2, 0, 0, 0), 1);
        ASSERT_EQ(d3d->SetTexture(0, texture), D3D_OK);
        // Point filtering makes each screen pixel an exact texel, so colours can be compared
        // without blending at texel edges.
        ASSERT_EQ(d3d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT), D3D_OK);
        ASSERT_EQ(d3d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT), D3D_OK);
        // SELECTARG1 with the texture as argument 1 outputs the texel unchanged, with no vertex
        // colour mixed in.
        ASSERT_EQ(d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
        ASSERT_EQ(d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
        ASSERT_EQ(d3d->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1), D3D_OK);
        ASSERT_EQ(d3d->BeginScene(), D3D_OK);
        ASSERT_EQ(d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(t_vertex)), D3D_OK);
        ASSERT_EQ(d3d->EndScene(), D3D_OK);
        // Leaves stage 0 empty so the texture is not still bound after the draw.
        ASSERT_EQ(d3d->SetTexture(0, nullptr), D3D_OK);
    }

    // Pixels are row-major, 64 to a row, and the mask drops alpha. Example: (48, 16) reads index
    // 16 * 64 + 48 = 1072.
    uint32_t At(const std::vector<uint32_t> &pixels, int x, int y) { return pixels[static_cast<size_t>(y) * 64 + x] & 0xFFFFFF; }
};

}  // namespace

// Catches swapped channels and rows read upside down.
TEST_F(TextureDraw, FourTexelsLandInTheirCorners)
{
    // colours[y * 2 + x]: the top row is red then green, the bottom row blue then yellow.
    std::vector<uint8_t> bgra = Pattern(2, 2, [](int x, int y) {
        static const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
        return colours[y * 2 + x];
    });
    Write("four.tga", Tga32(2, 2, bgra));
    ASSERT_EQ(Load("four.tga", 1024, 4, TEXSURF_INIT_NOMIPMAPS), 1);
    DrawFullScreen(Texture());
    std::vector<uint32_t> pixels = Pixels();
    // A 2 x 2 texture gives each texel 32 x 32 screen pixels, so (16, 16) lies in texel (0, 0) and
    // (48, 48) in texel (1, 1).
    EXPECT_EQ(At(pixels, 16, 16), 0xFF0000u);
    EXPECT_EQ(At(pixels, 48, 16), 0x00FF00u);
    EXPECT_EQ(At(pixels, 16, 48), 0x0000FFu);
    EXPECT_EQ(At(pixels, 48, 48), 0xFFFF00u);
}

TEST_F(TextureDraw, DitheredSixteenBitDrawsNearTheColour)
{
    Write("flat.tga", Tga32(8, 8, Pattern(8, 8, [](int, int) { return 0xFF84C2A5u; })));
    // bpp 2 with the dither flag asks for R5G6B5, checked on the next line.
    ASSERT_EQ(Load("flat.tga", 1024, 2, TEXSURF_INIT_DITHER16 | TEXSURF_INIT_NOMIPMAPS), 1);
    ASSERT_EQ(FormatOf(), D3DFMT_R5G6B5);
    DrawFullScreen(Texture());
    // Red and blue have five bits, stepping by about 8 per level; green has six bits, stepping by
    // about 4. Hence the tolerances 9 and 5.
    for (uint32_t pixel : Pixels()) {
        ASSERT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 0x84, 9);
        ASSERT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 0xC2, 5);
        ASSERT_NEAR(static_cast<int>(pixel & 0xFF), 0xA5, 9);
    }
}

TEST_F(TextureDraw, CompressedTexturesDraw)
{
    // One 4 x 4 block whose index bytes are all zero, so every texel takes colour 0 and the draw
    // is expected red everywhere.
    Write("block.dds", Dds(4, 4, 0, DdsFourCC("DXT1"), Bytes({0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0})));
    ASSERT_EQ(Load("block.dds", 1024, 4, TEXSURF_INIT_DXT1 | TEXSURF_INIT_NOMIPMAPS), 1);
    ASSERT_EQ(FormatOf(), D3DFMT_DXT1);
    DrawFullScreen(Texture());
    for (uint32_t pixel : Pixels())
        ASSERT_EQ(pixel & 0xFFFFFF, 0xFF0000u);
}

// An edit under a lock that skips dirty tracking shows only once reported; the corners
// reported are pixels of the edit, so the last row and column show too.
TEST_F(TextureDraw, ReportedEditsReachTheScreen)
{
    Write("skin.tga", Tga32(4, 4, Pattern(4, 4, [](int, int) { return 0xFF000000u; })));
    ASSERT_EQ(Load("skin.tga", 1024, 4, TEXSURF_INIT_NOMIPMAPS), 1);
    auto paint = [this](bool report) {
        void *bits = nullptr;
        int pitch = 0;
        // Locks level 0. Rows start pitch bytes apart, which is why the row pointer is stepped by
        // pitch rather than by 4 * 4.
        ASSERT_EQ(m_surface->Lock(&bits, 0, &pitch), 1);
        for (int y = 0; y < 4; ++y) {
            auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(bits) + y * pitch);
            for (int x = 0; x < 4; ++x)
                row[x] = 0xFF00FF00u;
        }
        if (report) {
            // Inclusive corners 0..3 on each axis span 4 texels, the full width and height of the
            // texture.
            EXPECT_EQ(m_surface->AddDirtyRect(0, 0, 3, 3), 0);
        }
        ASSERT_EQ(m_surface->Unlock(0), 1);
    };
    // Unreported edit: pixel (63, 63), the last one, still shows the black texel that was loaded.
    paint(false);
    DrawFullScreen(Texture());
    EXPECT_EQ(At(Pixels(), 63, 63), 0u);
    paint(true);
    DrawFullScreen(Texture());
    for (uint32_t pixel : Pixels())
        ASSERT_EQ(pixel & 0xFFFFFF, 0x00FF00u);
}

// Reported rectangles go up alone: one texel of a plain texture, one row of blocks of a
// compressed one.
TEST_F(TextureDraw, PartialReportsUploadTheirRectangleOnly)
{
    Write("plain.tga", Tga32(4, 4, Pattern(4, 4, [](int, int) { return 0xFF000000u; })));
    ASSERT_EQ(Load("plain.tga", 1024, 4, TEXSURF_INIT_NOMIPMAPS), 1);
    void *bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(m_surface->Lock(&bits, 0, &pitch), 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(bits) + y * pitch)[x] = 0xFFFFFFFFu;
    }
    EXPECT_EQ(m_surface->AddDirtyRect(2, 1, 2, 1), 0);  // x0 = x1: nothing
    // With inclusive corners, texels x 2..3 and y 1..2 are uploaded. The rest stay black on screen
    // although they are white in the locked copy.
    EXPECT_EQ(m_surface->AddDirtyRect(2, 1, 3, 2), 0);
    ASSERT_EQ(m_surface->Unlock(0), 1);
    DrawFullScreen(Texture());
    std::vector<uint32_t> pixels = Pixels();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            bool edited = x >= 2 && y >= 1 && y <= 2;
            // x * 16 + 8 is the centre of texel x, since each texel spans 16 screen pixels.
            EXPECT_EQ(At(pixels, x * 16 + 8, y * 16 + 8), edited ? 0xFFFFFFu : 0u) << x << ", " << y;
        }
    }

    std::string red = Bytes({0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0});
    std::string blue = Bytes({0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0});
    // An 8 x 8 DXT1 texture is 2 x 2 blocks of 8 bytes each. One block row is 16 bytes, the pitch
    // asserted below.
    Write("skin.dds", Dds(8, 8, 0, DdsFourCC("DXT1"), red + red + red + red));
    ASSERT_EQ(Load("skin.dds", 1024, 4, TEXSURF_INIT_DXT1 | TEXSURF_INIT_NOMIPMAPS), 1);
    ASSERT_EQ(m_surface->Lock(&bits, 0, &pitch), 1);
    ASSERT_EQ(pitch, 16);
    for (int block = 0; block < 4; ++block)
        std::memcpy(static_cast<uint8_t *>(bits) + block * 8, blue.data(), 8);
    // Rows 5 to 6 lie in block row 1 (pixel rows 4 to 7), so only that block row goes up, across
    // the full x range 0..7.
    EXPECT_EQ(m_surface->AddDirtyRect(0, 5, 7, 6), 0);
    ASSERT_EQ(m_surface->Unlock(0), 1);
    DrawFullScreen(Texture());
    pixels = Pixels();
    EXPECT_EQ(At(pixels, 10, 10), 0xFF0000u);  // the first block row was never reported
    // At 8 screen pixels per texel, (10, 50) is texel (1, 6), inside block row 1, which is now
    // blue.
    EXPECT_EQ(At(pixels, 10, 50), 0x0000FFu);
}
