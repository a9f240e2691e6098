// The font texture against the text routines' glyph boxes.

#include "mkdata/formats.h"

#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

// Each glyph fills a 64-texel square, and the texture is a 16 by 16 grid of them, so code c sits
// at column c % 16 and row c / 16; 'A' (65) is column 1, row 4, texels x 64 to 127, y 256 to 319.
constexpr int kCell = 64;

class FontTexture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string host;
        // The path is spelt the game's way, and the files layer turns it into a host path before
        // the texture reader opens it.
        ASSERT_TRUE(platform::ResolvePath((std::string(MKDATA_PROGRAM_FOLDER) + "/DATA\\TEXTURES\\font.tga").c_str(), host));
        font = ReadTga(host);
        ASSERT_EQ(font.error, "");
        // The size and depth checks guarantee the four bytes a texel that Texel indexes by, and
        // the 16 by 16 cell layout InkOf assumes.
        ASSERT_EQ(font.width, 16 * kCell);
        ASSERT_EQ(font.height, 16 * kCell);
        ASSERT_EQ(font.bits, 32);
    }

    // Any nonzero alpha counts as ink, so the dark outline belongs to a glyph's extent as much as
    // its white fill.
    bool Ink(int x, int y) const { return font.Texel(x, y, 3) > 0; }

    // The ink's extent in cell c, relative to the cell; empty when none.
    struct t_extent {
        // The bounds start inverted, so the first inked texel sets all four; a cell without ink
        // keeps right at -1, which Empty tests.
        int left = kCell, right = -1, top = kCell, bottom = -1;
        bool Empty() const { return right < 0; }
    };
    t_extent InkOf(int c) const
    {
        t_extent e;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                if (Ink((c % 16) * kCell + x, (c / 16) * kCell + y)) {
                    e.left = std::min(e.left, x);
                    e.right = std::max(e.right, x);
                    e.top = std::min(e.top, y);
                    e.bottom = std::max(e.bottom, y);
                }
        return e;
    }

    t_tga font;
};

TEST_F(FontTexture, InkStaysInTheBoxTheTextRoutinesDrawAndFillsItAcross)
{
    // Codes with their widths (73rds of a cell) from the text routines' table.
    const struct {
        int code;
        int width;
        bool fills;  // a glyph wide enough to reach both sides of its box
    } cases[] = {{' ', 17, false}, {'A', 33, true}, {'W', 47, true}, {'i', 13, false},
                 {'0', 31, true},  {0xE9, 29, true}, {0x89, 73, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        // The box in texels: width 33 for 'A' gives 33 * 1.05 * 1.2 / 73 ≈ 0.570 of a cell, about
        // 36.5 texels, so ink must end before column 37; 0x89 at 73 would exceed one cell and is
        // capped to 64.
        double box = std::min(c.width * 1.05 * 1.2 / 73, 1.0) * kCell;
        t_extent ink = InkOf(c.code);
        // The blank space is checked before the ASSERT_FALSE below, which would otherwise fail on
        // it.
        if (c.code == ' ') {
            EXPECT_TRUE(ink.Empty());
            continue;
        }
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.top, 3) << "the text routines skip the top 0.0025 of the texture";
        EXPECT_LT(ink.right, static_cast<int>(std::ceil(box)));
        if (c.fills) {
            EXPECT_LE(ink.left, 3);
            // For 'A', box - 4 ≈ 32.5, so the ink must reach a column from 33 to 36.
            EXPECT_GE(ink.right, box - 4);
        }
    }
}

TEST_F(FontTexture, PrintableCodesHaveInkAndTheOthersNone)
{
    for (int c = 0; c < 256; ++c) {
        // Codes listed here must have no ink; every other code but 0xAD must have some.
        bool undefined = c < 0x21 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D ||
                         c == 0xA0;
        bool blankAllowed = c == 0xAD;  // the soft hyphen may be drawn or not
        if (blankAllowed)
            continue;
        EXPECT_EQ(InkOf(c).Empty(), undefined) << "code " << c;
    }
}

TEST_F(FontTexture, GlyphsAreWhiteInkInsideASolidDarkOutline)
{
    t_extent a = InkOf('A');
    int white = 0, dark = 0;
    for (int y = a.top; y <= a.bottom; ++y)
        for (int x = a.left; x <= a.right; ++x) {
            int tx = ('A' % 16) * kCell + x, ty = ('A' / 16) * kCell + y;
            // Texels that are not nearly opaque are skipped, so blended edge texels fall into
            // neither count.
            if (font.Texel(tx, ty, 3) < 250)
                continue;
            // Only channel 0, blue, tells white from dark.
            white += font.Texel(tx, ty, 0) >= 250 ? 1 : 0;
            dark += font.Texel(tx, ty, 0) <= 5 ? 1 : 0;
            // Ink never meets the clear background: the outline lies between.
            if (font.Texel(tx, ty, 0) > 128) {
                for (const auto &step : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                    EXPECT_GT(font.Texel(tx + step.first, ty + step.second, 3), 0) << "ink at " << x << ", " << y;
            }
        }
    // Both counts above 50 mean the glyph has a body of fill and a body of outline, not a few
    // stray texels of either.
    EXPECT_GT(white, 50);
    EXPECT_GT(dark, 50);
}

}  // namespace
