#include "gfx2d_fixture.h"

#include "support/captured_log.h"

#include <algorithm>

namespace {

class GFX2DPixels : public GFX2DTest {
protected:
    void SetUp() override
    {
        GFX2DTest::SetUp();
        WriteBlankFont();
    }

    // Pixels of the colour, and of any other colour, inside and outside the rectangle
    // of whole pixels [x0, x1) x [y0, y1).
    struct t_split {
        int inside, outside;
    };
    t_split CountColor(uint32_t color, int x0, int y0, int x1, int y1)
    {
        std::vector<uint32_t> pixels = Pixels();
        t_split split = {0, 0};
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                if ((pixels[static_cast<size_t>(y) * m_width + x] & 0xFFFFFF) == color)
                    (in ? split.inside : split.outside) += 1;
            }
        return split;
    }

    std::vector<uint32_t> Depth()
    {
        void *bits = nullptr;
        int pitch = 0;
        EXPECT_EQ(m_device->LockBuffer(BUFFERBITS_DEPTH, &bits, &pitch), 1);
        const auto *words = static_cast<const uint32_t *>(bits);
        std::vector<uint32_t> depth(words, words + static_cast<size_t>(m_width) * m_height);
        EXPECT_EQ(m_device->UnlockBuffer(BUFFERBITS_DEPTH), 1);
        return depth;
    }
};

}  // namespace

TEST_F(GFX2DPixels, TheVirtualScreenCoversTheBackBuffer)
{
    Start(800, 600);
    m_gfx->FillRect(0, 0, 1024, 768, 0xFFFF0000);
    EXPECT_EQ(CountColor(0xFF0000, 0, 0, 800, 600).inside, 800 * 600);

    // Half of the virtual screen is half of the pixels.
    ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR, 0, 0, 0), 1);
    m_gfx->FillRect(512, 384, 512, 384, 0xFF0000FF);
    t_split blue = CountColor(0x0000FF, 400, 300, 800, 600);
    EXPECT_EQ(blue.inside, 400 * 300);
    EXPECT_EQ(blue.outside, 0);
}

TEST_F(GFX2DPixels, GradientCornersAndBlendedBitmaps)
{
    Start(64, 64);
    m_gfx->FillRectGradient(0, 0, 1024, 768, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
    EXPECT_TRUE(ColorNear(PixelAt(0, 0), 0xFF0000, 12));
    EXPECT_TRUE(ColorNear(PixelAt(63, 0), 0x00FF00, 12));
    EXPECT_TRUE(ColorNear(PixelAt(63, 63), 0x0000FF, 12));
    EXPECT_TRUE(ColorNear(PixelAt(0, 63), 0xFFFFFF, 12));

    // A half-transparent white texel over blue: blended only when asked.
    CTestTexture *texel = Texel(0x80FFFFFF);
    ASSERT_EQ(m_device->SetStageTexture(0, texel), 1);
    ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR, 0, 0, 255), 1);
    m_gfx->DrawBitmap(0, 0, 0, 0, 1, 1, 512, 768, 0xFFFFFFFF, 1);
    m_gfx->DrawBitmap(512, 0, 0, 0, 1, 1, 512, 768, 0xFFFFFFFF, 0);
    EXPECT_TRUE(ColorNear(PixelAt(10, 30), 0x8080FF, 3));
    EXPECT_TRUE(ColorNear(PixelAt(50, 30), 0xFFFFFF, 0));
    // The blend was popped: a plain fill is opaque again.
    m_gfx->FillRect(0, 0, 1024, 768, 0x10000000);
    EXPECT_EQ(PixelAt(10, 30), 0x000000u);
    m_device->SetStageTexture(0, nullptr);
    texel->Release();
}

// A shading fill (black, alpha 0x8F, as the dialogs darken the screen) blends over
// what is drawn when alpha blending is on, with or without a texture left on stage 0.
TEST_F(GFX2DPixels, ATranslucentFillBlendsOverTheFrame)
{
    Start(64, 64);
    CTestTexture *texel = Texel(0xFFFFFFFF);
    for (CTestTexture *left : {static_cast<CTestTexture *>(nullptr), texel}) {
        ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR, 255, 255, 255), 1);
        m_gfx->PushBlendMode(BLEND2D_ALPHA, nullptr);
        ASSERT_EQ(m_device->SetStageTexture(0, left), 1);
        m_gfx->FillRect(0, 0, 1024, 768, 0x8F000000);
        m_gfx->PopBlendMode();
        // 255 x (1 - 0x8F / 255) = 0x70.
        EXPECT_TRUE(ColorNear(PixelAt(32, 32), 0x707070, 3)) << std::hex << PixelAt(32, 32);
    }
    m_device->SetStageTexture(0, nullptr);
    texel->Release();
}

TEST_F(GFX2DPixels, TheClipRectangleLimitsDrawingUntilItEnds)
{
    // 1024 x 768 units on 256 x 192 pixels: (100, 100)-(200, 200) is pixels 25 to 50.
    Start(256, 192);
    m_gfx->BeginClipRect(100, 100, 200, 200);
    EXPECT_EQ(CountColor(0x000000, 0, 0, 256, 192).inside, 256 * 192);  // nothing visible marks it
    m_gfx->FillRect(0, 0, 1024, 768, 0xFF00FF00);
    t_split green = CountColor(0x00FF00, 25, 25, 50, 50);
    EXPECT_EQ(green.inside, 25 * 25);
    EXPECT_EQ(green.outside, 0);
    m_gfx->EndClipRect(100, 100, 200, 200);
    m_gfx->FillRect(0, 0, 1024, 768, 0xFFFF0000);
    EXPECT_EQ(CountColor(0xFF0000, 0, 0, 256, 192).inside, 256 * 192);
}

TEST_F(GFX2DPixels, TwoDimensionalDrawingLeavesTheDepthOfTheScene)
{
    Start(64, 64);
    ASSERT_EQ(Rect(8, 8, 56, 56, 0.5f, 0xFF808080), 1);
    std::vector<uint32_t> scene = Depth();
    ASSERT_NE(scene[32 * 64 + 32], scene[0]);

    m_gfx->FillRect(0, 0, 1024, 768, 0xFF00FF00);
    m_gfx->DrawBitmap(0, 0, 0, 0, 1, 1, 1024, 768, 0xFFFFFFFF, 1);
    m_gfx->DrawText(0, 0, 100, 100, "%s", "Depth");
    EXPECT_EQ(Depth(), scene);
    // Drawn over the scene all the same.
    EXPECT_EQ(PixelAt(32, 32), 0xFFFFFFu);
}

TEST_F(GFX2DPixels, TheGeneratedFontLightsAGlyphInsideItsQuad)
{
    WriteGeneratedFont();
    Start(256, 192);
    ASSERT_NE(FontTexture(), nullptr);
    // 'A' at (200, 200), 240 x 320 units: 60 x 80 pixels at (50, 50), 0.45 x 1.26 of its width.
    m_gfx->DrawText(200, 200, 240, 320, "%s", "A");
    int right = 50 + static_cast<int>(60 * 33 / 73.0f * 1.26f + 0.999f);
    std::vector<uint32_t> pixels = Pixels();
    int lit = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            if ((pixels[static_cast<size_t>(y) * 256 + x] & 0xFFFFFF) == 0)
                continue;
            ++lit;
            EXPECT_TRUE(x >= 50 && x < right && y >= 50 && y < 130) << "lit at " << x << ", " << y;
        }
    // The glyph's ink: a good part of the quad, far from all of it.
    int quad = (right - 50) * 80;
    EXPECT_GT(lit, quad / 10);
    EXPECT_LT(lit, quad * 3 / 4);
    // The crossbar of the 'A'.
    EXPECT_TRUE(ColorNear(PixelAt(50 + (right - 50) / 2, 50 + 80 * 6 / 10), 0xFFFFFF, 60));
}

TEST_F(GFX2DPixels, WhiteTextKeepsADarkEdgeOverAWhiteBackground)
{
    WriteGeneratedFont();
    Start(1024, 768);
    // The tutorial's text (25 high), its "Click to continue ..." (20) and the
    // information lines of the HUD (15).
    struct t_size {
        float gw, gh;
    };
    for (const t_size size : {t_size{20, 25}, t_size{15, 20}, t_size{13, 15}}) {
        SCOPED_TRACE(std::to_string(size.gh) + " high");
        const char *text = "Click to continue ...";
        // The letters' own pixels: lit over black.
        ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR, 0, 0, 0), 1);
        m_gfx->DrawText(100, 100, size.gw, size.gh, "%s", text);
        const std::vector<uint32_t> overBlack = Pixels();
        // The same over white: the pixels the text leaves dark, at most half as bright
        // as the background.
        ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR, 255, 255, 255), 1);
        m_gfx->DrawText(100, 100, size.gw, size.gh, "%s", text);
        const std::vector<uint32_t> overWhite = Pixels();
        int ink = 0, dark = 0;
        for (size_t i = 0; i < overBlack.size(); ++i) {
            const uint32_t lit = overBlack[i] & 0xFFFFFF, shown = overWhite[i] & 0xFFFFFF;
            ink += std::min({lit >> 16, (lit >> 8) & 0xFF, lit & 0xFF}) > 200 ? 1 : 0;
            dark += std::max({shown >> 16, (shown >> 8) & 0xFF, shown & 0xFF}) < 128 ? 1 : 0;
        }
        ASSERT_GT(ink, 30);
        // A dark edge a pixel or more wide all round strokes two to four pixels wide
        // covers more than the strokes themselves.
        EXPECT_GT(dark, ink) << ink << " pixels of ink";
    }
}

TEST_F(GFX2DPixels, AnIShinesAsBrightAsTheLettersBesideIt)
{
    WriteGeneratedFont();
    Start(1024, 768);
    // The smallest text the game draws (the rendering information band, 13 x 15) and
    // the tutorial's and the loading screen's (20 x 25). A stroke too thin for the size
    // is blurred into its outline and reads as a gap: "destinat on", "Junct va".
    struct t_case {
        int gw, gh;
        const char *word;
    };
    const t_case cases[] = {
        {13, 15, "destination"},
        {13, 15, "Junctiva"},
        {20, 25, "destination"},
        {20, 25, "Junctiva"},
    };
    // Levels of 255 an i may fall short of the dimmer of the letters beside it.
    constexpr int kMargin = 25;
    const int top = 100, left = 100;
    for (const t_case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.gh) + " high");
        ASSERT_EQ(m_device->Clear(CLEARFLAG_COLOR, 0, 0, 0), 1);
        m_gfx->DrawText(left, top, c.gw, c.gh, "%s", c.word);
        const std::vector<uint32_t> pixels = Pixels();
        // Each letter's brightest pixel (green, of white ink over black) in its quad.
        std::vector<int> peaks;
        float x = left;
        for (const char *letter = c.word; *letter; ++letter) {
            const float right = x + ShownGlyphWidth(static_cast<unsigned char>(*letter)) * c.gw;
            int peak = 0;
            for (int py = top; py < top + c.gh; ++py)
                for (int px = static_cast<int>(x); px < static_cast<int>(right); ++px)
                    peak = std::max(peak, static_cast<int>((pixels[static_cast<size_t>(py) * m_width + px] >> 8) & 0xFF));
            peaks.push_back(peak);
            x = right;
        }
        for (size_t i = 1; i + 1 < peaks.size(); ++i) {
            if (c.word[i] != 'i')
                continue;
            EXPECT_GE(peaks[i] + kMargin, std::min(peaks[i - 1], peaks[i + 1]))
                << "letter " << i << ": " << peaks[i] << " beside " << peaks[i - 1] << " and " << peaks[i + 1];
        }
    }
}

TEST(GFX2DFont, AMissingFontIsLoggedAndTextStillDraws)
{
    TempFolder folder;
    CurrentDirectory here(folder.Path());
    CapturedLog log;
    CRendDeviceDX8 device;
    ASSERT_EQ(device.Init(64, 64, 2, 0x88E, nullptr), 1);
    EXPECT_TRUE(log.Contains("font.tga")) << log.str();
    CGFX2D *gfx = device.GetGFX2D();
    ASSERT_EQ(gfx->UpdateScale(), 1);
    gfx->DrawText(0, 0, 100, 100, "%s", "No font");
    gfx->Printf(300, 100, 100, "%s", "No font");
}
