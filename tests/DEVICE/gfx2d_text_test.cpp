#include "gfx2d_fixture.h"

#include <string>

namespace {

// A glyph's width as the text routines use it, in cells, from the table's value in
// 73rds: scaled by 1.05 once and stretched by 1.2.
float Shown(int tableValue)
{
    return tableValue / 73.0f * 1.05f * 1.2f;
}

class GFX2DText : public GFX2DTest {
protected:
    void SetUp() override
    {
        GFX2DTest::SetUp();
        WriteBlankFont();
        // A quarter of the virtual screen: 1024 x 768 units on 256 x 192 pixels.
        Start(256, 192);
    }

    const t_textured_vertex &FontVertex(int index) { return CGFX2DProbe::FontVertices(m_gfx)[index]; }

    void ExpectVertex(const t_textured_vertex &v, float x, float y, float u, float tv, uint32_t color)
    {
        EXPECT_FLOAT_EQ(v.x, x);
        EXPECT_FLOAT_EQ(v.y, y);
        EXPECT_FLOAT_EQ(v.z, 0.0f);
        EXPECT_FLOAT_EQ(v.rhw, 1.0f);
        EXPECT_EQ(v.color, color);
        EXPECT_FLOAT_EQ(v.u, u);
        EXPECT_FLOAT_EQ(v.v, tv);
    }
};

}  // namespace

TEST_F(GFX2DText, GlyphQuadsComeFromTheWidthTable)
{
    const uint32_t color = 0xFF112233;
    // 'A' is column 1, row 4, width 33; byte 0xE9 is column 9, row 14, width 29.
    ASSERT_EQ(m_gfx->SetupFontVBProportional("A\xE9", 2, 10, 20, 30, 40, color), 1);
    float a = Shown(33), e = Shown(29);
    float x1 = 10 + a * 30, x2 = x1 + e * 30;
    ExpectVertex(FontVertex(0), 10, 20, 1 / 16.0f, 4 / 16.0f + 0.0025f, color);
    ExpectVertex(FontVertex(1), x1, 20, (1 + a) / 16, 4 / 16.0f + 0.0025f, color);
    ExpectVertex(FontVertex(2), x1, 60, (1 + a) / 16, 5 / 16.0f, color);
    ExpectVertex(FontVertex(3), 10, 60, 1 / 16.0f, 5 / 16.0f, color);
    ExpectVertex(FontVertex(4), x1, 20, 9 / 16.0f, 14 / 16.0f + 0.0025f, color);
    ExpectVertex(FontVertex(6), x2, 60, (9 + e) / 16, 15 / 16.0f, color);

    // Fixed pitch: every character advances by the whole width over its whole cell.
    ASSERT_EQ(m_gfx->SetupFontVB("A\xE9", 2, 10, 20, 30, 40, color), 1);
    ExpectVertex(FontVertex(0), 10, 20, 1 / 16.0f, 4 / 16.0f + 0.0025f, color);
    ExpectVertex(FontVertex(2), 40, 60, 2 / 16.0f, 5 / 16.0f - 0.0025f, color);
    ExpectVertex(FontVertex(4), 40, 20, 9 / 16.0f, 14 / 16.0f + 0.0025f, color);
    ExpectVertex(FontVertex(6), 70, 60, 10 / 16.0f, 15 / 16.0f - 0.0025f, color);

    // Two triangles a quad, sharing its diagonal from corner 1 to corner 3.
    const uint16_t *indices = CGFX2DProbe::FontIndices(m_gfx);
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 12), (std::vector<uint16_t>{0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7}));
    EXPECT_EQ(std::vector<uint16_t>(indices + 3066, indices + 3072),
              (std::vector<uint16_t>{2044, 2045, 2047, 2045, 2046, 2047}));
}

TEST_F(GFX2DText, TextWidthIsTheSumOfTheTable)
{
    EXPECT_EQ(m_gfx->GetTextWidth(10, ""), 0.0f);
    EXPECT_EQ(m_gfx->GetTextWidth(10, nullptr), 0.0f);
    // R 33, a 29, i 13, l 13; each glyph (gw + 1) wide before its width.
    EXPECT_NEAR(m_gfx->GetTextWidth(10, "Rail"), 11 * Shown(33 + 29 + 13 + 13), 1e-4f);
    // Bytes above 127 are glyphs of their own: 0xE9 is 29 wide.
    EXPECT_NEAR(m_gfx->GetTextWidth(10, "\xE9"), 11 * Shown(29), 1e-5f);
}

TEST_F(GFX2DText, FitTextLengthGivesWhereATooWideTextIsCut)
{
    // With gw 9 the glyphs of "Rail" are 10 x their width: 5.70, 5.01, 2.24, 2.24.
    float r = 10 * Shown(33), a = 10 * Shown(29), i = 10 * Shown(13);
    struct {
        const char *text;
        float available;
        int fit;
    } cases[] = {
        {"Rail", 100, 0},               // the whole text fits: no cut
        {"Rail", r + a + i + i, 0},     // exactly
        {"Rail", r + a + i + 0.5f, 3},  // the last 'l' crosses the width
        {"Rail", r + a + 0.5f, 2},      // 'i' crosses the width
        {"Rail", r + 0.5f, 1},
        {"Rail", 0, 0},                 // nothing fits
        {"R", r, 0},                    // texts of 0 and 1 character answer 0
        {"R", r - 0.01f, 0},
        {"", 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m_gfx->FitTextLength(c.available, 9, c.text), c.fit) << c.text << " in " << c.available;
}

TEST_F(GFX2DText, TextsOf512CharactersStopBeforeAnyOverrun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string longest(511, 'x'), tooLong(512, 'x');
    m_gfx->DrawText(0, 0, 1, 1, "%s", longest.c_str());
    ASSERT_EQ(m_recorder->draws.size(), 1u);
    EXPECT_EQ(m_recorder->draws[0].vertexCount, 4 * 511);
    EXPECT_EQ(m_recorder->draws[0].indices.size(), 6u * 511);
    EXPECT_EQ(m_gfx->FitTextLength(1e6f, 1, longest.c_str()), 0);
    EXPECT_EQ(m_gfx->FitTextLength(0, 1, longest.c_str()), 0);

    EXPECT_EXIT(m_gfx->DrawText(0, 0, 1, 1, "%s", tooLong.c_str()), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
    EXPECT_EXIT(m_gfx->Printf(0, 1, 1, "%s", tooLong.c_str()), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(m_gfx->FitTextLength(10, 1, tooLong.c_str()), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(m_gfx->GetTextWidth(1, tooLong.c_str()), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(m_gfx->FitTextLength(10, 1, nullptr), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(GFX2DText, PrintfDrawsItsTextAsItIsCentred)
{
    const char *title = "100% %s %n";
    m_gfx->Printf(100, 20, 30, "%s", title);
    ASSERT_EQ(m_recorder->draws.size(), 1u);
    const t_recorded_draw printed = m_recorder->draws[0];
    EXPECT_EQ(printed.type, PRIMITIVE_TRIANGLELIST);
    EXPECT_EQ(printed.fvf, kTexturedFormat);
    EXPECT_EQ(printed.vertexCount, 40);

    // Centred on the virtual screen by the measured width: 1, 0, 0 are 31 wide, '%' 52,
    // ' ' 17, 's' 25, 'n' 30.
    float width = 21 * Shown(3 * 31 + 3 * 52 + 2 * 17 + 25 + 30);
    std::vector<t_textured_vertex> vertices = Vertices<t_textured_vertex>(printed);
    EXPECT_NEAR(vertices[0].x, (1024 - width) / 2 * 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(vertices[0].y, 25);
    EXPECT_FLOAT_EQ(vertices[2].y, 25 + 7.5f);
    // The fourth glyph is '%': column 5, row 2.
    EXPECT_FLOAT_EQ(vertices[12].u, 5 / 16.0f);
    EXPECT_FLOAT_EQ(vertices[12].v, 2 / 16.0f + 0.0025f);

    // The same quads as the text drawn literally at that place.
    m_gfx->DrawText((1024 - m_gfx->GetTextWidth(20, title)) / 2, 100, 20, 30, "%s", title);
    ASSERT_EQ(m_recorder->draws.size(), 2u);
    EXPECT_EQ(m_recorder->draws[1].vertices, printed.vertices);
}
