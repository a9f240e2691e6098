/*
 * Builds a font atlas from DejaVu Sans Bold at size 10 and checks its metrics, its packing and the
 * placement of laid-out text. Each test builds its atlas in SetUp, and a missing font or failed
 * build stops the test. Glyph looks a character up by its offset from kFirstGlyph. LayoutText
 * turns a string into quads whose positions come from the pen position plus each glyph's left, top
 * and advance. Its texture coordinates are the glyph's atlas rectangle divided by the atlas size.
 */
#include "platform/d3dapp/font_atlas.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string file = FindBoldSansFont();
        ASSERT_FALSE(file.empty()) << "DejaVu Sans Bold is missing (fonts-dejavu-core)";
        std::string reason;
        ASSERT_TRUE(BuildFontAtlas(file, 10, m_atlas, reason)) << reason;
    }

    // Indexes from kFirstGlyph, so c must lie inside the atlas's glyph range.
    const t_glyph &Glyph(char c) const { return m_atlas.glyphs[c - kFirstGlyph]; }

    t_font_atlas m_atlas;
};

bool Overlap(const t_glyph &a, const t_glyph &b)
{
    // Rectangles are treated as half-open, so glyphs that merely share an edge do not overlap: a.x
    // = 0, width 5 and b.x = 5 gives 5 < 5, false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// Ten points at 96 dots per inch: capitals about ten pixels high on lines of about 15.
TEST_F(FontAtlasTest, GlyphsHaveTheSizeOfTenPoints)
{
    EXPECT_GE(Glyph('X').height, 9);
    EXPECT_LE(Glyph('X').height, 11);
    EXPECT_GE(m_atlas.lineHeight, 13);
    EXPECT_LE(m_atlas.lineHeight, 17);
    EXPECT_GT(m_atlas.ascent, Glyph('X').height - 1);
    // The space has no ink and so no rectangle, yet it still moves the pen.
    EXPECT_EQ(Glyph(' ').width, 0);
    EXPECT_GT(Glyph(' ').advance, 0);
}

TEST_F(FontAtlasTest, GlyphsLieApartInsideTheAtlasWithInk)
{
    for (int i = 0; i < kGlyphCount; ++i) {
        const t_glyph &glyph = m_atlas.glyphs[i];
        SCOPED_TRACE(static_cast<char>(kFirstGlyph + i));
        // A margin of at least one pixel on every side of every glyph.
        EXPECT_GE(glyph.x, 1);
        EXPECT_GE(glyph.y, 1);
        EXPECT_LT(glyph.x + glyph.width, m_atlas.width);
        EXPECT_LT(glyph.y + glyph.height, m_atlas.height);
        // Each glyph is checked against all earlier ones, so every pair is compared once.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(glyph, m_atlas.glyphs[j])) << static_cast<char>(kFirstGlyph + j);
    }
    const t_glyph &x = Glyph('X');
    int ink = 0;
    for (int row = 0; row < x.height; ++row) {
        for (int column = 0; column < x.width; ++column)
            ink += m_atlas.coverage[static_cast<size_t>(x.y + row) * m_atlas.width + x.x + column] > 128;
    }
    EXPECT_GT(ink, 10);
}

TEST_F(FontAtlasTest, LayoutSkipsUnknownBytesAndBreaksLines)
{
    // The literal is split because "\x01A" would read as a single hex escape. The \x01 and \xFF
    // bytes are skipped, the space advances without a quad, \n breaks the line and \t gives
    // nothing, leaving quads for A, B and C.
    std::vector<t_glyph_quad> quads = LayoutText(m_atlas, 10, 20, "\x01" "A\xFF B\nC\t");
    ASSERT_EQ(quads.size(), 3u);
    const t_glyph &a = Glyph('A');
    EXPECT_FLOAT_EQ(quads[0].x0, 10.0f + a.left);
    // Pen y plus ascent is the baseline, and the glyph's top offset is added to it.
    EXPECT_FLOAT_EQ(quads[0].y0, 20.0f + m_atlas.ascent + a.top);
    EXPECT_FLOAT_EQ(quads[0].x1 - quads[0].x0, static_cast<float>(a.width));
    EXPECT_FLOAT_EQ(quads[0].u0, static_cast<float>(a.x) / m_atlas.width);
    EXPECT_FLOAT_EQ(quads[0].v1, static_cast<float>(a.y + a.height) / m_atlas.height);
    // B starts after A's and the space's advances, offset by B's own left bearing.
    EXPECT_FLOAT_EQ(quads[1].x0, 10.0f + a.advance + Glyph(' ').advance + Glyph('B').left);
    // After the line break: back at x = 10, one line lower.
    EXPECT_FLOAT_EQ(quads[2].x0, 10.0f + Glyph('C').left);
    EXPECT_FLOAT_EQ(quads[2].y0, 20.0f + m_atlas.ascent + m_atlas.lineHeight + Glyph('C').top);
    // Empty text gives no quads.
    EXPECT_TRUE(LayoutText(m_atlas, 0, 0, "").empty());
}

TEST(FontAtlas, AMissingFileFailsWithItsReason)
{
    t_font_atlas atlas;
    std::string reason;
    EXPECT_FALSE(BuildFontAtlas("/nonexistent/font.ttf", 10, atlas, reason));
    EXPECT_EQ(reason, "FreeType cannot read the font file");
}
